#pragma once

#include "base/Instances.h"
#include "platform/Timer.h"

#include <vector>

namespace mirel {

/// The game's scheduler. Each frame it runs the one-shot callbacks that are due, in time order, and then the
/// per-frame callbacks.
class Clock : public Tracked, public Singleton<Clock> {
public:
    /// Never 0, so 0 can stand for "none".
    using Id = platform::TimerQueue::Id;

    /// Runs `callback` once, in the first later frame by which the delay has passed.
    static Id schedule(Callback<> callback, Millis delay);

    /// Cancels `id` when it is pending, and schedules anew.
    static Id reschedule(Id id, Callback<> callback, Millis delay);

    /// Answers whether the callback was still pending.
    static bool cancel(Id id);

    /// The same method is kept once. One that is removed during a frame does not run in that frame.
    static void addEnterFrameCallBack(Callback<> callback);
    static void removeEnterFrameCallBack(const Callback<>& callback);

    /// Milliseconds since the program started, the same throughout a frame.
    static double currentTimeMS() { return instance()._currentTime; }

    /// When the frame under way fell due, in the same milliseconds: a frame starts a little after it, by
    /// however long the system took to wake the game, and what plays on the frames' beat, such as a figure's
    /// motions, keeps to it and shows the same poses loop after loop. On clocks moved a frame at a time, as
    /// the driver moves them, the current time.
    static double frameDueMS() { return instance()._dueTime; }

    /// The last frame's time less this frame's, so never above 0.
    static double deltaTimeMS() { return instance()._deltaTime; }

private:
    friend class Factory;
    Clock() = default;

    void onCreated() override;
    void readTime();
    void tick();

    platform::TimerQueue _scheduled;
    std::vector<Callback<>> _everyFrame;
    double _currentTime = platform::Time::uptimeMs();
    double _dueTime = _currentTime;
    double _deltaTime = 0;
};

} // namespace mirel
