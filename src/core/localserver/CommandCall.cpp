/*
 * Carries one action from its call to its reply. A call goes to the queue at once, or through a
 * connection test when the network is needed, and waits in a shared holder if that test fails. The
 * queue later starts it, the command answers through a callback, and the journal is written or
 * cleared before success or failure is passed on. Answers must come in the order of the ids given
 * on queueing. Only a success or a claimed failure frees the queue.
 */
#include "core/localserver/CommandCall.h"

#include "core/Upward.h"
#include "core/localserver/CommandFactory.h"
#include "core/localserver/CommandQueue.h"
#include "core/localserver/service/InventoryService.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "foundation/Upward.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"
#include "model/reward/IRewardHandler.h"

#include <fmt/core.h>

#include <deque>

namespace mirel::localserver {

namespace {

using model::Model;
using vexlin::VexlinContext;

/// New players must be online, and the content may ask it of everyone.
bool needsNetwork() {
    Model& model = Model::instance();
    // Before the model is ready, neither player data nor constants can be asked, so such early
    // calls go ahead without a network.
    if (!model.ready())
        return false;
    const auto* alwaysOnline = model.constantCodec().find("ALWAYS_ONLINE");
    return model.playerData().getScalar("nuf_complete") == 0 ||
           (alwaysOnline && parseInt(alwaysOnline->string, 10) == 1);
}

// The id doubles as the count of calls, since ids start at 1 and rise by one: without the
// constant, ids 1 to 9 do nothing, and 10 and later report the player as engaged.
void checkEngagement(std::int64_t commandId) {
    const auto* constant = Model::instance().constantCodec().find("ENGAGEMENT_COMMAND_CALL_COUNT");
    if (commandId >= (constant ? toInt(constant->string) : CommandCall::ENGAGEMENT_COMMAND_CALL_COUNT))
        Upward::setUserEngaged();
}

} // namespace

/// New players' calls that found no connection. They wait in the order made, the calls after them with them,
/// and go to the queue, in that order, as soon as the device has a connection again. The player is told once
/// each time the connection goes.
class HeldCalls : public Tracked, public Singleton<HeldCalls> {
public:
    static constexpr Millis LOOK_AGAIN = 1s;

    bool holding() const { return !_calls.empty(); }

    void hold(std::shared_ptr<CommandCall> call) {
        Log::info(fmt::format("Client command {} waits for a connection", call->getAction()));
        _calls.push_back(std::move(call));
        if (!_notice)
            _notice = Upward::showWaitingForConnection();
        // A nonzero id means that a look is already scheduled; one timer serves all the held
        // calls.
        if (!_looking)
            _looking = Clock::schedule({this, &HeldCalls::lookAgain}, LOOK_AGAIN);
    }

private:
    friend class mirel::Factory;
    HeldCalls() = default;

    void lookAgain() {
        // Cleared first, because the timer that led here has fired and hold() reads 0 as none
        // scheduled.
        _looking = 0;
        bool connected = true;
        if (auto* tester = vexlin::ServerCommunicationManager::instance().connectionTester())
            tester->testConnection({this, [&connected](bool answer) { connected = answer; }});
        if (!connected) {
            _looking = Clock::schedule({this, &HeldCalls::lookAgain}, LOOK_AGAIN);
            return;
        }
        if (const auto notice = std::exchange(_notice, nullptr))
            notice->dismiss();
        // The list is swapped out first, so holding() is already false and a call held meanwhile
        // joins a fresh list instead of the one being walked.
        for (const auto& call : std::exchange(_calls, {}))
            call->enqueue(true);
    }

