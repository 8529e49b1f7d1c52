#pragma once

#include "platform/display/DisplayObject.h"

namespace mirel::display {

class MovieClip;
class TextField;

/// A display object with children, which it owns. Index 0 is at the back.
class DisplayObjectContainer : public DisplayObject {
public:
    using Children = std::vector<std::shared_ptr<DisplayObject>>;

    /// A child given in whatever form is at hand: shared, raw or weak pointer, slot or reference.
    struct ChildRef {
        ChildRef(DisplayObject& child) : object(&child) {}
        template <class Pointer>
        requires requires(const Pointer& pointer) { static_cast<DisplayObject*>(&*pointer); }
        ChildRef(const Pointer& pointer) : object(pointer ? &*pointer : nullptr) {}

        DisplayObject* object;
    };

    ~DisplayObjectContainer() override;

    /// A child leaves its former parent. Throws for null, for an ancestor and for an index out of range.
    void addChild(ChildRef child);
    void addChildAt(ChildRef child, int index);

    /// Creates a child and adds it: `auto& label = addNew<TextField>();`.
    template <class T, class... Args>
    T& addNew(Args&&... args) {
        const auto child = create<T>(std::forward<Args>(args)...);
        addChild(child);
        return *child;
    }

    /// A removed child lives at least until the frame ends. What is null or no child is ignored.
    void removeChild(ChildRef child);
    void removeChildAt(int index) { removeChild(getChildAt(index)); }
    void removeChildren();

    int numChildren() const { return static_cast<int>(_children.size()); }
    /// Walk a copy when the walk may add or remove children.
    const Children& children() const { return _children; }
    /// Null when out of range.
    DisplayObject* getChildAt(int index) const;
    /// -1 for what is no child.
    int getChildIndex(ChildRef child) const;
    /// The index is kept within range. Throws for what is no child.
    void setChildIndex(ChildRef child, int index);
    /// True for this object and its descendants.
    bool contains(ChildRef object) const;

    /// The first child of that name that is present now, when it is a `T`.
    template <class T = DisplayObject>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(presentChild(name));
    }

    /// The `T` at a dotted path of names, or null. A child that a timeline placed is still found after code
    /// has removed it.
    template <class T = DisplayObject>
    T* find(std::string_view path) const {
        return dynamic_cast<T*>(descendantAt(path));
    }
    MovieClip* findClip(std::string_view path) const;
    TextField* findText(std::string_view path) const;

    /// Like `find`, but throws an error that names the path.
    template <class T = DisplayObject>
    T& require(std::string_view path) const {
        T* found = find<T>(path);
        if (!found)
            throwMissing(path);
        return *found;
    }

    /// These do nothing when there is no such child.
    void setChildHtml(std::string_view path, std::string_view html);
    void setChildVisible(std::string_view path, bool visible);

    /// The visible descendants whose own content is drawn at a point of the stage, back to front.
    std::vector<DisplayObject*> getObjectsUnderPoint(Point point) const;

    /// When false, a hit on any descendant is a hit on this container.
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool enabled) { _mouseChildren = enabled; }

    bool isInteractive() const override { return true; }
    const DisplayObjectContainer* asContainer() const final { return this; }

protected:
    DisplayObjectContainer() = default;

    /// One step of a path.
    virtual DisplayObject* namedChild(std::string_view name) const { return presentChild(name); }

private:
    static void announceArrival(DisplayObject& object);
    static void announceDeparture(DisplayObject& object);

    DisplayObject* presentChild(std::string_view name) const;
    DisplayObject* descendantAt(std::string_view path) const;
    [[noreturn]] void throwMissing(std::string_view path) const;
    void unlink(DisplayObject& child);

    Children _children;
    bool _mouseChildren = true;
};

} // namespace mirel::display
