#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace mirel::display {

/// The everyday container, with a vector drawing of its own behind its children.
class Sprite : public DisplayObjectContainer {
public:
    Graphics& graphics() { return _graphics; }

    /// A button shows the hand cursor, and a clip that is one follows the pointer to its state frames.
    bool buttonMode() const { return _buttonMode; }
    void setButtonMode(bool buttonMode) { _buttonMode = buttonMode; }
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool use) { _useHandCursor = use; }

    /// An object, usually hidden, whose shape takes this sprite's taps in place of its own.
    DisplayObject* hitArea() const { return _hitArea; }
    void setHitArea(DisplayObject* area) { _hitArea = area; }

    /// Follows the pointer until `stopDrag`, its position kept within `bounds` of the parent's space. One
    /// sprite is dragged at a time.
    void startDrag(bool lockCenter = false, std::optional<Rectangle> bounds = {});
    void stopDrag();

    Rectangle contentBounds() const override { return _graphics.bounds(); }
    Rectangle contentInk() const override { return _graphics.ink(); }
    void paintContent(cairo_t* cairo) const override { _graphics.paint(cairo); }
    bool hitsContent(Point local) const override { return _graphics.hits(local); }

private:
    Graphics _graphics{*this};
    Weak<DisplayObject> _hitArea;
    bool _buttonMode = false;
    bool _useHandCursor = true;
};

} // namespace mirel::display