    std::deque<std::shared_ptr<CommandCall>> _calls;
    std::shared_ptr<Upward::Notice> _notice;
    Clock::Id _looking = 0;
};

bool CommandCall::waitingForConnection() {
    const auto* held = HeldCalls::existing();
    return held && held->holding();
}

CommandCall::CommandCall(shell::ServerApiCall apiCall)
    : ICommandCall(std::move(apiCall)), _context(std::make_shared<CommandContext>()),
      _command(CommandFactory::getInstance(getAction())) {
    _context->setStorageItem(GameConstants::STORAGE_API_CALL, getAction());
}

// Defined here, where ICommand is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
CommandCall::~CommandCall() = default;

void CommandCall::onCreated() {
    _command->addCommandResponseCallback({this, &CommandCall::onResult});
}

shell::ICommandCall& CommandCall::addPlayerId() {
    const std::string playerId = VexlinContext::AUTHID().stringValue();
    AbstractService::setPlayer(playerId);
    _context->setStorageItem(GameConstants::STORAGE_PLAYER, playerId);
    _context->setStorageItem(GameConstants::STORAGE_SECRET, VexlinContext::AUTHSECRET().stringValue());
    return param("playerId", playerId);
}

// While others wait, a call joins them without a test of its own: if the connection had just come
// back, a passed test would queue it ahead of them.
shell::ICommandCall& CommandCall::call() {
    auto* tester = vexlin::ServerCommunicationManager::instance().connectionTester();
    if (!tester || !needsNetwork())
        enqueue(true);
    else if (waitingForConnection())
        enqueue(false);
    else
        tester->testConnection({this, &CommandCall::enqueue});
    return *this;
}

void CommandCall::enqueue(bool connected) {
    // Dropped, what the player did would be lost, and the steps that wait for its answer, the tutorial's
    // among them, would wait for ever.
    if (!connected)
        return HeldCalls::instance().hold(std::static_pointer_cast<CommandCall>(shared_from_this()));
    CommandQueue& queue = CommandQueue::instance();
    // The id is taken only on entry to the queue, so calls that were held get theirs in the order
    // they will run and answer.
    _commandId = queue.nextCommandId();
    Log::info(fmt::format("Queueing client command {} with commandId {}", getAction(), _commandId));
    queue.addCommand(std::static_pointer_cast<CommandCall>(shared_from_this()));
}

void CommandCall::run() {
    AbstractService::setCommandContext(_context);
    // The refusal goes through onResult() like any answer, so this id is still counted and the
    // next answer is not taken for one out of order.
    if (CommandFactory::isDeveloperOnly(getAction()) && !shell::Properties::instance().developer)
        return onResult(ServiceResult::build(GameStatus::NOT_ALLOWED_IN_PRODUCTION, "for developers only"));

    // Asked now, because collecting may remove the buildable that it names.
    _itemSource = itemSource();
    try {
        _command->doCommand(args(), *_context);
    } catch (const CommandAborted& abort) {
        onResult(ServiceResult::build(abort.status, abort.what()));
    } catch (...) {
        // Unlike an abort, which becomes an ordinary failure, any other exception drops the
        // pending changes and goes on to the caller with no result reported.
        LogService::instance().clearLog();
        throw;
    }
}

void CommandCall::onResult(const ServiceResult& response) {
    CommandQueue::instance().checkResponseOrder(_commandId);
    checkEngagement(_commandId);

    _context->setResult(response);
    // The context's own copy, not response, is handed to flush(), which may change it; that is why
    // success is tested again below.
    ServiceResult& result = _context->getResult();
    if (result.isSuccess())
        LogService::instance().flush(result);
    else
        LogService::instance().clearLog();

    if (result.isSuccess())
        processSuccess(result);
    else
        processFailure(result);
}

void CommandCall::processSuccess(const ServiceResult& result) {
    Upward::trackDataLoadingEnd(getAction());
    Log::info(fmt::format("Command {} with commandId {} executed successfully", getAction(), _commandId));

    shell::Reply reply{.status = 0, .result = result.getData(), .messages = Value::map()};
    if (result.delta.size() > 0) {
        reply.messages.set("delta", result.delta);
        trackReceivedItems(result.delta);
        if (isHandleReward())
            vexlin::ServerCommunicationManager::instance().context().rewardHandler().handleReward(
                *this, result.delta);
    }
    successWrapper(reply);
    if (const auto unsaved = LogService::instance().takeUnsavedWarning())
        Upward::showUnsavedProgress(*unsaved, false);
    // Last, because it gives up the queue's hold on this call and lets the next one start.
    CommandQueue::instance().flushQueueWhenReady();
}

void CommandCall::processFailure(const ServiceResult& result) {
    const int code = result.getStatus().getCode();
    const Value& reason = result.getReason();
    Log::error(fmt::format("Error occured running command {} with commandId {} status: {}", getAction(),
                           _commandId, code));
    Upward::trackCommandError(std::to_string(code), getAction());
    Upward::logGameAction(
        "error", getAction(),
        fmt::format("Code: {}, Reason: {}", code, reason.isText() ? reason.text() : "No Reason Provided"));

    // True when no callback took the failure. A claimed one lets the queue go on; an unclaimed one
    // leaves this call as the running one, and nothing further starts.
    const bool unclaimed = failureWrapper({.status = code, .result = result.getData(), .messages = reason});
    if (!unclaimed)
        return CommandQueue::instance().flushQueueWhenReady();
    CommandQueue::instance().desynch();
    Upward::showDesync();
}

// A buildable that is not found falls through to the last line, so the action's own name becomes
// the source, as for any action not listed here.
std::string CommandCall::itemSource() const {
    const std::string& action = getAction();
    if (action == "player.place.buildable.collect" && AbstractService::hasPlace()) {
        if (const auto* buildable =
                AbstractService::place().getObjectByUid(toObjectId(args()["buildableId"])))
            return buildable->buildableUID();
    }
    if (action == "player.quest.collect")
        return args()["questId"].toText();
    if (action == "player.purchase" || action == "player.minimarket.purchaseitems")
        return "purchase";
    if (action == "player.craft.fromBuildable" || action == "player.craft.purchase")
        return "crafting";
    return action;
}

void CommandCall::trackReceivedItems(const Value& delta) const {
    for (const std::string& key : delta.members().keys()) {
        // A key "scalars.wood" gives the uid "wood" and, unless that is a currency, the event
        // "wood_received".
        if (const std::string uid = after(key, "scalars."); !isCurrency(uid))
            Upward::logGameAction("items", uid + "_received", "source" + _itemSource);
    }
}

} // namespace mirel::localserver
