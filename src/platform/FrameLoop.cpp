#include "platform/FrameLoop.h"

#include "base/Text.h"

#include <cmath>
#include <ctime>

namespace mirel::platform {
namespace {

std::chrono::nanoseconds threadProcessorTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace

void FrameLoop::add(Phase phase, Callback<> callback) {
    if (!contains(callbacksOf(phase), callback))
        callbacksOf(phase).push_back(std::move(callback));
}

void FrameLoop::remove(Phase phase, const Callback<>& callback) {
    std::erase(callbacksOf(phase), callback);
}

void FrameLoop::nextFrame(Callback<> callback) {
    _nextFrame.push_back(std::move(callback));
}

void FrameLoop::step(bool render) {
    ++_frame;
    _frameBegan = threadProcessorTime();
    std::vector<Callback<>> due;
    due.swap(_nextFrame);
    for (const auto& callback : due)
        guarded(callback);
    // What comes for the next frame goes into the room that this one used, unless some came meanwhile.
    due.clear();
    if (_nextFrame.empty())
        _nextFrame.swap(due);
    run(Phase::Poll);
    run(Phase::Timers);
    run(Phase::EnterFrame);
    run(Phase::ExitFrame);
    if (render) {
        run(Phase::Render);
        _lastDrawnFrame = _frame;
    }
    releaseNow();
}

std::chrono::nanoseconds FrameLoop::frameProcessorTime() const {
    return threadProcessorTime() - _frameBegan;
}

void FrameLoop::runFor(Millis duration) {
    // The margin keeps a whole number of frames from becoming one more by rounding.
    for (Millis left = duration; left > 1us; left -= FRAME_TIME) {
        Time::advance(FRAME_TIME);
        step(false);
    }
}

int FrameLoop::runDue(bool render) {
    const double now = Time::uptimeMs();
    // The first frame is due at once.
    if (_pacedMs < 0)
        _pacedMs = now - FRAME_TIME.count();
    const int due = int(std::floor((now - _pacedMs) / FRAME_TIME.count()));
    if (due <= 0)
        return 0;
    const int frames = std::min(due, MAX_CATCH_UP);
    // Whole frames only, so that the remainder counts towards the next.
    _pacedMs = due > MAX_CATCH_UP ? now : _pacedMs + due * FRAME_TIME.count();
    for (int frame = 1; frame <= frames; ++frame) {
        _dueMs = std::floor(_pacedMs - (frames - frame) * FRAME_TIME.count());
        step(render && frame == frames);
    }
    _dueMs = -1;
    return frames;
}

void FrameLoop::restartPace() {
    _pacedMs = Time::uptimeMs();
}

void FrameLoop::setUncaughtErrorHandler(Callback<void(const std::string&)> handler) {
    _uncaughtErrorHandler = std::move(handler);
}

void FrameLoop::run(Phase phase) {
    auto& callbacks = callbacksOf(phase);
    std::erase_if(callbacks, [](const Callback<>& callback) { return !callback; });
    // Callbacks add and remove others, so those of this moment are copied first, into the room that the
    // same phase used in the frame before (a phase run inside itself takes new room).
    auto& kept = _running[static_cast<int>(phase)];
    std::vector<Callback<>> running = std::move(kept);
    running.assign(callbacks.begin(), callbacks.end());
    for (const auto& callback : running)
        guarded(callback);
    running.clear();
    kept = std::move(running);
}

} // namespace mirel::platform
