#pragma once

#include "base/Callback.h"
#include "platform/Time.h"

#include <cstdint>
#include <map>
#include <unordered_map>

namespace mirel::platform {

/// One-shot callbacks that wait for their time. Whoever owns the queue decides when they run.
class TimerQueue {
public:
    /// Never 0, so 0 can stand for "none".
    using Id = std::uint64_t;

    /// A delay that is negative or no number counts as 0.
    Id add(Callback<> callback, Millis delay);

    /// These answer false when the callback has already run or was cancelled.
    bool cancel(Id id);
    bool move(Id id, Millis delay);
    bool isPending(Id id) const { return _dueTimes.contains(id); }

    /// Runs what is due, in time order. What those callbacks add or move waits for the next call.
    void runDue();

private:
    void insert(Id id, Callback<> callback, Millis delay);

    struct Waiting {
        Callback<> callback;
        std::uint64_t round;
    };

    std::map<std::pair<double, Id>, Waiting> _waiting;
    std::unordered_map<Id, double> _dueTimes;
    Id _lastId = 0;
    std::uint64_t _round = 0;
};

/// Calls back at an interval, at most once a frame. It stops when it is destroyed.
class Timer : public Tracked {
public:
    /// A `repeatCount` of 0 goes on for ever. The timer waits for `start`.
    Timer(Callback<> callback, Millis delay, int repeatCount = 0);
    Timer(const Timer&) = delete;
    ~Timer() override;

    void start();
    void stop();

    /// Stops, and counts from 0 again.
    void reset();

    /// A running timer begins its interval anew.
    void setDelay(Millis delay);

    Millis delay() const { return _delay; }
    bool running() const { return _id != 0; }
    int currentCount() const { return _currentCount; }

private:
    void fire();

    Callback<> _callback;
    Millis _delay;
    int _repeatCount;
    int _currentCount = 0;
    TimerQueue::Id _id = 0;
};

/// Calls back once, in the first frame after the delay.
TimerQueue::Id setTimeout(Callback<> callback, Millis delay);
void clearTimeout(TimerQueue::Id id);

} // namespace mirel::platform
