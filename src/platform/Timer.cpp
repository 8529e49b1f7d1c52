/*
 * Runs callbacks once their time has come, from the frame loop's Timers phase. The queue keeps
 * each entry in two maps that must change together: one sorted by due time and id, which gives the
 * running order, and one from id to due time, which rebuilds the sorted key. A repeating timer is
 * a chain of single timeouts, each requested as the one before it fires.
 */
#include "platform/Timer.h"

#include "platform/FrameLoop.h"

namespace mirel::platform {
namespace {

class Timeouts : public Tracked, public Singleton<Timeouts> {
public:
    TimerQueue queue;

private:
    void onCreated() override {
        FrameLoop::instance().add(Phase::Timers, {this, [this] { queue.runDue(); }});
    }
};

} // namespace

TimerQueue::Id TimerQueue::add(Callback<> callback, Millis delay) {
    insert(++_lastId, std::move(callback), delay);
    return _lastId;
}

void TimerQueue::insert(Id id, Callback<> callback, Millis delay) {
    const double due = Time::uptimeMs() + (delay.count() > 0 ? delay.count() : 0);
    _dueTimes[id] = due;
    _waiting[{due, id}] = {std::move(callback), _round};
}

bool TimerQueue::cancel(Id id) {
    const auto due = _dueTimes.extract(id);
    return due && _waiting.extract({due.mapped(), id});
}

bool TimerQueue::move(Id id, Millis delay) {
    const auto due = _dueTimes.find(id);
    if (due == _dueTimes.end())
        return false;
    // The arguments are evaluated before `insert` runs, so the old entry is taken out before its
    // due time is overwritten.
    insert(id, std::move(_waiting.extract({due->second, id}).mapped().callback), delay);
    return true;
}

void TimerQueue::runDue() {
    ++_round;
    const double now = Time::uptimeMs();
    for (auto next = _waiting.begin(); next != _waiting.end() && next->first.first <= now;) {
        // Entries made during this call carry its round, so a callback that adds itself with no
        // delay cannot loop here for ever.
        if (next->second.round == _round) {
            ++next;
            continue;
        }
        const auto entry = _waiting.extract(next);
        _dueTimes.erase(entry.key().second);
        FrameLoop::instance().guarded(entry.mapped().callback);
        // The callback may have cancelled or moved the next entry, so the place is found again by
        // key.
        next = _waiting.upper_bound(entry.key());
    }
}

Timer::Timer(Callback<> callback, Millis delay, int repeatCount)
    : _callback(std::move(callback)), _delay(delay), _repeatCount(repeatCount) {}

Timer::~Timer() {
    stop();
}

void Timer::start() {
    if (!running())
        _id = setTimeout({this, &Timer::fire}, _delay);
}

void Timer::stop() {
    clearTimeout(std::exchange(_id, 0));
}

void Timer::reset() {
    stop();
    _currentCount = 0;
}

void Timer::setDelay(Millis delay) {
    _delay = delay;
    if (running()) {
        stop();
        start();
    }
}

void Timer::fire() {
    _id = 0;
    ++_currentCount;
    // Restarting first lets the callback stop the timer. With a repeat count of 3, the third call
    // finds it already stopped.
    if (_repeatCount == 0 || _currentCount < _repeatCount)
        start();
    _callback();
}

TimerQueue::Id setTimeout(Callback<> callback, Millis delay) {
    return Timeouts::instance().queue.add(std::move(callback), delay);
}

void clearTimeout(TimerQueue::Id id) {
    if (auto* timeouts = Timeouts::existing())
        timeouts->queue.cancel(id);
}

} // namespace mirel::platform
