#pragma once

#include "platform/FrameLoop.h"

#include <algorithm>

namespace mirel::platform {

/// How many frames a second the main loop aims at. Only the developer console changes it.
class FrameRate : public Singleton<FrameRate> {
public:
    static double get() { return instance()._rate; }
    static void set(double rate) { instance()._rate = std::clamp(rate, LOWEST, HIGHEST); }
    static Millis frameTime() { return Millis(1000 / get()); }

private:
    static constexpr double LOWEST = 1;
    static constexpr double HIGHEST = 1000;

    double _rate = FrameLoop::FRAME_RATE;
};

} // namespace mirel::platform
