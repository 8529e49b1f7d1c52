#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "platform/Time.h"

#include <array>
#include <string>
#include <vector>

namespace mirel::platform {

/// The phases of a frame, in order.
enum class Phase {
    /// What happened outside comes in: input, finished transfers, due timers.
    Poll,
    /// Timelines advance and the game updates.
    EnterFrame,
    ExitFrame,
    /// Skipped when nobody is looking.
    Render,
};

/// The heartbeat of the program. It needs no window: the main loop, the driver or a test steps it.
class FrameLoop : public Tracked, public Singleton<FrameLoop> {
public:
    static constexpr int FRAME_RATE = 60;
    static constexpr Millis FRAME_TIME{1000.0 / FRAME_RATE};

    /// Runs `callback` in that phase of every frame, after those added earlier. The same method is kept once.
    void add(Phase phase, Callback<> callback);
    void remove(Phase phase, const Callback<>& callback);

    /// Runs `callback` once, at the start of the next frame.
    void nextFrame(Callback<> callback);

    /// Runs one frame, then releases what was removed during it. It does not move the clocks.
    void step(bool render = true);

    /// On stopped clocks: moves them a frame at a time and steps, without drawing, until that long has
    /// passed.
    void runFor(Millis duration);

    /// The number of frames begun so far.
    std::uint64_t frame() const { return _frame; }

    /// With a handler, an exception costs only the callback that threw it. Without one it leaves `step`.
    void setUncaughtErrorHandler(Callback<void(const std::string&)> handler);

    /// Runs game code under that handler; for the parts of the platform that call into the game.
    template <class Function>
    void guarded(Function&& function) {
        try {
            function();
        } catch (const std::exception& error) {
            if (!_uncaughtErrorHandler)
                throw;
            _uncaughtErrorHandler(error.what());
        }
    }

private:
    friend class mirel::Factory;
    FrameLoop() = default;

    std::vector<Callback<>>& callbacksOf(Phase phase) { return _phases[static_cast<int>(phase)]; }
    void run(Phase phase);

    std::array<std::vector<Callback<>>, 4> _phases;
    std::vector<Callback<>> _nextFrame;
    Callback<void(const std::string&)> _uncaughtErrorHandler;
    std::uint64_t _frame = 0;
};

} // namespace mirel::platform
