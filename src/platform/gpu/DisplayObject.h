#pragma once

#include "base/Events.h"
#include "base/Geometry.h"
#include "platform/gpu/DrawState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mirel::gpu {

class Painter;
class Sprite;
struct DrawnAlone;
struct DrawnHeld;
struct Placement;

/// A node of the GPU scene. Its parent owns it.
class DisplayObject : public EventDispatcher {
public:
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";

    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    ~DisplayObject() override;

    double x() const { return _position.x; }
    double y() const { return _position.y; }
    Point position() const { return _position; }
    void setX(double x) { setPosition({x, _position.y}); }
    void setY(double y) { setPosition({_position.x, y}); }
    void setPosition(Point position) { changeOwn(_position, position); }

    double scaleX() const { return _scale.x; }
    double scaleY() const { return _scale.y; }
    virtual void setScaleX(double scale) { changeOwn(_scale.x, scale); }
    virtual void setScaleY(double scale) { changeOwn(_scale.y, scale); }
    void setScale(double scale);

    /// Radians, clockwise, about the object's origin.
    double rotation() const { return _rotation; }
    void setRotation(double radians) { changeOwn(_rotation, radians); }

    /// The size in the parent's coordinates. Setting it scales.
    double width() const { return bounds().width; }
    double height() const { return bounds().height; }
    void setWidth(double width);
    void setHeight(double height);

    double alpha() const { return _alpha; }
    void setAlpha(double alpha) { changeTo(_alpha, alpha); }
    bool visible() const { return _visible; }
    void setVisible(bool visible) { changeTo(_visible, visible); }
    /// When false, touches pass through this object and all that it holds.
    bool touchable() const { return _touchable; }
    void setTouchable(bool touchable) { _touchable = touchable; }

    Sprite* parent() const { return _parent; }
    /// This may be the end of the object, unless the caller shares it.
    void removeFromParent();
    bool isOnStage() const;

    /// From the object's coordinates to its parent's.
    Matrix transform() const { return transformAt(_position); }
    /// The same, were the object at `position` in its parent.
    Matrix transformAt(Point position) const;
    /// Where the object would be drawn within its parent's placement, were it at `position`.
    Placement placedIn(const Placement& parent, Point position) const;
    Point localToGlobal(Point point) const { return globalTransform().apply(point); }
    Point globalToLocal(Point point) const { return globalTransform().inverted().apply(point); }
    virtual Rectangle localBounds() const = 0;
    Rectangle bounds() const { return transform().apply(localBounds()); }

    /// The topmost visible and touchable object at a point of this object's coordinates.
    virtual DisplayObject* hitTest(Point point);
    virtual void render(Painter& painter, const Placement& placement) = 0;

    /// Counts every change, to any object of any scene, that may change what a scene draws: while it stands
    /// still, a drawing of the scene makes the same calls as the one before.
    static std::uint64_t changeCount() { return _changeCount; }
    static void countChange() { ++_changeCount; }
    /// Of those, the changes of objects that change alone, and those objects, since `forgetChangedAlone`.
    static std::uint64_t aloneChangeCount() { return _aloneChangeCount; }
    static const std::vector<DisplayObject*>& changedAlone() { return _changedAlone; }
    static void forgetChangedAlone();

    /// Whether the object's own changes (where it stands, its scale and turn, and how an image looks) reach
    /// no other object's calls, so that a scene whose only changes are such may make the calls of its last
    /// drawing again with these objects' own made anew (`redrawnAlone`), without a walk of its tree.
    bool changesAlone() const { return _alone != nullptr; }
    /// The call that the object would make now in place of its one call of the scene's walk `walk`, where
    /// it stands among the same parents, if it made one call then and makes one now.
    virtual std::optional<RedrawnCall> redrawnAlone(const Painter& painter, std::uint64_t walk) const;

    /// Of the changes, those of the own look or place of objects that do not change alone, and those
    /// objects, since `forgetChangedOwn`. When such objects changed alone all the same, because the only
    /// call of each was held out of a kept picture's frame (`Renderer::hold`), the scene may make its last
    /// calls again, each of theirs made anew and held out again (`heldAnew`).
    static std::uint64_t ownChangeCount() { return _ownChangeCount; }
    static const std::vector<DisplayObject*>& changedOwn() { return _changedOwn; }
    static void forgetChangedOwn();
    /// The call that the object would make now in place of its one call of the walk `walk`, which the
    /// frame held out, where it stands among the same parents; with the index of the held call.
    virtual std::optional<RedrawnCall> heldAnew(const Painter& painter, std::uint64_t walk) const;
    /// For an object whose own look or place changed since the walk `walk`, the only changes being such: adds
    /// the calls that it would make now in place of its calls of that walk, where they stand among the
    /// scene's calls, and answers whether it could. An image can when it drew one call and draws one now; a
    /// container when each child that shows did so, and changes alone in no other way, testing no depth
    /// among them. Not for calls held out: a walker, and its picture stepping as it walks.
    virtual bool movedAnew(const Painter& painter, std::uint64_t walk, std::vector<RedrawnCall>& calls) const;
    /// The one call that the object would make now as the call at `index`, where its parent is placed so;
    /// none unless it makes one call and no others, which an image without a filter does.
    virtual std::optional<RedrawnCall> callIn(const Painter& painter, const Placement& parent,
                                              std::size_t index) const;

protected:
    DisplayObject() = default;

