/*
 * Builds and sends the commands that store, sell, turn, move, place, boost and staff a buildable,
 * and applies the replies that change the client's world. Where a request needs the object's
 * rotation, type or position, the object is looked up first, and nothing is sent when it is gone.
 * New buildables from storage and from the market share placeNew, whose success handler creates
 * the object from the reply. A boost locks its buildable on sending, and both of its reply
 * handlers unlock it. Handlers find the object again by id, since it may have left the world in
 * the meantime.
 */
#include "iso/world/BuildableService.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "foundation/Log.h"
#include "foundation/ServerApiCall.h"
#include "iso/BuildableManager.h"
#include "iso/PlayMode.h"
#include "iso/Tutorial.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/GameObjectFactory.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "system/ui/ErrorPopup.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::iso {

using model::ConditionManager;
using model::Model;
using shell::ICommandCall;

namespace {

// Cheat mode is read at each call, so a switch takes effect with the next command. Only storing,
// moving and turning have a cheat action.
const char* cheatOr(const char* cheatAction, const char* action) {
    return vexlin::ServerCommunicationManager::instance().cheatMode ? cheatAction : action;
}

// The rotation is a parameter because a newly placed buildable is turned before its object exists
// on the client.
void sendRotation(const std::string& placeId, const std::string& objectId, bool rotated) {
    buildableCommand(cheatOr(BuildableService::CHEAT_ROTATE_ACTION, BuildableService::ROTATE_ACTION), placeId,
                     objectId)
        ->param("value", rotated)
        .call();
}

void sendPlacement(ICommandCall& call, const std::string& buildableUid, double x, double y) {
    // What the placement earns springs from where it was put, not from the middle of the screen.
    call.param("x", x).param("y", y).setObjectPosition(x, y);
    // The check has to be on the command before call() sends it.
    addConditionCheck(call, ConditionManager::CONDITION_TYPE_BUILDING_PLACE, buildableUid);
    call.call();
    // The quest conditions hear of the placement right after the sending, without waiting for a
    // success.
    questConditions().userPlacedBuilding(buildableUid);
}

// For the type "house", the uid "house_2" and "_moved", this logs the action "bldg_house" with
// "house_2_moved".
void logRearranging(const BuildableObject& buildable, const std::string& what) {
    analytics().logGameAction("bldg_" + buildable.getBuildableType().biType, buildable.buildableUID() + what);
}

/// The phase that a boost would end.
struct RunningPhase {
    std::string boostKind;
    double secondsLeft = 0;
};

RunningPhase runningPhaseOf(const BuildableObject& buildable) {
    if (buildable.state == BuildableStateMachine::MINOR_STATE_WAIT)
        return {"waitBoost", roundHalfUp(buildable.endWaitStateTime - modelSeconds())};
    if (buildable.state == BuildableStateMachine::MINOR_STATE_IN_ACTION)
        return {"actionBoost", buildable.endActionStateTime - std::floor(modelSeconds())};
    // Any other state gives an empty kind and 0 seconds, which boostBuildable takes as nothing to
    // boost.
    return {};
}

/// Lets the boosted buildable take taps again, and answers it; null when it is gone.
BuildableObject* endBoost(const ICommandCall& call) {
    // The id comes from the command's own arguments, so no pointer to the buildable has to outlive
    // the wait for the reply.
    auto* buildable = BuildableObject::find(call.args()["buildableId"].toText());
    if (buildable)
        buildable->preventInteraction = false;
    return buildable;
}

} // namespace

BuildableObject* BuildableService::require(const std::string& objectId) {
    auto* buildable = BuildableObject::find(objectId);
    if (!buildable)
        Log::error("There is no buildable with the id " + objectId);
    return buildable;
}

bool BuildableService::mayRearrange(const std::string& buildableUid) {
    // Content with context menus decides through them, and the rules then allow everything.
    auto& model = Model::instance();
    // Only the presence of the constant counts; its text is not read.
    return model.constantCodec().contains("DEFAULT_CONTEXT_MENU") ||
           model.buildableCodec().isItemTagged(buildableUid, "@ATTRIB_MOVEROTATE");
}

