#pragma once

#include "base/Events.h"
#include "base/Geometry.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace mirel::gpu {

class Painter;
class Sprite;
struct Placement;

/// A node of the GPU scene. Its parent owns it.
class DisplayObject : public EventDispatcher {
public:
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";

    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x() const { return _position.x; }
    double y() const { return _position.y; }
    Point position() const { return _position; }
    void setX(double x) { setPosition({x, _position.y}); }
    void setY(double y) { setPosition({_position.x, y}); }
    void setPosition(Point position) {
        if (std::exchange(_position, position) != position)
            countChange();
    }

    double scaleX() const { return _scale.x; }
    double scaleY() const { return _scale.y; }
    virtual void setScaleX(double scale) { changeTo(_scale.x, scale); }
    virtual void setScaleY(double scale) { changeTo(_scale.y, scale); }
    void setScale(double scale);

    /// Radians, clockwise, about the object's origin.
    double rotation() const { return _rotation; }
    void setRotation(double radians) { changeTo(_rotation, radians); }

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
    Matrix transform() const;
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

protected:
    DisplayObject() = default;

    /// Sets a member that the drawing depends on, counting a change when it is one.
    template <class T>
    static void changeTo(T& member, const T& value) {
        if (std::exchange(member, value) != value)
            countChange();
    }

    EventDispatcher* eventParent() const override;
    virtual bool isStage() const { return false; }

private:
    friend class Sprite;

    Matrix globalTransform() const;
    virtual void announceOnStage();

    static inline std::uint64_t _changeCount = 0;

    Sprite* _parent = nullptr;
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

private:
    void announceOnStage() override;

    Children _children;
    bool _depthTested = false;
};

} // namespace mirel::gpu
