#pragma once

#include "platform/display/MovieClip.h"

namespace mirel::hud {

/// The tutorial's arrow. It points down at its origin, and starts over after a wrong tap.
class Pointer : public Tracked {
public:
    /// The skin "Pointer_mc", whose library must be loaded when the pointer is created.
    const std::shared_ptr<display::MovieClip>& sprite() const { return _sprite; }
    /// Where on the stage the arrow may be drawn as it bobs, whatever its frame: it hangs above its tip and
    /// rises by a fifth of its length.
    Rectangle reach() const;
    void handleBadClick();

private:
    void onCreated() override;

    std::shared_ptr<display::MovieClip> _sprite;
};

/// An unseen marker inside something that moves. It tells the tutorial where it is, and when it has gone.
class Beacon : public display::MovieClip {
private:
    void onCreated() override;
    void onAddedToStage();
    void onRemovedFromStage();
    void report();
};

/// Remembers where a clip was before the tutorial lifted it above its shade.
class StolenSpriteHolder {
public:
    const std::shared_ptr<display::DisplayObject>& sprite() const { return _sprite; }
    /// Records the clip's place. Throws for a clip without a parent.
    void setSprite(display::DisplayObject& sprite);
    void resetValues() { *this = {}; }

    display::DisplayObjectContainer* originalParent() const { return _originalParent; }
    int originalDepth() const { return _originalDepth; }
    double originalX() const { return _originalPosition.x; }
    double originalY() const { return _originalPosition.y; }
    double originalScaleX() const { return _originalScale.x; }
    double originalScaleY() const { return _originalScale.y; }

    /// What the arrow is attached to, where in it, and turned by how many degrees.
    Weak<display::DisplayObject> attachTarget;
    int pointAtX = 0;
    int pointAtY = 0;
    int pointerRotation = 0;

private:
    std::shared_ptr<display::DisplayObject> _sprite;
    Weak<display::DisplayObjectContainer> _originalParent;
    int _originalDepth = 0;
    Point _originalPosition;
    Point _originalScale{1, 1};
};

} // namespace mirel::hud
