#pragma once

#include "base/Geometry.h"
#include "foundation/Clock.h"

namespace mirel::display {
class Shape;
class Sprite;
} // namespace mirel::display

namespace mirel {

/// Covers the whole stage but for one round hole, so that only what lies in the hole takes taps.
class SpotLight : public Tracked {
public:
    /// A hidden spotlight cannot be seen and has no ring, but still catches taps.
    SpotLight(std::uint32_t color, double alpha, bool hidden = false);

    /// Replaces the drawing of `clip`, now and after every resize of the stage. `hole` is in the clip's
    /// space; when the screen shows pixels of exactly `markerColor` inside it, the hole moves to where those
    /// begin.
    void drawSpotLight(display::Sprite& clip, std::uint32_t markerColor, const Rectangle& hole);

    bool isSpotlightOn() const;
    void clearSpotRing();

    /// Cancels a redrawing that is still to come.
    void stopCheck();

    /// Stops following the stage's size. The drawing stays.
    void destroy();

private:
    void onResize();
    void draw();
    Point markerOffset() const;
    void drawRing(const Rectangle& hole);

    std::uint32_t _color;
    double _alpha;
    bool _hidden;
    Weak<display::Sprite> _clip;
    Weak<display::Shape> _ring;
    std::uint32_t _markerColor = 0;
    Rectangle _hole;
    Clock::Id _check = 0;
};

} // namespace mirel
