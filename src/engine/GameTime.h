#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "platform/Time.h"

#include <vector>

namespace mirel::engine {

/// A call that `GameTime` will make once.
class DeferredCallback {
public:
    DeferredCallback(Callback<> f, double time) : time(time), f(std::move(f)) {}

    bool isEquals(const DeferredCallback& other) const { return f == other.f && time == other.time; }

    /// When it is due, on the engine's clock.
    double time;
    Callback<> f;

private:
    friend class GameTime;
    bool _active = true;
};

/// The engine's clock: the time of the current frame, and calls deferred to later frames. It stands still
/// between two runs of the engine's frame handler.
class GameTime : public Singleton<GameTime> {
public:
    using Handle = std::shared_ptr<DeferredCallback>;

    /// Whole milliseconds since the program started, as of the last `update`, and since the one before.
    static double currentTimeMS() { return instance()._currentTimeMS; }
    static double deltaTimeMS() { return instance()._deltaTimeMS; }

    /// Takes the frame's time and runs what is due, earliest first.
    static void update();

    /// Runs `callback` at the first update after the delay has passed; a delay of 0 means the next frame.
    static Handle push(Callback<> callback, Millis delay);

    /// `remove`, then `push`.
    static Handle reset(const Handle& handle, Callback<> callback, Millis delay);

    /// The handle may be null, or have run already.
    static void remove(const Handle& handle);

    static void clear();

private:
    friend class mirel::Factory;
    GameTime() = default;

    void takeInNewCallbacks();
    void runDueCallbacks();

    double _currentTimeMS = platform::Time::uptimeMs();
    double _deltaTimeMS = 0;
    /// The latest first, so that the next one due is at the back.
    std::vector<Handle> _stack;
    std::vector<Handle> _newCallbacks;
};

} // namespace mirel::engine
