#pragma once

#include "platform/display/Graphics.h"

namespace mirel::display {

/// A vector drawing without children. Taps on it are its parent's.
class Shape : public DisplayObject {
public:
    Graphics& graphics() { return _graphics; }

    Rectangle contentBounds() const override { return _graphics.bounds(); }
    Rectangle contentInk() const override { return _graphics.ink(); }
    void paintContent(cairo_t* cairo) const override { _graphics.paint(cairo); }
    bool hitsContent(Point local) const override { return _graphics.hits(local); }

private:
    Graphics _graphics{*this};
};

} // namespace mirel::display
