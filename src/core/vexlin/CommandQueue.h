#pragma once

#include "core/vexlin/CommandBatch.h"
#include "foundation/Quiesce.h"

namespace mirel::vexlin {

/// Collects remote calls and sends them in batches, one batch at a time. A desynced queue ignores everything.
class CommandQueue : public Tracked {
public:
    explicit CommandQueue(VexlinContext& context) : _context(context) {}

    /// Sends the call, and all that wait, as soon as no batch is in flight.
    void callCommand(std::shared_ptr<shell::ICommandCall> call);
    /// Keeps the call until more than `batchAutoFlushSize` wait, or none has come for five seconds.
    void queueCommand(std::shared_ptr<shell::ICommandCall> call);

    bool isBusy() const { return _activeBatch || !_buffer.empty(); }

    std::size_t batchAutoFlushSize = 10;

private:
    void flush();
    void onBatchComplete();

    VexlinContext& _context;
    CommandBatch::Calls _buffer;
    std::shared_ptr<CommandBatch> _activeBatch;
    bool _flushPending = false;
    Quiesce _flushTimer{this, &CommandQueue::flush, 5s};
};

} // namespace mirel::vexlin
