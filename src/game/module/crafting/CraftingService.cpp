/*
 * Sends the crafting requests to the server and brings the station up to date when the reply
 * comes. Starting or buying a craft goes through findIdleStation and then craftCommand, which
 * marks the station as waiting so that a second request is dropped until the first is answered.
 * Success leads to onStarted, which moves the station into action, while failure only lifts the
 * mark. Selling involves no station and skips all of this.
 */
#include "game/module/crafting/CraftingService.h"

#include "game/module/crafting/CraftingModule.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"

#include <cmath>

namespace mirel::game {

using iso::BuildableObject;
using iso::BuildableStateMachine;

void CraftingService::craftFromBuildable(const std::string& objectId, const std::string& recipeUid) {
    const auto* recipe = CraftingModule::instance().craftingRecipeCodec().find(recipeUid);
    BuildableObject* station = findIdleStation(objectId);
    // Nothing has been marked or sent at this point, so giving up needs no undoing.
    if (!recipe || !station || !shop::affords(recipe->requirements))
        return;

    const std::string& stationUid = station->buildableUID();
    // The station counts as waiting from here on, so the call has to be sent, or no reply would
    // ever free it.
    const auto call = craftCommand("player.craft.fromBuildable", *station, recipeUid);
    call->setObjectPosition(station->x(), station->y());
    iso::addConditionCheck(*call, model::ConditionManager::CONDITION_TYPE_USE, stationUid);
    call->call();
    iso::questConditions().userUsed(stationUid);
    iso::analytics().logGameAction("crafting_" + stationUid, recipeUid + "_crafting_begun");
}

void CraftingService::purchaseCraftingFromBuildable(const std::string& objectId,
                                                    const std::string& recipeUid) {
    // Unlike craftFromBuildable, this does not ask whether the player has the ingredients, since
    // the purchase is for what is lacking.
    if (BuildableObject* station = findIdleStation(objectId))
        craftCommand("player.craft.purchase", *station, recipeUid)->call();
}

void CraftingService::sellCraftingItem(int quantity, const std::string& recipeUid) {
    shell::playerCommand("player.craft.sell")
        ->param("placeId", iso::currentPlaceId())
        .param("quantity", quantity)
        .param("craftingRecipeUid", recipeUid)
        .call();
}

BuildableObject* CraftingService::findIdleStation(const std::string& objectId) {
    BuildableObject* station = BuildableObject::find(objectId);
    const bool isIdle = station && station->state == BuildableStateMachine::MINOR_STATE_READY &&
                        !station->getBuildableStateMachine().waitingForResponse;
    return isIdle ? station : nullptr;
}

std::shared_ptr<shell::ICommandCall>
CraftingService::craftCommand(const char* action, BuildableObject& station, const std::string& recipeUid) {
    station.getBuildableStateMachine().waitingForResponse = true;
    auto call = iso::buildableCommand(action, iso::currentPlaceId(), station.objectId());
    // The handlers look the station up again by its id instead of keeping the pointer, because it
    // may be gone when the reply arrives.
    call->param("craftingRecipeUid", recipeUid)
        .onSuccess(this, &CraftingService::onStarted)
        .onFailure(this, [objectId = station.objectId()] {
            if (BuildableObject* station = BuildableObject::find(objectId))
                station->getBuildableStateMachine().waitingForResponse = false;
            return false;
        });
    return call;
}

void CraftingService::onStarted(shell::ICommandCall& call, const shell::Reply& reply) {
    BuildableObject* station = BuildableObject::find(reply.result["uid"].toText());
    if (!station)
        return;
    station->getBuildableStateMachine().waitingForResponse = false;
    // The recipe is taken from the arguments of the call itself, as craftCommand stored them.
    const int seconds = CraftingModule::instance().getCraftingTime(call.args()["craftingRecipeUid"].toText());
    // The current time is cut to whole seconds first: 1000.7 with a recipe of 60 seconds ends at
    // 1060.
    station->endActionStateTime = std::floor(iso::modelSeconds()) + seconds;
    station->setModuleParamsFromArray(reply.result["moduleParams"].toStrings());
    station->removeIndicator();
    // The state changes last, when the end time and the module parameters of the new craft are
    // already in place.
    station->getBuildableStateMachine().progressState(BuildableStateMachine::MINOR_STATE_IN_ACTION);
}

} // namespace mirel::game
