#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "platform/Time.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace mirel::platform {

/// The phases of a frame, in order.
enum class Phase {
    /// What happened outside comes in: input, finished transfers.
    Poll,
    /// Timers that have fallen due, after what came in by then: an answer that is there is heard before a
    /// timer that would give up waiting for it, whichever of the two was made first.
    Timers,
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
    /// A quarter of a second: beyond that the game pauses rather than hurrying.
    static constexpr int MAX_CATCH_UP = 15;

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

    /// Runs the frames that the uptime clock says are due, at `FRAME_RATE` a second, and draws only the last
    /// of them, so that a machine that draws slowly still plays at full pace. A stall of more than
    /// `MAX_CATCH_UP` frames is not made up. Answers how many frames ran; none when the next is not yet due.
    int runDue(bool render = true);
    /// The uptime at which `runDue` has a frame to run.
    double nextDueMs() const { return _pacedMs + FRAME_TIME.count(); }
    /// When the frame under way fell due, in whole milliseconds of uptime: frames run by `runDue` start a
    /// little after it, by however long the system took to wake the game, and what plays on the frames' own
    /// beat (a figure's poses) keeps to it. A frame stepped on stopped clocks, as the driver steps them, is
    /// due at the uptime.
    double dueMs() const { return _dueMs >= 0 ? _dueMs : Time::uptimeMs(); }
    /// Forgets the frames that fell due meanwhile, as after a time of undrawn frames.
    void restartPace();

    /// The number of frames begun so far.
    std::uint64_t frame() const { return _frame; }
    /// The last frame that was drawn, or 0: a frame run to catch up is not.
    std::uint64_t lastDrawnFrame() const { return _lastDrawnFrame; }
    /// The processor time that this thread has spent on the frame under way.
    std::chrono::nanoseconds frameProcessorTime() const;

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

    static constexpr std::size_t PHASES = static_cast<std::size_t>(Phase::Render) + 1;

    std::array<std::vector<Callback<>>, PHASES> _phases;
    /// Room for the copy of a phase's callbacks that runs.
    std::array<std::vector<Callback<>>, PHASES> _running;
    std::vector<Callback<>> _nextFrame;
    Callback<void(const std::string&)> _uncaughtErrorHandler;
    std::uint64_t _frame = 0;
    std::uint64_t _lastDrawnFrame = 0;
    /// This thread's processor time when the frame under way began.
    std::chrono::nanoseconds _frameBegan{};
    /// The uptime of the last frame that `runDue` ran, in whole frames from its start.
    double _pacedMs = -1;
    /// When the frame that `runDue` runs fell due; none outside it.
    double _dueMs = -1;
};

} // namespace mirel::platform
