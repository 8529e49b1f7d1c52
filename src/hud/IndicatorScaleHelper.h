#pragma once

namespace mirel::hud {

/// Keeps the widgets over the world at one size on the screen, whatever the zoom.
struct IndicatorScaleHelper {
    static constexpr double MIN_SCALE = 0.2;
    static constexpr double MAX_SCALE = 0.8;

    static double getIndicatorScale();
    static void updateIndicatorScales();
};

} // namespace mirel::hud
