// TODO: delete each of these once its own folder defines it. They are weak, so the real one wins meanwhile.

#include "game/module/contextMenu/ContextCommands.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/exploration/ExplorationAvatarHelper.h"
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/throwaway/ThrowawayInteractionsModule.h"

namespace mirel::game {

// A weak body gives way at link time to an ordinary definition of the same function, without a
// duplicate symbol error. Until then it satisfies the linker, and the call does nothing.
[[gnu::weak]] void FlyTextModule::setup() {}
[[gnu::weak]] void FlyTextModule::spawnGenericFlyTextFromLocation(const std::string&, double, double) {}
// The empty braces make a bool of false, so the answer is false for every name.
[[gnu::weak]] bool ThrowawayInteractionsCodec::avatarClicked(std::string_view) {
    return {};
}
[[gnu::weak]] void FlyTextModule::spawnImportantFlyTextFromLocation(const std::string&, double, double) {}
[[gnu::weak]] void FlyTextModule::spawnNotEnoughFlyTextFromLocation(std::string_view, double, double) {}
[[gnu::weak]] void FlyTextModule::spawnLabelFlyTextFromLocation(std::string_view, double, double) {}
[[gnu::weak]] void ContextCommand_Move::handleCommand(const ContextMenuItemType*) {}
[[gnu::weak]] void ContextCommand_Move::unlock() {}
// While this body is the one linked, the call that placeNewBuildablePurchase makes when the cost
// is not covered has no effect: the ghost and the play mode stay as they are.
[[gnu::weak]] void ContextCommand_CancelMove::handleCommand(const ContextMenuItemType*) {}
[[gnu::weak]] void ContextMenuModule::setSelectedBuildable(iso::BuildableObject*) {}
[[gnu::weak]] void ContextMenuModule::changeMenuSet(const ContextMenuSetType&, const Buildable*) {}
[[gnu::weak]] void MobileBuildModeManager::userClickedBuildable(iso::BuildableObject&) {}
[[gnu::weak]] void MobileExploreModeManager::setQuestExploration(std::string) {}
[[gnu::weak]] void MobileExploreModeManager::setQuestExplorationProgress(int) {}
[[gnu::weak]] void MobileExploreModeManager::setQuestDiscoveriesFound(Strings) {}
[[gnu::weak]] void MobileExploreModeManager::handleExplorationClick(int, int) {}
// Refuses every click, whereas isValidExplorationPoint below accepts every point; a caller that
// asks both is still refused.
[[gnu::weak]] bool MobileExploreModeManager::allowClick(int, int) const {
    return false;
}
// Hands the point back unchanged: 3 and 7 give (3, 7).
[[gnu::weak]] Point MobileExploreModeManager::getExplorePoint(int x, int y) const {
    return Point(x, y);
}
[[gnu::weak]] bool ExplorationManager::isValidExplorationPoint(int, int) const {
    return true;
}
// An empty optional, which is different from a path without steps: the caller must test it before
// reading a path.
[[gnu::weak]] std::optional<iso::Path> ExplorationAvatarHelper::checkGridTilePoint(int, int, int, int) const {
    return {};
}
// The avatar is left untouched and stays where it is.
[[gnu::weak]] void ExplorationAvatarHelper::sendAvatarToExplore(AvatarObject&, int, int) {}

} // namespace mirel::game
