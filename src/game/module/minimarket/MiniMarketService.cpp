/*
 * Sends the start, finish and purchase commands for market orders and, once a delivery is
 * accepted, moves its building to the next state. Start and finish build their call in delivery(),
 * which stores the building's id in it, so that onStarted and onFinished can look the building up
 * again when the reply arrives. Handlers are attached before call() sends the request. A failed
 * call is only logged here: building and popup stay as they are.
 */
#include "game/module/minimarket/MiniMarketService.h"

#include "foundation/Log.h"
#include "game/module/minimarket/MiniMarketPopup.h"
#include "hud/HUD.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"
#include "model/content/BuildSequence.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

#include <cmath>

namespace mirel::game {

using iso::BuildableObject;
using iso::BuildableStateMachine;

namespace {

/// The player may have closed it already, and be looking at another window.
void closeMiniMarketPopup() {
    // With no active window the cast gets a null pointer and yields null, so that case needs no
    // check of its own.
    const auto* windows = shell::FrontController::instance().windowManager();
    if (windows && dynamic_cast<MiniMarketPopup*>(windows->activeWindow()))
        hud::HUD::instance().closeWindow();
}

} // namespace

void MiniMarketService::startMiniMarketItem(const std::string& objectUid, const std::string& objectId,
                                            const std::string& orderUid, double x, double y) {
    const auto call = delivery("player.minimarket.start", objectUid, objectId, orderUid);
    logFailure(*call, "Start MiniMarketItem failed:");
    call->setObjectPosition(x, y).onSuccess(this, &MiniMarketService::onStarted).call();
}

void MiniMarketService::finishMiniMarketItem(const std::string& objectUid, const std::string& objectId,
                                             const std::string& orderUid, const std::string& marketUid,
                                             double x, double y) {
    const auto call = delivery("player.minimarket.finish", objectUid, objectId, orderUid);
    // Without a market the parameter is left out altogether rather than sent empty.
    if (!marketUid.empty())
        call->param("miniMarketId", marketUid);
    logFailure(*call, "Finish MiniMarketItem failed:");
    call->setObjectPosition(x, y).onSuccess(this, &MiniMarketService::onFinished).call();
}

void MiniMarketService::purchaseMiniMarketItme(const std::string& orderUid) {
    // A purchase concerns the order alone, so it skips delivery() with its place and building. It
    // has no success handler either: nothing in this class changes when it goes through.
    const auto call = shell::playerCommand("player.minimarket.purchaseitems");
    logFailure(*call, "Purchase MiniMarketItem failed:");
    call->param("miniMarketItemId", orderUid).call();
}

std::shared_ptr<shell::ICommandCall> MiniMarketService::delivery(const char* action,
                                                                 const std::string& objectUid,
                                                                 const std::string& objectId,
                                                                 const std::string& orderUid) {
    // The place is read when the call is built, so it is the one the player is in at that moment.
    // setObjectId() is separate from the "objectId" parameter: it is what call.objectId() gives
    // back to the success handlers.
    auto call = shell::playerCommand(action);
    call->param("placeId", iso::currentPlaceId())
        .param("objectUID", objectUid)
        .param("objectId", objectId)
        .param("miniMarketItemId", orderUid)
        .setObjectId(objectId);
    return call;
}

void MiniMarketService::logFailure(shell::ICommandCall& call, const char* complaint) {
    // The lambda keeps the bare pointer until the reply comes, so `complaint` must outlive the
    // call. String literals do; the c_str() of a local string would not.
    call.onFailure(this, [complaint](const shell::Reply& reply) {
        // A call that reached no server is the lost connection, of which the player has been told; the rules
        // never ran. Only a refusal is a fault.
        if (reply.webFailure || reply.status == shell::Reply::NO_ANSWER)
            Log::warn(complaint + toText(reply.status));
        else
            Log::error(complaint + toText(reply.status));
        return false;
    });
}

void MiniMarketService::onStarted(shell::ICommandCall& call, const shell::Reply& reply) {
    // The reply comes later, and the building may be gone by then. In that case only the popup is
    // left to close.
    if (BuildableObject* building = BuildableObject::find(call.objectId())) {
        const SequenceStep* step = building->getMajorStep();
        building->endActionStateTime = std::floor(iso::modelSeconds()) + (step ? step->actionTimeMs : 0);
        building->setModuleParamsFromArray(reply.result["moduleParams"].toStrings());
        building->removeIndicator();
        // The state advances last, when the end time and module parameters from this reply are
        // already on the building.
        building->getBuildableStateMachine().progressState(BuildableStateMachine::MINOR_STATE_IN_ACTION);
    }
    closeMiniMarketPopup();
}

// Nothing is read from the reply, as the work is done at once: the building goes straight to
// collecting, without the action state that onStarted sets.
void MiniMarketService::onFinished(shell::ICommandCall& call) {
    if (BuildableObject* building = BuildableObject::find(call.objectId()))
        building->getBuildableStateMachine().progressState(BuildableStateMachine::MINOR_STATE_COLLECT);
    closeMiniMarketPopup();
}

} // namespace mirel::game
