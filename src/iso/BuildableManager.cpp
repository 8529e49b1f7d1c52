/*
 * Takes a buildable from the choice of its type to its spot in the world, and keeps the world, the
 * server and the analytics in step. Placing and moving both start in startPlacingItem, which
 * stores the type, frame and mode, waits for the art and then puts up a ghost; the confirming
 * methods read that stored state later. A buildable that already exists is moved or stored locally
 * before the server hears of it, while a new one is only requested from the server. Panning is
 * separate: it locks the tutorial's controls until the camera has arrived.
 */
#include "iso/BuildableManager.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/place/SPlace.h"
#include "engine/place/WorldArt.h"
#include "foundation/Properties.h"
#include "game/module/contextMenu/ContextCommands.h"
#include "game/module/crafting/CraftingModule.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/interaction/InteractionGuide.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "iso/PlayMode.h"
#include "iso/Tutorial.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/BuildableService.h"
#include "iso/world/Constants.h"
#include "iso/world/GameObjectFactory.h"
#include "iso/world/TagGenerator.h"
#include "iso/world/ViewCentre.h"
#include "model/player/InventoryChecker.h"
#include "shell/FrontController.h"
#include "shell/PurchaseCommands.h"
#include "system/nativebridge/NativeBridge.h"

namespace mirel::iso {

using engine::Command;
using gpurenderer::World;
using model::Model;
using shell::FrontController;

namespace {

BuildableService& service() {
    return vexlin::ServerCommunicationManager::instance().buildableService();
}

// Empty while there is no engine Command, so the searches below simply find nothing. The shared
// pointers keep each object alive while a caller loops over them.
std::vector<std::shared_ptr<BuildableObject>> placedBuildables() {
    auto* engine = Command::existing();
    return engine ? engine->sPlace().objectsOf<BuildableObject>() : decltype(placedBuildables())();
}

// Only the presence of the constant counts; its value is not read.
bool hasContextMenus() {
    return Model::instance().constantCodec().contains("DEFAULT_CONTEXT_MENU");
}

int artFrameOf(const BuildableObject& buildable) {
    return buildable.artAssetInstance ? buildable.artAssetInstance->currentFrame() : 1;
}

/// Answers whether that turned it.
bool takeGhostRotation(BuildableObject& buildable) {
    const auto* ghost = Command::instance().sPlace().cursorObjControl().getGob();
    // The buildable is flipped only where it differs from the ghost: a rotated ghost turns an
    // unrotated buildable, but leaves a rotated one alone. Without a ghost nothing turns.
    const bool turns = ghost && ghost->isRotated() != buildable.isRotated();
    if (turns)
        buildable.flip();
    return turns;
}

} // namespace

// The result is not owned by the caller: the list that held it is gone on return, so it is good
// only as long as something else keeps the object.
BuildableObject* BuildableManager::getBuildableByUID(std::string_view uid) const {
    for (const auto& buildable : placedBuildables())
        if (buildable->buildableUID() == uid && !buildable->isStored())
            return buildable.get();
    return nullptr;
}

void BuildableManager::startPlacingItem(const game::Buildable& type, int frame, const PlayMode& mode) {
    // Detaches from an earlier art that is still loading. Otherwise its completion would run
    // _cursorArtLoaded and take the new art out of _cursorArt before that one had loaded.
    cancelPendingGhost();
    // Type and mode are kept as pointers, so both must outlive the placement, not just this call.
    _currentType = &type;
    _currentFrame = frame;
    _modeToSet = &mode;

    _cursorArt = gpurenderer::ArtDirectory::instance().getArtAsset(type.uid);
    // Art registered under the type's uid comes first; failing that, the art is looked up or
    // registered under the inWorldArt id.
    if (!_cursorArt)
        _cursorArt = engine::findOrRegisterArt(
            {.id = type.inWorldArt,
             .address = type.artUrl() + "," + type.inWorldArt,
             .useCompressedAtlases = shell::Properties::instance().useCompressedAtlases});

    if (_cursorArt->isLoaded())
        _cursorArtLoaded();
    else
        _cursorArt->events().once(Event::COMPLETE, this, &BuildableManager::_cursorArtLoaded);
}

void BuildableManager::cancelPendingGhost() {
    // The member is emptied first, so a second call finds null and does nothing.
    if (const auto art = std::exchange(_cursorArt, nullptr))
        art->events().removeEventListeners(this);
}

void BuildableManager::_cursorArtLoaded() {
    // Emptying the member marks the wait as over, while the local pointer keeps the art alive
    // until the ghost has its id and address.
    const auto art = std::exchange(_cursorArt, nullptr);
    const int side = _currentType->footPrintX();
    const Point centre = game::MobileBuildModeManager::placementSpot(side);
    const auto ghost = create<engine::GameObject>(
        engine::GameObject::Setup{.objectId = engine::CursorObjectControl::GHOST_ID,
                                  .x = centre.x,
                                  .y = centre.y,
                                  .assetName = art->artAssetId(),
                                  .assetURL = art->artAssetURL()});
    ghost->isPlacement = true;
    ghost->setEnableAnimation(false);
    ghost->setState(_currentFrame);

    auto& tags = TagGenerator::instance();
    tags.sendTag("TEMP_CURSORDECAL", {"placeHolder", side, side, 1, 0, 0, 0});
    FrontController::instance().setPlayMode(*_modeToSet);

    // During a move the ghost starts out on the tile of the hidden original, with its image
    // offsets and rotation. When the id finds no buildable, it stays on the placement spot chosen
    // above.
    if (const auto* moved = BuildableObject::find(game::MobileBuildModeManager::instance().objectId())) {
        ghost->moveTo(moved->x(), moved->y());
        ghost->setImageOffsets(moved->imageOffsetX(), moved->imageOffsetY());
        Command::instance().sPlace().cursorObjControl().setRotation(moved->isRotated());
    } else {
        // The offset grows by half a tile height per extra tile of the side: 0 for side 1, half a
        // tile height for 2, a whole one for 3. Writing 1.0 makes this a floating-point sum, so
        // halves survive.
        ghost->setImageOffsets(0, (side - 1.0) * gpurenderer::CoordinateConvertor::TILE_HEIGHT / 2);
    }
    Command::layout().interactionGuide().pendingCursorGob = ghost;
    // The parity of the side picks the state: 2 gives MODE_MOVING_EVEN, 3 gives MODE_MOVING_ODD.
    // This comes after setPlayMode because a mode such as EDIT makes PlayModeManager set an
    // interaction state too.
    tags.sendTag("TEMP_INTERACTIONSTATE", {side % 2 == 0 ? "MODE_MOVING_EVEN" : "MODE_MOVING_ODD"});
    // What is picked up may lie where the placement strip comes in.
    _sightTimer.reset();
}

void BuildableManager::revealGhost() {
    game::MobileBuildModeManager::keepGhostInSight();
}

bool BuildableManager::startMoving(BuildableObject& buildable) {
    // A buildable in action can be picked up only where the content has context menus. Both
    // refusals come before anything has changed, so a false answer leaves nothing to undo.
    const bool isBusy = buildable.state == BuildableStateMachine::MINOR_STATE_IN_ACTION;
    if (!BuildableService::mayRearrange(buildable.buildableUID()) || (isBusy && !hasContextMenus()))
        return false;

    startPlacingItem(buildable.getBuildableType(), artFrameOf(buildable), PlayMode::EDIT);
    // The original is hidden, not removed: _cursorArtLoaded may still need its position, and
    // cancelMoving shows it again.
    buildable.setIsVisible(false);
    buildable.removeIndicator();
    return true;
}

// Reverses startMoving. The position needs no restoring, because only the ghost has been moved;
// doState runs the buildable's current state again.
void BuildableManager::cancelMoving(BuildableObject& buildable) {
    cancelPendingGhost();
    buildable.setIsVisible(true);
    buildable.getBuildableStateMachine().doState();
    if (hasContextMenus())
        FrontController::instance().setPlayMode(PlayMode::EDIT);
}

// Needs _currentType, so it must run before that is cleared. A biType "house" with uid "house_a"
// logs "bldg_house" and "house_a_placed".
void BuildableManager::logPlacement(const std::string& source) const {
    analytics().logGameAction("bldg_" + _currentType->biType, _currentType->uid + "_placed", source);
}

void BuildableManager::placeNewBuildablePurchase(const std::string& placeId, double x, double y) {
    // There is no type before the first startPlacingItem, nor after placeBuildableFromStorage has
    // used one up.
    if (!_currentType)
        return;
    // When something is missing from the cost list, the player is told, the cancel command takes
    // over, and neither the log nor the server sees a purchase.
    if (const auto missing = model::InventoryChecker::instance().checkHasInventoryList(_currentType->cost)) {
        hud::HUD::instance().notEnough(*missing);
        return game::ContextCommand_CancelMove::instance().handleCommand();
    }
    shell::GeneralPurchaseCommand::purchaseLog(*_currentType);
    logPlacement("market");
    service().placeNewBuildableFromMarket(placeId, _currentType->uid, x, y);
}

void BuildableManager::placeNewBuildableStorage(const std::string& placeId, double x, double y) {
    if (!_currentType)
        return;
    logPlacement("market");
    service().placeNewBuildableFromStorage(placeId, _currentType->uid, x, y);
}

/// The one that looks like the ghost, else the last.
BuildableObject* BuildableManager::findStored() const {
    // Each match replaces the one before, and the search stops at the first whose frame equals the
    // ghost's. With stored frames 1, 3 and 2, a ghost of frame 3 gets the second, and one of frame
    // 5 gets the last.
    BuildableObject* found = nullptr;
    for (const auto& buildable : placedBuildables()) {
        // Types are compared by address, so an equal copy of a type would not match.
        if (!buildable->isStored() || buildable->isRetired() ||
            &buildable->getBuildableType() != _currentType)
            continue;
        found = buildable.get();
        if (artFrameOf(*found) == _currentFrame)
            break;
    }
    return found;
}

void BuildableManager::placeBuildableFromStorage(const std::string& placeId, double x, double y) {
    auto* buildable = findStored();
    if (!buildable)
        return placeNewBuildableStorage(placeId, x, y);

    const auto& objectId = buildable->objectId();
    buildable->moveTo(x, y);
    // Position and stored flag are set before doState, so that the state runs on the new values.
    buildable->setIsStored(false);
    buildable->getBuildableStateMachine().doState();
    // The answer is kept because the server must hear of the turn too, but only after the
    // placement itself has been sent.
    const bool turned = BuildableService::mayRearrange(_currentType->uid) && takeGhostRotation(*buildable);
    emitPlacementParticles(objectId);
    PlayModeManager::instance().setPlayMode();

    logPlacement("inventory");
    service().placeExistingBuildableFromStorage(placeId, objectId, x, y);
    if (turned)
        service().rotateBuildable(placeId, objectId);

    // Cleared only now, since the log above reads it. A repeated confirmation then matches no
    // stored buildable, falls through to placeNewBuildableStorage and ends at its null check.
    _currentType = nullptr;
    _currentFrame = 1;
    _changeTimer.reset();
}

void BuildableManager::placeBuildableAfterMove(const std::string& placeId, const std::string& objectId,
                                               double x, double y) {
    auto* buildable = BuildableService::require(objectId);
    if (!buildable)
        return;

    buildable->moveTo(x, y);
    buildable->setIsVisible(true);
    buildable->getBuildableStateMachine().doState();
    takeGhostRotation(*buildable);
    emitPlacementParticles(objectId);
    // Moving stays in EDIT, whereas placing from storage goes back to a playing mode.
    FrontController::instance().setPlayMode(PlayMode::EDIT);
    service().placeBuildableAfterMove(placeId, objectId, x, y);
}

void BuildableManager::emitPlacementParticles(const std::string& objectId) {
    TagGenerator::instance().addEmitters(
        objectId, constantOr("PARTICLE_BUILDABLE_PLACE_UID", PARTICLE_BUILDABLE_PLACE_UID), "place", true,
        false);
}

void BuildableManager::storeBuildable(const std::string& placeId, const std::string& objectId) {
    auto* buildable = BuildableService::require(objectId);
    // Stops a repeated request from reaching the server and from restarting the change timer.
    if (!buildable || buildable->isStored() || buildable->isRetired())
        return;

    buildable->setIsStored(true);
    service().storeBuildable(placeId, objectId);
    // Each reset starts the wait again: changes at 0 and 60 ms lead to one "change" event at about
    // 160 ms.
    _changeTimer.reset();
}

void BuildableManager::sellBuildable(const std::string& placeId, const std::string& objectId) {
    auto* buildable = BuildableService::require(objectId);
    // Only retired buildables are refused here, so one that lies in storage can be sold.
    if (!buildable || buildable->isRetired())
        return;

    service().sellBuildable(placeId, objectId);
    TagGenerator::instance().sendGoneCommand(*buildable);

    const auto& type = buildable->getBuildableType();
    analytics().logInAppCurrencyAction("world_" + placeId, "sellBldg", type.uid, type.sellPrice, false);
    analytics().logGameAction("bldg" + type.biType, type.uid + "_sold");
    _changeTimer.reset();
}

void BuildableManager::rotateBuildable(const std::string& objectId) {
    if (auto* buildable = BuildableService::require(objectId)) {
        buildable->flip();
        service().rotateBuildable(currentPlaceId(), objectId);
    }
}

void BuildableManager::panToBuildable(std::string_view uid, Millis duration, Callback<> onFinished,
                                      bool waitForAdditions) {
    if (const auto* buildable = getBuildableByUID(uid))
        return panTo(*buildable, duration, std::move(onFinished));
    if (!onFinished || !waitForAdditions)
        return onFinished();

    // The uid is copied because the caller's view may be gone by the time the object arrives. A
    // request that was still waiting is overwritten, and its callback does not run.
    _pendingPan = {std::string(uid), duration, std::move(onFinished)};
    World::instance().events().addEventListener(ObjectEvent::ADD_OBJECT, this,
                                                &BuildableManager::onObjectAdded);
}

void BuildableManager::onObjectAdded(ObjectEvent& event) {
    const auto* buildable = BuildableObject::find(event.oid);
    // A stored match does not end the wait. The listener is attached only while _pendingPan holds
    // a request, which is what makes the dereference valid.
    if (!buildable || buildable->isStored() || buildable->buildableUID() != _pendingPan->uid)
        return;

    // Listener and request are both cleared before the pan starts, so a callback that queues a new
    // request does not have it wiped here.
    World::instance().events().removeEventListeners(this);
    const auto request = *std::exchange(_pendingPan, std::nullopt);
    panTo(*buildable, request.duration, request.onFinished);
}

void BuildableManager::panTo(const BuildableObject& buildable, Millis duration, Callback<> onFinished) {
    if (auto* guide = tutorial())
        guide->lockControls();
    // Stored before the camera starts, so that onPanFinished finds it however soon the move ends.
    _onPanFinished = std::move(onFinished);
    World::instance().camera().moveLerp(buildable.x(), buildable.y(), toInt(duration.count()),
                                        {this, &BuildableManager::onPanFinished});
}

void BuildableManager::onPanFinished() {
    if (auto* guide = tutorial())
        guide->unlockControls();
    // The callback is taken out of the member before it runs, so it can start another pan without
    // losing the new callback.
    std::exchange(_onPanFinished, nullptr)();
}

void BuildableManager::scheduleNotifications() const {
    auto* notifications = nativebridge::NativeBridge::instance().getNotificationsManager();
    if (!notifications)
        return;

    const auto& text = Model::instance().stringList().getString("NOTIFICATION_CRAFTING_COMPLETE_DESC");
    for (const auto& buildable : placedBuildables()) {
        // Stored buildables get no notification, even if a craft counts as active on them.
        if (buildable->isStored() ||
            !game::CraftingModule::instance().doesBuildableHaveCraftingActive(*buildable))
            continue;
        // The device shows plain text, not the entities of the game's own text fields.
        const auto name = buildable->getBuildableType().label->toNonHTMLString();
        // The delay is the time left in whole seconds: an end at 1000 seen at 909.6 leaves 90.4,
        // so 90. Only the first "[noun]" is replaced, so "[noun] is done" becomes "Bakery is
        // done".
        notifications->pushLocalNotification(roundHalfUp(buildable->endActionStateTime - modelSeconds()),
                                             replaceFirst(text.toNonHTMLString(), "[noun]", name), {}, true);
    }
}

} // namespace mirel::iso