// The object is not looked up, so this also works once the caller has taken it out of the world.
void BuildableService::storeBuildable(const std::string& placeId, const std::string& objectId) {
    buildableCommand(cheatOr(CHEAT_STORE_ACTION, STORE_ACTION), placeId, objectId)->call();
}

void BuildableService::sellBuildable(const std::string& placeId, const std::string& objectId) {
    buildableCommand(SELL_ACTION, placeId, objectId)->call();
}

void BuildableService::rotateBuildable(const std::string& placeId, const std::string& objectId) {
    // The rotation is read here, so the caller must turn the object before asking for the command.
    if (const auto* buildable = require(objectId)) {
        sendRotation(placeId, objectId, buildable->isRotated());
        logRearranging(*buildable, "_rotated");
    }
}

void BuildableService::placeBuildableAfterMove(const std::string& placeId, const std::string& objectId,
                                               double x, double y) {
    const auto* buildable = require(objectId);
    if (!buildable)
        return;

    // Position and rotation travel in one command, so a buildable that was turned while being
    // moved needs no separate rotation command.
    buildableCommand(cheatOr(CHEAT_MOVE_ACTION, MOVE_ACTION), placeId, objectId)
        ->param("x", x)
        .param("y", y)
        .param("isRotated", buildable->isRotated())
        .setObjectPosition(x, y)
        .call();
    logRearranging(*buildable, "_moved");
}

void BuildableService::placeExistingBuildableFromStorage(const std::string& placeId,
                                                         const std::string& objectId, double x, double y) {
    // The object must already be in the world under this id, since the condition check and the
    // quests go by its uid.
    if (const auto* buildable = require(objectId))
        sendPlacement(*buildableCommand("player.place.buildable.placeExistingStorage", placeId, objectId),
                      buildable->buildableUID(), x, y);
}

void BuildableService::placeNewBuildableFromStorage(const std::string& placeId,
                                                    const std::string& buildableUid, double x, double y) {
    placeNew("player.place.buildable.placeNewStorage", placeId, buildableUid, x, y);
}

void BuildableService::placeNewBuildableFromMarket(const std::string& placeId,
                                                   const std::string& buildableUid, double x, double y) {
    placeNew("player.place.buildable.placeNewPurchase", placeId, buildableUid, x, y);
}

// Storage and market differ only in the action. The command carries the type's uid and no object
// id, because the object gets its id with the reply.
void BuildableService::placeNew(const char* action, const std::string& placeId,
                                const std::string& buildableUid, double x, double y) {
    // The ghost may be gone by the time of the reply.
    const auto* ghost = engine::Command::instance().sPlace().cursorObjControl().getGob();
    // No ghost counts as not rotated. A type that may not be rearranged is placed unrotated,
    // however its ghost stands.
    const bool rotated = ghost && ghost->isRotated() && mayRearrange(buildableUid);
    const auto onPlaced = [this, placeId, rotated](const shell::Reply& reply) {
        _placeNewFromStorageSuccess(placeId, reply, rotated);
    };

    const auto call = shell::playerCommand(action);
    // The handler is attached first, as sendPlacement sends the command at once.
    call->param("placeId", placeId).param("buildableUid", buildableUid).onSuccess(this, onPlaced);
    sendPlacement(*call, buildableUid, x, y);
}

// Serves purchases as well as placements from storage.
void BuildableService::_placeNewFromStorageSuccess(const std::string& placeId, const shell::Reply& reply,
                                                   bool rotated) {
    Value record = reply.result;
    const auto objectId = record["uid"].toText();
    if (rotated) {
        // The record is marked even while travelling, so that the object is created turned; only
        // the rotation command is held back then.
        record.set("isRotated", true);
        // A placement cannot carry the rotation, and only its reply names the object.
        if (!Model::instance().placeModel().isTravelling)
            sendRotation(placeId, objectId, true);
    }
    // The object is created before the particles, which are asked for by its id.
    GameObjectFactory::instance().createObject(record);
    BuildableManager::emitPlacementParticles(objectId);
    PlayModeManager::instance().setPlayMode();
}

