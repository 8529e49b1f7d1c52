#pragma once

namespace mirel::hud {

/// Keeps the widgets over the world readable at every zoom.
// TODO: scale them.
class IndicatorScaleHelper {
public:
    static void updateIndicatorScales() {}
};

} // namespace mirel::hud
