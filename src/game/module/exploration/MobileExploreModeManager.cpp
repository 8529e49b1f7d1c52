/*
 * Switches the world in and out of explore mode and forwards exploring requests to
 * ExplorationManager. Entering turns on the explore grid, toggles the HUD, dims the world's
 * objects and hides the iso overlays; leaving reverses these steps in the same order. The active
 * flag is the one piece of state held here, and it keeps entering and leaving in balance.
 */
#include "game/module/exploration/MobileExploreModeManager.h"

#include "engine/display/LayerManager.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/RevealMask.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/DecalObject.h"
#include "iso/world/ExploreGrid.h"
#include "iso/world/ShadowMapHandler.h"

namespace mirel::game {

namespace {

bool isNeverDimmed(std::string_view type) {
    return type == AvatarObject::OBJ_TYPE || type == iso::DecalObject::OBJ_TYPE;
}

} // namespace

bool MobileExploreModeManager::activateExplorationMode() {
    // Sets the flag and reads its old value in one step. A repeated call stops here, before the
    // HUD toggle could flip back, and so does a call made from within the steps below.
    if (std::exchange(_exploreModeActive, true))
        return true;
    iso::ExploreGrid::instance().activateExploreGrid();
    hud::HUD::instance().toggleExploreMode();
    disableWorldObjects();
    engine::LayerManager::ISO_OVERLAYS().setVisible(false);
    return true;
}

void MobileExploreModeManager::deactivateExplorationMode() {
    if (!std::exchange(_exploreModeActive, false))
        return;
    iso::ExploreGrid::instance().deactivateExploreGrid();
    hud::HUD::instance().toggleExploreMode();
    enableWorldObjects();
    engine::LayerManager::ISO_OVERLAYS().setVisible(true);
}

void MobileExploreModeManager::disableWorldObjects() {
    // The guided experience is asked for only once isGuiding has said yes. After its user has
    // explored, buildables are left undimmed too.
    const bool keepsBuildables = hud::HUD::isGuiding() && hud::HUD::instance().guided()->userExplored();
    for (const auto& object : gpurenderer::World::instance().getAllObjects()) {
        const std::string_view type = object->objType();
        if (!isNeverDimmed(type) && type != iso::ShadowMapObject::OBJ_TYPE &&
            !(keepsBuildables && type == iso::BuildableObject::OBJ_TYPE))
            object->setAlpha(EXPLORE_MODE_ALPHA);
    }
}

void MobileExploreModeManager::enableWorldObjects() {
    // No earlier opacity is remembered: the objects go to 1, whatever they had before the mode.
    for (const auto& object : gpurenderer::World::instance().getAllObjects())
        if (!isNeverDimmed(object->objType()))
            object->setAlpha(1);
}

bool MobileExploreModeManager::allowClick(int x, int y) const {
    const auto mask = RevealMask::current();
    if (!mask || x < 0 || x > mask->width() || y < 0 || y > mask->height())
        return false;
    // One passing tile is enough for the whole cell. The lambda captures nothing, since
    // anyTileOfCell takes a plain function pointer.
    return anyTileOfCell(
        x, y, [](int column, int row) { return iso::ExploreGrid::instance().isDebugGrid(column, row); });
}

void MobileExploreModeManager::handleExplorationClick(int x, int y) {
    ExplorationManager::instance().doPathDiscovery(x, y);
}

Point MobileExploreModeManager::getExplorePoint(int x, int y) const {
    return ExplorationManager::instance().getExplorePoint(x, y);
}

void MobileExploreModeManager::setQuestExploration(std::string uid) {
    ExplorationManager::instance().questExploration = std::move(uid);
}

void MobileExploreModeManager::setQuestExplorationProgress(int clicks) {
    ExplorationManager::instance().questExplorationProgress = clicks;
}

void MobileExploreModeManager::setQuestDiscoveriesFound(Strings uids) {
    ExplorationManager::instance().questDiscoveriesFound = std::move(uids);
}

void MobileExploreModeManager::mergeExploreMap() {
    ExplorationManager::instance().mergeExploredTilesToMap();
}

} // namespace mirel::game
