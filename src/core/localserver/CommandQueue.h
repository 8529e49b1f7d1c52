#pragma once

#include "base/Instances.h"

#include <deque>

namespace mirel::localserver {

class CommandCall;

/// Runs local commands one at a time in the order queued. A command queued or freed to start during a frame
/// starts at that frame's end, never inside the call that queued it, so that a chain of commands whose
/// replies queue the next costs one frame, not one each. It keeps a call alive until its reply has been
/// handled.
class CommandQueue : public Tracked, public Singleton<CommandQueue> {
public:
    /// A chain that queues without end still lets frames pass.
    static constexpr int MOST_STARTED_A_FRAME = 32;

    /// Does nothing once stopped.
    void addCommand(std::shared_ptr<CommandCall> call);

    /// The running command is done with: the next may start.
    void flushQueueWhenReady();

    /// Stops for the rest of the run. The queue stays busy.
    void desynch() { _desynced = true; }
    /// Stops for the rest of the run, with no desync: the game is ending, and what waits would find no save.
    void stop() { _stopped = true; }
    bool isStopped() const { return _stopped || _desynced; }

    bool isBusy() const { return _running != nullptr; }
    /// Nothing runs and nothing waits.
    bool isIdle() const { return !_running && _pending.empty(); }
    bool isDesynced() const { return _desynced; }

    /// Calls are numbered from 1 as they are queued.
    std::uint32_t nextCommandId() { return ++_lastQueuedId; }

    /// Throws unless this is the command whose result is due.
    void checkResponseOrder(std::uint32_t commandId);

private:
    void onCreated() override;
    /// Starts what waits, one command after another, while each answers at once.
    void startWaiting();
    void startNext();

    std::deque<std::shared_ptr<CommandCall>> _pending;
    std::shared_ptr<CommandCall> _running;
    bool _desynced = false;
    bool _stopped = false;
    std::uint32_t _lastQueuedId = 0;
    std::uint32_t _lastRespondedId = 0;
};

} // namespace mirel::localserver
