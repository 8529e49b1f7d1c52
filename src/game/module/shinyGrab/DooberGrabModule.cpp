/*
 * Connects the pickup event of the reward drops to the game and decides whether each pickup
 * counts. The module registers the level table and places the bar, while the manager owns the view
 * and the controller. The manager checks the switch and loads the levels at the first pickup that
 * needs them, and then hands pickups on to the controller.
 */
#include "game/module/shinyGrab/DooberGrabModule.h"

#include "foundation/Log.h"
#include "game/module/shinyGrab/DooberGrabView.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/widgets/Doober.h"
#include "model/Model.h"
#include "model/player/WorldModel.h"
#include "platform/display/Stage.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using model::Model;

namespace {

/// From the middle of the screen.
constexpr int BAR_OFFSET_X = 156;

// The case doesn't matter, so "TRUE" switches on, but "1" or "yes" does not.
bool isSwitchedOn(std::string_view constant) {
    return equalsIgnoreCase(hud::constantText(constant), "true");
}

} // namespace

void DooberGrabModule::setup() {
    hud::Doober::eventDispatcher().addEventListener(hud::Doober::EVT_ATTAIN_DOOBER, this,
                                                    [] { DooberGrabManager::instance().attainDoober(); });
    ui::UIRegistry::instance().layoutNotifier().registerUI(this);
    Model::instance().setCastingRule("SHINY_GRAB", _shinyGrabCodec);
    Model::instance().addEventListener(Model::CLEAR_DATA, this, [this] { _shinyGrabCodec.clearData(); });
}

void DooberGrabModule::reposition(int width, int) {
    // A screen 1000 wide puts the bar at x = 656, just under the top bar.
    DooberGrabManager::instance().getView().setPosition(width / 2 + BAR_OFFSET_X, hud::HUD::TOP_BAR_HEIGHT);
}

void DooberGrabModule::addRegisteredChildrenToContainer(const display::DisplayObjectContainer* parent) {
    if (parent && parent->stage())
        parent->stage()->addChild(DooberGrabManager::instance().getView());
}

// The controller keeps a reference to the view, so _view must stay declared before _controller in
// the class.
DooberGrabManager::DooberGrabManager() : _view(create<DooberGrabView>()), _controller(*_view) {}

void DooberGrabManager::attainDoober() {
    const auto& world = Model::instance().worldModel();
    if (world.isVisiting())
        return Log::info("DooberGrabManager::attainDoober - shiny mini-game disabled on visiting friend");
    if (world.hasReturnedFromVisit()) {
        Log::info("DooberGrabManager::attainDoober - resetting, player has returned home");
        // With both flags down, the switch, the levels and the text setting are read afresh for
        // this very pickup.
        _gameActive = _levelsReady = false;
    }
    // Each check runs until it succeeds once and is then skipped. While the switch is off or the
    // table is empty, every pickup at home tries again; once both have succeeded, a changed
    // constant goes unnoticed until the flags fall.
    if ((_gameActive || activate()) && (_levelsReady || loadLevels()))
        _controller.attainDoober();
}

bool DooberGrabManager::activate() {
    _gameActive = isSwitchedOn("ENABLE_SHINY_GRAB_MINIGAME");
    if (_gameActive)
        Log::info("DooberGrabManager::attainDoober - shiny mini-game is active");
    return _gameActive;
}

bool DooberGrabManager::loadLevels() {
    _controller.levels = DooberGrabModule::instance().shinyGrabCodec().getItems();
    if (_controller.levels.empty()) {
        Log::error("DooberGrabManager::attainDoober - levels is null or empty");
        return false;
    }
    // The controller counts positions in this list, not the index values: levels with index 10 and
    // 20 are played as 0 and 1. Levels with equal indexes keep the order in which the table gave
    // them.
    std::ranges::stable_sort(_controller.levels, {}, &DooberGrabLevel::index);
    _view->displayTextProgress = isSwitchedOn("SHOW_SHINY_GRAB_PROGRESS_TEXT");
    _levelsReady = true;
    return true;
}

void DooberGrabManager::sendWinToServer(const std::string& levelUid) {
    shell::FrontController::instance().send("shinyGrabWin " + levelUid);
}

} // namespace mirel::game
