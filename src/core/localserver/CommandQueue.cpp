/*
 * Starts queued commands at the end of each frame, one after another while each answers at once. A
 * started command holds the queue until its reply calls flushQueueWhenReady(). Once the queue is
 * stopped or desynced, nothing more is added or started.
 */
#include "core/localserver/CommandQueue.h"

#include "core/Upward.h"
#include "core/localserver/CommandCall.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "platform/FrameLoop.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

bool isTracing() {
    return shell::Properties::instance().debugSQL;
}

void trace(std::string_view text) {
    Log::debug(fmt::format("{:>>36} {}", "", text));
}

std::string describe(const CommandCall& call) {
    std::string text = call.getAction();
    for (const auto& [key, value] : call.args().members())
        text += fmt::format(" {}={}", key, value.toText());
    return text;
}

} // namespace

void CommandQueue::onCreated() {
    // After the frame's timelines and listeners, which queue commands too.
    platform::FrameLoop::instance().add(platform::Phase::ExitFrame, {this, &CommandQueue::startWaiting});
}

void CommandQueue::addCommand(std::shared_ptr<CommandCall> call) {
    if (isStopped())
        return;
    _pending.push_back(std::move(call));
}

void CommandQueue::flushQueueWhenReady() {
    // The reply calls this from inside the running call, so the call is kept until the frame ends
    // instead of being destroyed while its methods still run.
    releaseAtFrameEnd(std::exchange(_running, nullptr));
    if (isTracing())
        trace("END");
}

void CommandQueue::checkResponseOrder(std::uint32_t commandId) {
    // After id 4 has answered, only 5 passes.
    if (++_lastRespondedId != commandId) {
        throw std::logic_error(fmt::format("Local server responding with commandId of {}, expecitng id {}",
                                           commandId, _lastRespondedId));
    }
}

void CommandQueue::startWaiting() {
    for (int started = 0; started < MOST_STARTED_A_FRAME && !isStopped() && !isBusy() && !_pending.empty();
         ++started)
        startNext();
}

void CommandQueue::startNext() {
    // Set before run(), which may answer at once and clear it again.
    _running = std::move(_pending.front());
    _pending.pop_front();

    if (isTracing())
        trace("BEGIN " + describe(*_running));
    Upward::trackDataLoadingStart(_running->getAction());
    _running->run();
}

} // namespace mirel::localserver
