/*
 * Reads the clock once per `update` and runs deferred calls against that time. New calls wait in
 * their own list, so one pushed by a running callback is left for a later update.
 */
#include "engine/GameTime.h"

#include <algorithm>

namespace mirel::engine {

void GameTime::update() {
    auto& time = instance();
    const double now = platform::Time::uptimeMs();
    time._deltaTimeMS = now - std::exchange(time._currentTimeMS, now);
    time.takeInNewCallbacks();
    time.runDueCallbacks();
}

GameTime::Handle GameTime::push(Callback<> callback, Millis delay) {
    // Counted from the frame's time. Pushed at 1000 with a delay of 250, a call is due at 1250;
    // the test for due calls is strict, so an update at 1251 runs it and one at 1250 does not.
    const double due = currentTimeMS() + static_cast<double>(toInt64(delay.count()));
    return instance()._newCallbacks.emplace_back(
        std::make_shared<DeferredCallback>(std::move(callback), due));
}

GameTime::Handle GameTime::reset(const Handle& handle, Callback<> callback, Millis delay) {
    remove(handle);
    return push(std::move(callback), delay);
}

void GameTime::remove(const Handle& handle) {
    if (!handle)
        return;
    handle->f = nullptr;
    handle->_active = false;
}

void GameTime::clear() {
    instance()._stack.clear();
    instance()._newCallbacks.clear();
}

void GameTime::takeInNewCallbacks() {
    if (_newCallbacks.empty())
        return;

    std::erase_if(_stack, [](const Handle& callback) { return !callback->_active || !callback->f; });
    // Nothing here calls out, so the list keeps its room for the callbacks of the next frame.
    for (auto& callback : _newCallbacks) {
        // Placed before entries of equal time, and so run after them, which keeps the order of
        // pushing.
        const auto place = std::ranges::partition_point(
            _stack, [&](const Handle& other) { return other->time > callback->time; });
        _stack.insert(place, std::move(callback));
    }
    _newCallbacks.clear();
}

void GameTime::runDueCallbacks() {
    while (!_stack.empty() && _stack.back()->time < _currentTimeMS) {
        // Taken off the list first, since the callback may call `clear`.
        const auto callback = std::move(_stack.back());
        _stack.pop_back();
        if (callback->_active)
            callback->f();
    }
}

} // namespace mirel::engine