    /// Sets a member that the drawing depends on, counting a change when it is one.
    template <class T>
    static void changeTo(T& member, const T& value) {
        if (std::exchange(member, value) != value)
            countChange();
    }
    /// The same for a member of the object's own look, which may change alone.
    template <class T>
    void changeOwn(T& member, const T& value) {
        if (std::exchange(member, value) != value)
            countOwnChange();
    }
    void countOwnChange() {
        if (_alone)
            countAloneChange();
        else
            countOwnChangeOfOthers();
    }
    /// Only for an object that draws no children.
    void setChangesAlone(bool alone);
    /// Where the object is drawn within its parent's placement.
    Placement placedIn(const Placement& parent) const;
    /// After the object was drawn, from the `firstCall` of the painter's renderer on.
    void noteDrawn(const Painter& painter, std::size_t firstCall);
    /// Where the object's parent was placed when the object was last drawn alone; none unless in `walk`,
    /// with one call.
    const DrawnAlone* drawnAlone(std::uint64_t walk) const;
    /// After the object drew one call, when the painter had made `calls` and held `held` before it: notes
    /// whether the frame held it out, and where.
    void noteHeld(const Painter& painter, std::size_t calls, std::size_t held);
    /// Where the object was drawn by the walk `walk`, if its one call was held out.
    const DrawnHeld* drawnHeld(std::uint64_t walk) const;
    /// After the object drew the calls from `firstCall` on, when the painter had held `held` before it:
    /// notes where, for `movedAnew`, unless a call was held out or there is no `parent`.
    void noteCalls(const Painter& painter, const Placement* parent, std::size_t firstCall, std::size_t held);
    /// Where the object's parent was placed and its calls lay in the walk `walk`, if noted then.
    const DrawnAlone* drawnCalls(std::uint64_t walk) const;

    EventDispatcher* eventParent() const override;
    virtual bool isStage() const { return false; }

private:
    friend class Sprite;

    Matrix globalTransform() const;
    virtual void announceOnStage();

    void countAloneChange();
    void countOwnChangeOfOthers();

    static inline std::uint64_t _changeCount = 0;
    static inline std::uint64_t _aloneChangeCount = 0;
    static inline std::vector<DisplayObject*> _changedAlone;
    static inline std::uint64_t _ownChangeCount = 0;
    static inline std::vector<DisplayObject*> _changedOwn;

    Sprite* _parent = nullptr;
    std::unique_ptr<DrawnAlone> _alone;
    std::unique_ptr<DrawnHeld> _held;
    std::unique_ptr<DrawnAlone> _drawn;
    bool _listedOwn = false;
    Point _position;
    Point _scale{1, 1};
    double _rotation = 0;
    double _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
};

/// A container. Later children are drawn over earlier ones.
class Sprite : public DisplayObject {
public:
    using Children = std::vector<std::shared_ptr<DisplayObject>>;

    Sprite() = default;
    ~Sprite() override;

    /// These take the child from the parent it had. An index past the end means on top.
    void addChild(std::shared_ptr<DisplayObject> child);
    void addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index);
    /// Ignores what is not a child.
    void removeChild(const DisplayObject& child);
    void removeChildren();

    const Children& children() const { return _children; }
    std::size_t numChildren() const { return _children.size(); }
    /// True for this container and everything below it.
    bool contains(const DisplayObject* object) const;

    /// Lets the depth of the images inside decide what covers what; see `Painter::beginDepthTest`.
    void setDepthTested(bool tested) { changeTo(_depthTested, tested); }

    Rectangle localBounds() const override;
    DisplayObject* hitTest(Point point) override;
    void render(Painter& painter, const Placement& placement) override;
    bool movedAnew(const Painter& painter, std::uint64_t walk, std::vector<RedrawnCall>& calls) const override;

private:
    void announceOnStage() override;

    Children _children;
    bool _depthTested = false;
};

} // namespace mirel::gpu
