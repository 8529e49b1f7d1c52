/*
 * Gathers calls and sends them in batches, one batch at a time. callCommand() flushes at once,
 * queueCommand() only when the buffer outgrows its limit. While a batch is under way, a flush is
 * merely noted and made up for when that batch completes. After a desync nothing more is queued or
 * sent.
 */
#include "core/vexlin/CommandQueue.h"

#include "core/vexlin/VexlinContext.h"
#include "foundation/Log.h"

#include <fmt/format.h>

namespace mirel::vexlin {

void CommandQueue::callCommand(std::shared_ptr<shell::ICommandCall> call) {
    queueCommand(std::move(call));
    flush();
}

void CommandQueue::queueCommand(std::shared_ptr<shell::ICommandCall> call) {
    if (_context.isDesynced())
        return;

    call->setToken(
        fmt::format("{}_{}", _context.serverTimeManager().curServerTime() * 1000, _context.nextTokenId()));
    call->time(_context.serverTimeManager().curServerTime());
    Log::info(fmt::format("Queueing request (#{} in batch): {}", _buffer.size(), call->getAction()));
    _buffer.push_back(std::move(call));

    // With a limit of 10, the eleventh call triggers the flush.
    if (_buffer.size() > batchAutoFlushSize)
        flush();
    else
        _flushTimer.reset();
}

void CommandQueue::flush() {
    _flushTimer.stop();
    _flushPending = _activeBatch != nullptr;
    if (_flushPending || _buffer.empty() || _context.isDesynced())
        return;

    const std::size_t count = _buffer.size();
    // Taking the buffer whole leaves it empty, so calls queued from now on go into the next batch.
    const auto batch = create<CommandBatch>(_context, std::exchange(_buffer, {}),
                                            Callback<>(this, &CommandQueue::onBatchComplete));
    _activeBatch = batch;
    batch->send();
    Log::info(fmt::format(">>>>>  Sending batch {} with {} commands:", batch->id(), count));
}

void CommandQueue::onBatchComplete() {
    // The batch is still inside its onResponse() when it calls this, so it must not be destroyed
    // yet.
    releaseAtFrameEnd(std::exchange(_activeBatch, nullptr));
    if (_flushPending)
        flush();
}

} // namespace mirel::vexlin
