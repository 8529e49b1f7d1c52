/*
 * Runs the phase in which a buildable waits for the player to start its current step. Entering it
 * updates the marker that shows the step can be started. A tap may open the crafting window;
 * otherwise performStep leads to startStep, by way of the avatar's queue for queueable steps.
 * startStep checks the player's holdings, then runs a ready action, asks for staff or sends the
 * use command, whose success leads to the action state. waitingForResponse guards a single
 * machine, while _payer, held in the shared state object, keeps a second spending back until the
 * first is answered.
 */
#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/CommandHandler.h"
#include "engine/place/SPlace.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/crafting/CraftingModule.h"
#include "game/module/crafting/CraftingService.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/minimarket/MiniMarketModule.h"
#include "game/module/staffing/StaffingService.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "iso/buildableStates/BuildableStates.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"
#include "model/content/BuildSequence.h"
#include "model/content/CoreCodecs.h"
#include "model/player/InventoryChecker.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

#include <fmt/format.h>

namespace mirel::iso {

using game::AvatarManager;
using game::AvatarObject;
using game::SequenceStep;

namespace {

constexpr std::string_view OPEN_MINI_MARKET = "OPEN_MINI_MARKET";
constexpr std::string_view OPEN_CRAFTING = "OPEN_CRAFTING";

/// What stands between the brackets of "KEYWORD(argument)".
std::string argumentOf(const std::string& readyAction, std::string_view keyword) {
    // The extra 1 skips the opening bracket: "OPEN_CRAFTING(oven)" has a keyword of 13 characters,
    // so the slice from 14 is "oven)" and dropping the last character leaves "oven". The test is
    // needed because pop_back on an empty string is undefined.
    auto argument = slice(readyAction, keyword.size() + 1);
    if (!argument.empty())
        argument.pop_back();
    return argument;
}

/// Whether the player holds what a tap on the step would spend: its own cost, or that of the order it opens.
bool canStart(const SequenceStep& step) {
    // A copy, because the cost of an order may be appended and the step itself must stay
    // unchanged.
    Strings costs = step.cost;
    if (step.readyAction.starts_with(OPEN_MINI_MARKET)) {
        const auto* order = game::MiniMarketModule::instance().miniMarketCodec().find(
            argumentOf(step.readyAction, OPEN_MINI_MARKET));
        // Only the first item of the order counts. An unknown order or one without items adds
        // nothing, and the step's own cost decides alone.
        if (order && !order->items.empty() && order->items.front())
            costs.insert(costs.end(), order->items.front()->cost.begin(), order->items.front()->cost.end());
    }
    // The check answers with what is missing, so no answer means that the player holds everything.
    return !model::InventoryChecker::instance().checkHasInventoryList(costs,
                                                                      model::InventoryChecker::Amounts::TRUE_AMOUNTS);
}

void sendWordCommand(const std::string& command) {
    engine::CommandHandler::instance().sendCommand(command);
}

bool canReach(const AvatarObject& avatar, const BuildableObject& buildable) {
    auto& paths = PathFinder::instance();
    // With a footprint of 3 the reach is 2, and a tile is sought around the point 2 further along
    // both axes from the building's position. A footprint of 1 gives 0, and the lower bound keeps
    // a footprint of 0 from turning it negative.
    const int reach = std::max(buildable.footPrintX() - 1, 0);
    const auto tile =
        paths.getNearestTile(toInt(buildable.x() + reach), toInt(buildable.y() + reach), reach, reach);
    return tile && paths.getPath(avatar.x(), avatar.y(), tile->x, tile->y);
}

void showNoPath(const BuildableObject& buildable) {
    const Point at =
        gpurenderer::CoordinateConvertor::convertFromProjectionToScreenSpace(buildable.projectionPoint);
    game::FlyTextModule::instance().spawnNotEnoughFlyTextFromLocation("noPathFound", at.x, at.y);
}

/// When the player lacks something on the list, says so and calls the avatar's work off.
bool playerHolds(const Strings& entries, AvatarObject* avatar) {
    const auto missing = model::InventoryChecker::instance().checkHasInventoryList(entries);
    if (missing) {
        AvatarManager::instance().clearQueue(avatar);
        hud::HUD::instance().notEnough(*missing);
    }
    return !missing;
}

// Requirements come before the cost, so a player who lacks both is told about the requirement
// only. When this returns false, the player has already been told and the refusal logged.
bool playerAffords(const game::Buildable& type, const SequenceStep& step, AvatarObject* avatar) {
    const auto unavailable = step.uid + "_action_unavailable";
    if (!playerHolds(step.requirement, avatar))
        analytics().logGameAction("bldg_" + type.biType, unavailable, "noAction_req");
    else if (!playerHolds(step.cost, avatar))
        analytics().logGameAction("bldg_" + type.objecttype, unavailable, "noAction_cost");
    else
        return true;
    return false;
}

/// Starts the recipe that the crafting window has chosen, and answers whether it could.
bool startCraft(BuildableObject& station, AvatarObject* avatar) {
    // The chosen recipe arrives in the module param "CRAFTING". A "CRAFT_COST" beside it means the
    // craft is bought for that price, and the ingredients are not looked at.
    const auto recipeUid = station.moduleParam("CRAFTING");
    if (const auto price = station.moduleParam("CRAFT_COST"); !price.empty()) {
        // Removed before the check, so that a refused purchase leaves no price behind for the next
        // attempt.
        station.moduleParams.erase("CRAFT_COST");
        if (!playerHolds({price}, avatar))
            return false;
        game::CraftingService::instance().purchaseCraftingFromBuildable(station.objectId(), recipeUid);
        return true;
    }

    // An unknown recipe and one without ingredients are refused as well; the caller then drops the
    // choice.
    const auto* recipe = game::CraftingModule::instance().craftingRecipeCodec().find(recipeUid);
    if (!recipe || recipe->ingredients.empty() || !playerHolds(recipe->ingredients, avatar))
        return false;
    sendWordCommand(fmt::format("craftFromBuildable {},{}", station.objectId(), recipeUid));
    return true;
}

void requestStaff(BuildableObject& buildable, const SequenceStep& step) {
    if (buildable.staffString.empty())
        buildable.staffString = fmt::format("{},{},", buildable.objectId(), buildable.buildableUID());
    if (step.cost.empty())
        return;

    // No table lists staffing types: the first cost entry is one unless a later one is known to be.
    auto& types = model::Model::instance().staffingCodec();
    // Cost entries have the form "amount*uid". With {"2*coin", "1*chef"} the search starts from
    // "coin", and if the codec knows "chef" that replaces it. Of several known types the last one
    // wins. The front entry exists because an empty cost has returned above.
    const auto* staff = &types.getStaffingType(after(step.cost.front(), "*"));
    for (const auto& entry : step.cost)
        if (const auto* known = types.find(after(entry, "*")))
            staff = known;
    vexlin::ServerCommunicationManager::instance().staffingService().doShowStaffingRequest(
        buildable.objectId(), staff->uid);
}

// An empty requirement lets any helper do the step. Otherwise one entry must name the helper after
// its star, as "1*WORKER" does.
bool requirementAllows(const SequenceStep& step, std::string_view helper) {
    return step.requirement.empty() || std::ranges::any_of(step.requirement, [&](const std::string& entry) {
               return after(entry, "*") == helper;
           });
}

} // namespace

void BuildableReadyState::doState(BuildableStateMachine& machine, StateParams) {
    auto& buildable = machine.buildable();
    // Read and reset together, so one use opens the window at most once. onUsed sets the flag, and
    // keepStaffingIfNext decides after the collection whether it survives until here.
    if (std::exchange(machine.staffAfterUse, false))
        openStaffing(buildable);
    buildable.endWaitStateTime = 0;
    // A loaded record may still hold the end of the last action, which would end the next one at once.
    buildable.endActionStateTime = 0;

    showMarker(buildable);
    buildable.outputPropsToUser();
    showStateParticles(buildable);
}

void BuildableReadyState::showMarker(BuildableObject& buildable) {
    const auto* step = buildable.getMajorStep();
    if (!step || !step->action || !step->hasTag("@INDICATOR"))
        return;
    // Remembers which player object is being listened to: repeated calls add no second listener,
    // while a new player object gets one of its own. From then on each change of holdings brings
    // the markers up to date.
    if (auto& player = model::player(); std::exchange(_holdingsFollowed, &player) != &player)
        player.addEventListener(Event::CHANGE, this, &BuildableReadyState::refreshMarkers);

    // An action whose uid contains "COLLECT_" gets the rewards marker whatever the player holds;
    // other actions are marked only while canStart agrees.
    const bool collects = contains(step->action->uid, "COLLECT_");
    const std::string_view marker =
        collects ? BuildableObject::REWARDS_INDICATOR_CLASS : BuildableObject::BUILDABLE_INDICATOR_CLASS;
    if (!collects && !canStart(*step)) {
        // Takes down this kind of marker only, so an indicator put up for another reason stays.
        if (buildable.showsIndicator(marker))
            buildable.removeIndicator();
        return;
    }
    if (!buildable.showsIndicator(marker))
        buildable.addIndicator(marker);
}

// Runs on each change of the player's holdings. Buildings in other states are passed over, since
// their indicators belong to those states, and so are retired ones.
void BuildableReadyState::refreshMarkers() {
    auto* engine = engine::Command::existing();
    if (!engine)
        return;
    for (const auto& visual : engine->sPlace().getObjectListByType(BuildableObject::OBJ_TYPE))
        if (auto* building = dynamic_cast<BuildableObject*>(&*visual);
            building && building->state == STATE_VALUE && !building->isRetired())
            showMarker(*building);
}

void BuildableReadyState::openStaffing(BuildableObject& buildable) {
    const auto* step = buildable.getMajorStep();
    if (!step || !step->action || step->action->uid != "STAFF")
        return;
    // The window text: the object id, the buildable uid in place of a staffing type, and the occupants.
    if (buildable.staffString.empty())
        buildable.staffString = fmt::format("{},{},", buildable.objectId(), buildable.buildableUID());
    hud::HUD::instance().staffing_openWindow(buildable.staffString);
}

void BuildableReadyState::userClicked(BuildableStateMachine& machine) {
    const auto& buildable = machine.buildable();
    const auto* step = buildable.getMajorStep();

    // The path is tested before anything is queued, so the avatar is not sent to a building it
    // cannot reach. The player sees why, and the rest of its queue is dropped too.
    if (isQueueable(step)) {
        auto* avatar = AvatarManager::instance().getUserAvatar();
        if (!avatar)
            return;
        if (!canReach(*avatar, buildable)) {
            showNoPath(buildable);
            return AvatarManager::instance().clearQueue(avatar);
        }
    }
    // This only opens the window. The craft itself starts in a later performStep, when the chosen
    // recipe is in the module params.
    if (step && step->readyAction.starts_with(OPEN_CRAFTING) &&
        PlayModeManager::instance().isPlayingOrExploring())
        return sendWordCommand(fmt::format("showCraftingWindow {},{},", buildable.objectId(),
                                           argumentOf(step->readyAction, OPEN_CRAFTING)));

    performStep(machine);
    buildable.spawnLabelFlytext();
}

// An avatar must exist even for a step that is not queued. Such a step starts at once with a null
// avatar, which tells the later methods that there is no queued work to finish; a queueable one
// starts when the avatar arrives.
void BuildableReadyState::performStep(BuildableStateMachine& machine) {
    auto* avatar = AvatarManager::instance().getUserAvatar();
    if (!avatar || machine.waitingForResponse)
        return;

    if (isQueueable(machine.buildable().getMajorStep()))
        queueWork(machine, *avatar, {this, [this](BuildableStateMachine& reached, AvatarObject& worker) {
                                         startStep(reached, &worker);
                                     }});
    else
        startStep(machine, nullptr);
}

void BuildableReadyState::startStep(BuildableStateMachine& machine, AvatarObject* avatar) {
    auto& buildable = machine.buildable();
    const auto* step = buildable.getMajorStep();
    // Checked here although the tap was checked before, because a queued or postponed start runs
    // later and the building may have been retired meanwhile.
    if (!step || buildable.isRetired())
        return;
    // The player's amounts are stale until that reply, and the rules would refuse a second spending of them.
    if (_payer && !(step->cost.empty() && step->requirement.empty()))
        return startStepLater(machine, avatar);
    if (!playerAffords(buildable.getBuildableType(), *step, avatar))
        return;

    // A ready action takes precedence over a "STAFF" action, and only a step with neither sends
    // the use command.
    if (!step->readyAction.empty()) {
        runReadyAction(buildable, *step, avatar);
    } else if (step->action && step->action->uid == "STAFF") {
        requestStaff(buildable, *step);
        finishWork(avatar, buildable.objectId());
    } else {
        sendUse(machine, *step);
    }
}

// Tries again on the next turn of the clock for as long as _payer is set. If building A has sent a
// paid use and B is tapped, B comes back here until A's reply clears _payer, and then starts. The
// flag keeps taps on B from starting a second round; the retry clears it first. The avatar is held
// weakly because it may be gone by then.
void BuildableReadyState::startStepLater(BuildableStateMachine& machine, AvatarObject* avatar) {
    machine.waitingForResponse = true;
    const auto retry = [&machine, avatar = Weak(avatar)] {
        machine.waitingForResponse = false;
        instance().startStep(machine, avatar);
    };
    Clock::schedule({&machine, retry}, 0ms);
}

void BuildableReadyState::sendUse(BuildableStateMachine& machine, const SequenceStep& step) {
    const auto& buildable = machine.buildable();
    const auto& type = buildable.getBuildableType();
    machine.waitingForResponse = true;
    // Set only for a step that spends something. One that merely has a requirement waits for a
    // payer in startStep but never becomes one, since it leaves the amounts unchanged.
    if (!step.cost.empty())
        _payer = &machine;

    const auto call = buildableCommand("player.place.buildable.use", currentPlaceId(), buildable.objectId());
    addConditionCheck(*call, model::ConditionManager::CONDITION_TYPE_USE, type.uid);
    call->setObjectId(buildable.objectId())
        .setObjectPosition(buildable.x(), buildable.y())
        .onSuccess(this, &BuildableReadyState::onUsed)
        .onFailure(this, &BuildableReadyState::onUseFailed)
        .call();

    // Counted on sending, not on success. This follows addConditionCheck, so the command is put
    // together before the use is counted.
    questConditions().userUsed(type.uid);
    if (!step.cost.empty())
        analytics().logInAppCurrencyAction("world_" + currentPlaceId(), "bldgStep", type.uid, step.cost,
                                           true);
    analytics().logGameAction("bldg_" + type.objecttype, step.uid + "_action_begun");
}

bool BuildableReadyState::onUseFailed(shell::ICommandCall& call) {
    // Only the paying machine gives _payer up. If a free use fails elsewhere while a paid one is
    // unanswered, the marker must stay, or a second spending would go ahead on stale amounts.
    if (const auto* buildable = BuildableObject::find(call.objectId());
        buildable && _payer == &buildable->getBuildableStateMachine())
        _payer = nullptr;
    return onCallFailed(call);
}

// Takes the object id from the reply, not from the call. The avatar's work is finished before the
// lookup, so its queue moves on even if the building has gone.
void BuildableReadyState::onUsed(const shell::Reply& reply) {
    const auto objectId = reply.result["uid"].toText();
    finishWork(AvatarManager::instance().getUserAvatar(), objectId);
    const auto* buildable = BuildableObject::find(objectId);
    if (!buildable)
        return;

    auto& machine = buildable->getBuildableStateMachine();
    machine.waitingForResponse = false;
    if (_payer == &machine)
        _payer = nullptr;
    // Set after every use, whatever the next step is, because that step becomes current only after
    // the collection.
    machine.staffAfterUse = true;
    progressState(machine);
}

void BuildableReadyState::keepStaffingIfNext(BuildableObject& buildable) {
    auto& machine = buildable.getBuildableStateMachine();
    const auto* step = buildable.getMajorStep();
    // Only where the step is ready at once: a window that opened after a wait would come out of nowhere.
    machine.staffAfterUse = machine.staffAfterUse && step && step->action && step->action->uid == "STAFF" &&
                            step->waitTimeMs <= 0;
}

void BuildableReadyState::progressState(BuildableStateMachine& machine) {
    machine.progressState(BuildableActionState::STATE_VALUE);
}

void BuildableReadyState::runReadyAction(BuildableObject& buildable, const SequenceStep& step,
                                         AvatarObject* avatar) {
    const auto& action = step.readyAction;
    const auto& objectId = buildable.objectId();

    // Opening the market sends no use command, so no reply would ever free the avatar; release()
    // does it when the windows have closed. The command carries the order, the object id, the
    // buildable's uid and the step's uid, separated by spaces.
    if (action.starts_with(OPEN_MINI_MARKET)) {
        sendWordCommand(fmt::format("showMiniMarket {} {} {} {}", argumentOf(action, OPEN_MINI_MARKET),
                                    objectId, buildable.buildableUID(), step.uid));
        if (avatar)
            release({avatar, objectId});
    } else if (!action.starts_with(OPEN_CRAFTING) || startCraft(buildable, avatar)) {
        // Any other action, such as "CRAFTING", is carried out from the context menu.
        finishWork(avatar, objectId);
    } else {
        // The refused recipe is forgotten, so that the next attempt does not run into it again,
        // and the avatar's work is called off instead of finished.
        buildable.moduleParams.erase("CRAFTING");
        AvatarManager::instance().clearQueue(avatar);
    }
}

/// Lets the avatar go on once no window is open or waiting.
void BuildableReadyState::release(Release waiting) {
    auto* windows = shell::FrontController::instance().windowManager();
    if (!windows || (!windows->isOpen() && windows->queueLength() == 0))
        return finishWork(waiting.avatar, waiting.objectId);

    // Stored before the listener is added, so the release is in place whenever a window closes.
    _pendingRelease = std::move(waiting);
    windows->events().addEventListener(ui::ModalWindowManager::EVENT_CLOSE, this,
                                       &BuildableReadyState::onWindowClosed);
}

void BuildableReadyState::onWindowClosed() {
    auto& windows = *shell::FrontController::instance().windowManager();
    // Another window is waiting to open, so the avatar stays until that one closes as well.
    if (windows.queueLength() > 0)
        return;

    // The listener goes before the work is finished, and the exchange empties the stored release,
    // so the avatar is let go once and later windows have no effect on it.
    windows.events().removeEventListeners(this);
    if (const auto waiting = std::exchange(_pendingRelease, std::nullopt))
        finishWork(waiting->avatar, waiting->objectId);
}

bool BuildableReadyState::requiresAvatar(const SequenceStep& step) {
    return requirementAllows(step, "AVATAR");
}

bool BuildableReadyState::requiresWorker(const SequenceStep& step) {
    return requirementAllows(step, "WORKER");
}

} // namespace mirel::iso
