#pragma once

#include "platform/display/Sprite.h"

namespace mirel::engine {

/// The overlay that shows the frame rate and the memory in use.
// TODO: count the frames, draw the figures and the graph, and set the frame rate.
class FPSCounter : public display::Sprite {
public:
    /// With three significant digits.
    static std::string formatRate(double rate) {
        return toFixed(rate, rate >= 99.95 ? 0 : rate >= 9.995 ? 1 : 2);
    }

    void setActive(bool active) { setVisible(active); }
    std::string toggleFps() {
        setActive(!visible());
        return visible() ? "fps monitor started" : "fps monitor stopped";
    }
    std::string throttleFps(const std::string& /*rate*/) { return {}; }
    double getAverageFps() const { return 0; }
    void destroy() { setActive(false); }

    /// A line shown under the figures.
    std::string diagnostic;
};

} // namespace mirel::engine
