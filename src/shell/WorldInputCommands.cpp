#include "shell/WorldInputCommands.h"

#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/place/SPlace.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/exploration/ExplorationAvatarHelper.h"
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/interaction/InteractionGuide.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/Tutorial.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/DecalObject.h"
#include "iso/world/SceneryObject.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/player/PlaceModel.h"

namespace mirel::shell {

using game::AvatarManager;
using game::AvatarObject;
using game::ExplorationManager;
using game::MobileBuildModeManager;
using game::MobileExploreModeManager;

namespace {

bool worldTakesTaps() {
    return engine::Command::layout().interactionGuide().takesTaps() &&
           !model::Model::instance().placeModel().isTravelling &&
           !MobileBuildModeManager::instance().isBuildActive();
}

Point tileIn(const Strings& words, std::size_t first) {
    return {toNumber(pieceAt(words, first)), toNumber(pieceAt(words, first + 1))};
}

void showHint(std::string_view scalarUid, Point tile) {
    const Point at = gpurenderer::CoordinateConvertor::convertFromTileToScreen(tile);
    game::FlyTextModule::instance().spawnNotEnoughFlyTextFromLocation(scalarUid, at.x, at.y);
}

/// Calls off the work of the player's avatar, and answers it; null when it cannot be sent anywhere.
AvatarObject* freeUserAvatar() {
    auto& avatars = AvatarManager::instance();
    auto* avatar = avatars.getUserAvatar();
    avatars.clearQueue(avatar);
    return avatar && avatars.isAvatarFree(*avatar) ? avatar : nullptr;
}

void walkTo(Point tile) {
    // A walk calls off the avatar's work, on which the lesson may wait: while it guides, the avatar walks
    // only when it has none.
    auto& avatars = AvatarManager::instance();
    if (const auto* busy = avatars.getUserAvatar();
        busy && hud::HUD::isGuiding() && (avatars.getQueueLength(*busy) > 0 || !avatars.isAvatarFree(*busy)))
        return showHint("avatarBusy", tile);
    auto* avatar = freeUserAvatar();
    if (!avatar)
        return;
    const auto standStill = [](AvatarObject& arrived) { arrived.playAnimation(AvatarObject::ANIM_IDLE); };
    if (!AvatarManager::instance().moveAvatarToPoint(*avatar, tile.x, tile.y, {avatar, standStill}))
        showHint("noPathFound", tile);
}

void exploreOnArrival(AvatarObject& avatar) {
    auto& exploration = ExplorationManager::instance();
    const Point tile = exploration.getPendingExplorePoint();
    MobileExploreModeManager::instance().handleExplorationClick(toInt(tile.x), toInt(tile.y));

    const auto* action = model::Model::instance().actionCodec().find("EXPLORE");
    avatar.playAnimation(action ? action->animation : AvatarObject::ANIM_IDLE);
    avatar.setAvatarState(AvatarObject::STATE_FREE);
    exploration.clearPendingExplorePoint();
}

void explore(int x, int y) {
    auto* guide = iso::tutorial();
    if ((guide && !guide->userExplored()) || !ExplorationManager::instance().isValidExplorationPoint(x, y))
        return;
    // The avatar is out exploring already: a second patch waits for the player's next tap.
    auto* avatar = freeUserAvatar();
    if (!avatar)
        return showHint("avatarBusy", Point(x, y));

    auto& helper = game::ExplorationAvatarHelper::instance();
    auto path = helper.checkGridTilePoint(x, y, toInt(avatar->x()), toInt(avatar->y()));
    if (!path)
        return showHint("noPathFound", Point(x, y));
    // A walk that a change of place cut short has left its point behind.
    ExplorationManager::instance().clearPendingExplorePoint();
    AvatarManager::instance().moveAvatarAlongPath(*avatar, std::move(*path), {avatar, exploreOnArrival});
    helper.sendAvatarToExplore(*avatar, x, y);
}

/// Answers whether the tile lies in a cell that can be explored. Outside explore mode the player is told how.
bool tapUnexplored(Point tile) {
    const auto& mode = MobileExploreModeManager::instance();
    if (!mode.allowClick(toInt(tile.x), toInt(tile.y)))
        return false;
    if (mode.isActive())
        explore(toInt(tile.x), toInt(tile.y));
    else
        showHint("exploreHintText", tile);
    return true;
}

void tapGround(Point tile) {
    if (MobileBuildModeManager::instance().isEditActive())
        return;
    game::ContextMenuModule::instance().showDefaultMenu();
    if (!tapUnexplored(tile))
        walkTo(tile);
}

/// Scenery is tall, so the tile under the finger lies some way behind the edge of the revealed ground.
void tapScenery(Point tile) {
    if (!MobileBuildModeManager::instance().isEditActive() && !tapUnexplored(tile))
        tapUnexplored(MobileExploreModeManager::instance().getExplorePoint(toInt(tile.x), toInt(tile.y)));
}

} // namespace

void UseCommand::exec(const std::string& command) {
    const auto words = split(command, " ");
    auto* object = engine::Command::instance().sPlace().getGOBByID(pieceAt(words, 1));
    if (!object || !worldTakesTaps())
        return;

    const Point tile = tileIn(words, 2);
    if (auto* buildable = dynamic_cast<iso::BuildableObject*>(object)) {
        if (MobileExploreModeManager::instance().isActive())
            tapUnexplored(tile);
        else
            buildable->useBuildable();
    } else if (auto* avatar = dynamic_cast<AvatarObject*>(object)) {
        avatar->clicked();
    } else if (object->isVisible() && dynamic_cast<iso::DecalObject*>(object)) {
        tapGround(tile);
    } else if (object->isVisible() && dynamic_cast<iso::SceneryObject*>(object)) {
        tapScenery(tile);
    }
}

void ClickTerrainCommand::exec(const std::string& command) {
    if (gpurenderer::World::instance().getMap() && worldTakesTaps())
        tapGround(tileIn(split(command, " "), 1));
}

} // namespace mirel::shell
