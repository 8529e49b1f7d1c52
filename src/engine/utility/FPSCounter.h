#pragma once

#include "engine/GameTime.h"
#include "platform/display/Sprite.h"

namespace mirel::engine {

/// The overlay that shows the frame rate, the memory in use and a graph of frame times. It counts the
/// engine's frames whether it shows or not.
class FPSCounter : public display::Sprite {
public:
    /// With three significant digits.
    static std::string formatRate(double rate) {
        return toFixed(rate, rate >= 99.95 ? 0 : rate >= 9.995 ? 1 : 2);
    }

    void setActive(bool active);

    /// The console's commands.
    std::string toggleFps();
    std::string throttleFps(const std::string& rate);

    /// Since it was created; 0 before any time has passed.
    double getAverageFps() const;
    void destroy();

    /// A line shown under the figures.
    std::string diagnostic;

private:
    void onCreated() override;
    void build();
    void update();
    void plot(double frameMs);
    void showFigures();

    display::TextField* _label = nullptr;
    std::shared_ptr<display::BitmapData> _graph;
    /// Made once, since it is asked for again in every frame.
    Callback<> _update;
    GameTime::Handle _nextUpdate;
    double _createdAt = platform::Time::uptimeMs();
    double _updatedAt = _createdAt;
    double _sliceStart = _createdAt;
    int _framesInSlice = 0;
    std::uint64_t _frames = 0;
};

} // namespace mirel::engine
