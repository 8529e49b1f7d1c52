/*
 * Measures the time between engine frames and draws it as an overlay. `update` queues itself again
 * through `GameTime` and counts frames even while hidden; when visible it also plots the frame
 * and, after every 20 frames, refreshes the text. The label and graph are made on first
 * activation, and `_graph` doubles as the sign that they exist. `destroy` ends the cycle by
 * removing the queued update.
 */
#include "engine/utility/FPSCounter.h"

#include "platform/Device.h"
#include "platform/FrameRate.h"
#include "platform/display/Bitmap.h"
#include "platform/display/TextField.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::engine {
namespace {

constexpr int SLICE_FRAMES = 20;
constexpr int LABEL_WIDTH = 160;
constexpr int GRAPH_WIDTH = 256;
constexpr int GRAPH_HEIGHT = 60;
constexpr double GRAPH_PIXELS_PER_MS = 30.0 / 250;
constexpr std::uint32_t GRAPH_COLOR = 0xFF8CE05A;

} // namespace

void FPSCounter::onCreated() {
    setMouseEnabled(false);
    setMouseChildren(false);
    setVisible(false);
    _update = {this, &FPSCounter::update};
    _nextUpdate = GameTime::push(_update, 0ms);
}

void FPSCounter::setActive(bool active) {
    if (active && !_graph)
        build();
    setVisible(active);
    // A new slice starts here, so time spent hidden does not lower the first rate shown.
    _sliceStart = _updatedAt;
    _framesInSlice = 0;
}

void FPSCounter::build() {
    graphics().clear().beginFill(0, 0.7).drawRect(0, 0, LABEL_WIDTH + GRAPH_WIDTH, GRAPH_HEIGHT).endFill();
    _label = &addNew<display::TextField>();
    _label->setName("fps_txt");
    _label->setDefaultTextFormat({.font = "DejaVu Sans Mono", .size = 13, .color = 0xFFFFFF});
    _label->setAutoSize(display::AutoSize::LEFT);
    _graph = std::make_shared<display::BitmapData>(GRAPH_WIDTH, GRAPH_HEIGHT, true, 0);
    addNew<display::Bitmap>(_graph, false).setX(LABEL_WIDTH);
}

void FPSCounter::update() {
    _nextUpdate = GameTime::push(_update, 0ms);
    ++_frames;
    // The time is stored before the early return, so the first bar after showing covers one frame
    // and not the hidden period.
    const double previous = std::exchange(_updatedAt, platform::Time::uptimeMs());
    if (!visible() || !_graph)
        return;

    plot(_updatedAt - previous);
    if (++_framesInSlice == SLICE_FRAMES)
        showFigures();
}

void FPSCounter::plot(double frameMs) {
    // The last column stays empty, and scrolling copies it into the one that is drawn.
    _graph->scroll(-1, 0);
    // Bars hang from the top at 0.12 pixels a millisecond: 250 ms gives 30 pixels, and 500 ms
    // fills the height of 60.
    _graph->fillRect(Rectangle(GRAPH_WIDTH - 2, 0, 1, toInt(frameMs * GRAPH_PIXELS_PER_MS)), GRAPH_COLOR);
}

void FPSCounter::showFigures() {
    // 20 frames in 400 ms give 1000 * 20 / 400 = 50. The exchange also starts the next slice.
    const double sliceMs = _updatedAt - std::exchange(_sliceStart, _updatedAt);
    // Cut, not rounded, to a tenth: 123,456,789 becomes 123.4.
    const double megabytes = std::trunc(platform::Device::memoryInUse() / 100'000.0) / 10;
    _label->setText(fmt::format("fps: {}\nmem: {}mb\n{}", formatRate(1000 * SLICE_FRAMES / sliceMs),
                                toText(megabytes), diagnostic));
    _framesInSlice = 0;
}

std::string FPSCounter::toggleFps() {
    setActive(!visible());
    return visible() ? "fps monitor started" : "fps monitor stopped";
}

// Text that is no number leaves the rate alone, but the overlay still opens and the current rate
// is reported.
std::string FPSCounter::throttleFps(const std::string& rate) {
    if (const double number = toNumber(rate); !std::isnan(number))
        platform::FrameRate::set(number);
    setActive(true);
    return "framerate is now set to " + toText(platform::FrameRate::get());
}

double FPSCounter::getAverageFps() const {
    // 600 frames in 10,000 ms give 60. The test prevents a division by zero.
    return _updatedAt > _createdAt ? 1000.0 * _frames / (_updatedAt - _createdAt) : 0;
}

void FPSCounter::destroy() {
    setActive(false);
    removeChildren();
    _label = nullptr;
    _graph = nullptr;
    // `update` stores a new handle each time, so this one is the pending call.
    GameTime::remove(_nextUpdate);
}

} // namespace mirel::engine
