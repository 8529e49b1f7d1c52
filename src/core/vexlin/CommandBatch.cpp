/*
 * Sends a group of queued calls as one POST and hands each its part of the answer. send() builds
 * the JSON and starts the loader, onResponse() tells a failure of the whole batch from a reply
 * with entries, and succeed() or fail() then runs a call's callbacks. Entries are matched to calls
 * by position, so the order of _commands must not change between sending and receiving. An error
 * status that its call does not claim ends in a desync of the context.
 */
#include "core/vexlin/CommandBatch.h"

#include "core/CommandCallManager.h"
#include "core/Upward.h"
#include "core/vexlin/VexlinContext.h"
#include "foundation/Log.h"
#include "loading/WebLoader.h"
#include "model/Model.h"
#include "model/reward/IRewardHandler.h"
#include "platform/FrameLoop.h"

#include <fmt/format.h>

namespace mirel::vexlin {

using shell::ICommandCall;
using shell::Reply;

CommandBatch::CommandBatch(VexlinContext& context, Calls commands, Callback<> onComplete)
    : _context(context), _commands(std::move(commands)), _onComplete(std::move(onComplete)),
      _id(context.nextBatchId()) {}

void CommandBatch::send() {
    Value batch = Value::map({{"commands", Value::list()}});
    for (const auto& call : _commands) {
        batch.slot("commands").push(call->asObject());
        Log::info(fmt::format("Sending command {} : {}", call->getToken(), call->getAction()));
    }
    if (VexlinContext::AUTHKEY().hasValue())
        batch.set("authKey", VexlinContext::AUTHKEY().value());

    platform::HttpRequest request(_context.batchServiceUrl());
    request.method = "POST";
    request.contentType = "application/x-www-form-urlencoded";
    request.variables = {{"batch", toJson(batch)}};

    const auto loader =
        create<loading::WebLoader>(std::move(request), TIMEOUT_MS, loading::ResourceType::JSON);
    loader->setValidator(&_context.validator());
    // The callback points at this object, so the batch has to stay alive until the answer is in.
    // The queue holds it as its active batch for that time.
    loader->addCompleteCallback({this, &CommandBatch::onResponse});
}

void CommandBatch::onResponse(loading::WebLoader& loader) {
    Log::info(fmt::format("Batch {} received.  ({} commands)", _id, _commands.size()));
    const auto& response = loader.response();
    // A callback that throws must not leave the queue waiting for this batch.
    platform::FrameLoop::instance().guarded([&] {
        if (!response.success)
            failAll({response.error->code, response.error->message});
        else if (!response.data["data"].isList())
            failAll({loading::WebResponseError::NO_DATA, "Response doesn't contain data for command #0"});
        else
            handleReply(response.data);
    });
    _onComplete();
}

// The calls all get the same failure. Whether they claim it is not looked at, so a lost request
// causes no desync here, unlike an unclaimed error status for a single command.
void CommandBatch::failAll(const shell::WebFailure& failure) {
    const Value cause = Value::map({{"code", failure.code}, {"message", failure.message}});
    for (const auto& call : _commands)
        fail(*call, {.status = Reply::NO_ANSWER, .messages = failure.message, .webFailure = failure}, cause);
}

void CommandBatch::handleReply(const Value& reply) {
    // The clock is set before the callbacks run, so they can already rely on the server's time.
    setClock(reply["serverTimestamp"]);

    const Value& entries = reply["data"];
    Log::info(
        fmt::format("handleCommandSuccess() : Processing all responses.  Received {}.", entries.size()));
    // The loop runs over the calls and not over the entries, so surplus entries are ignored.
    for (std::size_t position = 0; position < _commands.size(); ++position) {
        const Value& entry = entries[position];
        // Such an entry is logged but not skipped: without a numeric status its call gets
        // NO_ANSWER.
        if (!entry.isMap())
            Log::error(fmt::format("Response doesn't contain data for command #{}", position), true);
        Log::info("handleCommandSuccess : Processing command: " + entry["token"].toText());
        Log::info("handleCommandSuccess : Status: " + entry["status"].toText());

        const Value& status = entry["status"];
        const Reply answer{status.isNumber() ? status.toInt() : Reply::NO_ANSWER, entry["result"],
                           entry["messages"]};
        if (answer.status == 0) {
            succeed(*_commands[position], answer);
        } else if (!fail(*_commands[position], answer, status)) {
            // The first unclaimed failure ends the loop, and the calls after it get no callback
            // from this reply.
            Upward::showDesync();
            return _context.desync(
                fmt::format("Desync because of unhandled error response ({}).", status.toText()));
        }
    }
}

void CommandBatch::setClock(const Value& serverTimestamp) {
    auto& clock = _context.serverTimeManager();
    // A clock that was set once is left alone, so later replies do not move the model's zero time.
    if (clock.wasTimeSet() || !serverTimestamp.isNumber())
        return;
    clock.setServerTime(toUint(serverTimestamp.toNumber()));
    model::Model::instance().setZeroTime(clock.curServerTime());
}

void CommandBatch::succeed(ICommandCall& call, const Reply& reply) {
    // The reward is handled before the success callback, which can therefore build on it.
    if (const Value* delta = reply.messages.find("delta"); delta && call.isHandleReward())
        _context.rewardHandler().handleReward(call, *delta);
    Log::info(
        fmt::format("handleCommandSuccess() : Command #{} -- {} SUCCESSFUL. Calling onSuccess callback.",
                    call.getToken(), call.getAction()));
    call.successWrapper(reply);
    if (!reply.messages["keepAlive"].isNull())
        shell::CommandCallManager::instance().resetLivenessCountdown();
}

bool CommandBatch::fail(ICommandCall& call, const Reply& reply, const Value& cause) {
    // A false from failureWrapper() means that the call has dealt with the failure itself.
    const bool claimed = !call.failureWrapper(reply);
    Log::info(claimed ? fmt::format("({}) failed with status ({}), but ignored by command.", call.getAction(),
                                    toJson(cause))
                      : fmt::format("({}) FAILED with status ({}).", call.getAction(), toJson(cause)));
    return claimed;
}

} // namespace mirel::vexlin
