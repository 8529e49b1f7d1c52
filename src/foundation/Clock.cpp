#include "foundation/Clock.h"

#include "foundation/Log.h"
#include "platform/FrameLoop.h"

namespace mirel {

using platform::FrameLoop;

void Clock::onCreated() {
    // The time is read before any game code of the frame runs, so that all of it sees the same value.
    FrameLoop::instance().add(platform::Phase::Poll, {this, &Clock::readTime});
    FrameLoop::instance().add(platform::Phase::EnterFrame, {this, &Clock::tick});
}

Clock::Id Clock::schedule(Callback<> callback, Millis delay) {
    if (!callback) {
        Log::error("scheduled callback was null");
        return 0;
    }
    return instance()._scheduled.add(std::move(callback), delay);
}

Clock::Id Clock::reschedule(Id id, Callback<> callback, Millis delay) {
    cancel(id);
    return schedule(std::move(callback), delay);
}

bool Clock::cancel(Id id) {
    return existing() && existing()->_scheduled.cancel(id);
}

void Clock::addEnterFrameCallBack(Callback<> callback) {
    if (!contains(instance()._everyFrame, callback))
        instance()._everyFrame.push_back(std::move(callback));
}

void Clock::removeEnterFrameCallBack(const Callback<>& callback) {
    // Emptied in place and swept later, because `tick` may be walking the list.
    if (existing())
        std::ranges::replace(existing()->_everyFrame, callback, Callback<>());
}

void Clock::readTime() {
    const double now = platform::Time::uptimeMs();
    _deltaTime = std::exchange(_currentTime, now) - now;
    _dueTime = std::min(FrameLoop::instance().dueMs(), now);
}

void Clock::tick() {
    _scheduled.runDue();

    std::erase_if(_everyFrame, [](const Callback<>& callback) { return !callback; });
    for (std::size_t index = 0, count = _everyFrame.size(); index < count; ++index)
        FrameLoop::instance().guarded(_everyFrame[index]);
}

} // namespace mirel