void BuildableService::boostBuildable(const std::string& placeId, const std::string& objectId,
                                      const game::Consumable* consumable, bool isTutorial) {
    auto* buildable = BuildableObject::find(objectId);
    if (!buildable || buildable->isRetired())
        return;
    const auto phase = runningPhaseOf(*buildable);
    // An ordinary boost needs both a consumable and time left. The tutorial's passes in any phase,
    // so the consumable may be null from here on.
    if (!isTutorial && !(consumable && phase.secondsLeft > 0))
        return;

    // Locked before the sending, because the reply handlers unlock it. In the other order, a reply
    // that arrived within call() would leave it locked.
    buildable->preventInteraction = true;
    const auto& uid = buildable->buildableUID();
    const auto call = buildableCommand(BOOST_ACTION, placeId, objectId);
    // This value comes back in _onBoostSuccess, which looks the consumable up by it.
    call->param("scalar", isTutorial ? "tutBoost" : consumable->uid)
        .param("tutBoost", isTutorial ? "true" : "false");
    addConditionCheck(*call, ConditionManager::CONDITION_TYPE_BUILDING_BOOST, uid);
    call->onSuccess(this, &BuildableService::_onBoostSuccess)
        .onFailure(this, &BuildableService::_onBoostFailure)
        .call();

    questConditions().userBoostedBuilding(uid);
    // The kind was read before the sending, since the boost is meant to end that very phase.
    if (consumable)
        analytics().logInAppCurrencyAction("world_" + placeId, phase.boostKind, uid, consumable->cost, true);
}

void BuildableService::_onBoostSuccess(ICommandCall& call) {
    auto* buildable = endBoost(call);
    if (!buildable)
        return;

    // The tutorial hears first: the boost's change of state would otherwise look to it like a wait run out.
    if (auto* guide = tutorial())
        guide->userBoostedBuildable(buildable->buildableUID());
    // A scalar that names no consumable leaves the buildable's times as they are.
    if (const auto* item = Model::instance().consumableCodec().find(call.args()["scalar"].toText()))
        buildable->boost(toInt(item->flex));
}

// The notice appears even when the buildable is gone, as the answer of endBoost is not needed
// here.
bool BuildableService::_onBoostFailure(ICommandCall& call) {
    endBoost(call);
    ui::ErrorPopup::show(Model::instance().noticeCodec().find("NOTICE_BOOST_ERROR"));
    return true;
}

void BuildableService::finishStaffingBuildable(const std::string& objectId) {
    const auto* buildable = require(objectId);
    if (!buildable)
        return;

    // Only the remote server knows staffing. One that refuses leaves the building as it is, and nothing
    // desyncs.
    const auto refused = [objectId](const ICommandCall&, const shell::Reply& reply) {
        Log::error(fmt::format("Cannot finish staffing {}: status {}", objectId, reply.status));
        return true;
    };
    auto call = shell::playerCommand(vexlin::ServerApiCall::remote(FINISH_STAFFING));
    // The caller passes no place, so the command is always about the current one.
    call->param("placeId", currentPlaceId())
        .param("buildableId", objectId)
        .setObjectId(objectId)
        .setObjectPosition(buildable->x(), buildable->y())
        .onSuccess(this, &BuildableService::_finishStaffingSuccess)
        .onFailure(this, refused)
        .call();
}

void BuildableService::_finishStaffingSuccess(ICommandCall& call) {
    // Finds the object by the id given through setObjectId above, not by the command's arguments.
    if (auto* buildable = BuildableObject::find(call.objectId()))
        buildable->finishStaffing();
}

} // namespace mirel::iso
