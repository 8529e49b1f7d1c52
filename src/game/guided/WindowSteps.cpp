/*
 * Guides the player through buying and placing a building, and through crafting at a station.
 * Neither lesson runs in one go: doCurrentStep() sets the scene, notices from the market, the
 * crafting window, the play mode and the menu then push it on, and stop() takes everything down. A
 * kept `_questStep` tells a guiding step from an idle one. Crafting shares its step with
 * ClickBuildableStep by registering one or the other as the step's control.
 */
#include "game/guided/WindowSteps.h"

#include "foundation/Log.h"
#include "game/guided/GuidedExperienceControl.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/guided/GuidedSpotlightHelper.h"
#include "game/guided/WorldSteps.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/crafting/CraftingModule.h"
#include "game/module/crafting/view/CraftingPopUp.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableObject.h"
#include "loading/CmsOptions.h"
#include "model/Model.h"
#include "model/player/PlayerQuests.h"
#include "platform/display/Display.h"
#include "services/InGameBITracking.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

namespace mirel::guided {

using namespace display;
using iso::BuildableStateMachine;

namespace {

constexpr std::string_view TALVORN = "talvorn";

/// The hint moves to the top in that game, and wherever it would cover the menu.
HintControl::Spot marketHintSpot(HintControl::Spot atTop) {
    const bool hasBottomBar = hud::HUD::instance().sprite()->find("bottomBar_mc") != nullptr;
    // Without a bottom bar the caller's `atTop` is used: top left while the market button is
    // sought, top right once a building is chosen.
    return hasBottomBar && model::Model::instance().cmsOptions().codeName != TALVORN
               ? HintControl::_HINT_BOTTOM_LEFT
               : atTop;
}

/// In the bottom bar of a HUD that has one, or else in the menu.
MovieClip* findMarketButton() {
    const MovieClip& skin = *hud::HUD::instance().sprite();
    for (const char* path : {"bottomBar_mc.homeButtons_mc.modalWindowButtons_mc.MARKET",
                             "bottomBar_mc.modalWindowButtons_mc.MARKET"})
        if (MovieClip* button = skin.findClip(path))
            return button;
    // A closed menu yields null; MenuPointer then asks it to open and searches again on the next
    // frame.
    const auto& menu = game::ContextMenuModule::instance();
    return menu.defaultMenuOpen() ? menu.getDefaultMenuItemByCommand("MARKET") : nullptr;
}

// Switches mouse input on for interactive objects that overlap the button, starting with the
// siblings drawn after it. All bounds are measured in the space of the button's parent, so that
// boxes from different levels can be compared. The button must have a parent, since `space` is
// used unchecked.
void letOverlappingTakeTaps(DisplayObject& button) {
    const DisplayObjectContainer* space = button.parent();
    const Rectangle bounds = button.getBounds(space);
    const auto enableChildren = [&](const DisplayObjectContainer& parent, int first) {
        for (int index = first; index < parent.numChildren(); ++index)
            if (DisplayObject& child = *parent.getChildAt(index);
                child.isInteractive() && child.getBounds(space).intersects(bounds))
                child.setMouseEnabled(true);
    };
    enableChildren(*space, space->getChildIndex(button) + 1);
    for (const auto* level = space; level->parent() && level->parent()->parent();) {
        level = level->parent()->parent();
        enableChildren(*level, 0);
    }
}

} // namespace

void PlaceBuildableFromMarketStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    begin(step, "PlaceBuildableFromMarketStep::currentStep");
    hud::HUD::instance().closeWindow();
    Log::info("PlaceBuildableFromMarketStep::doCurrentStep():modal.enable");
    overlay().modal().enable();
    overlay().hints().removeHint();
    overlay().hints().placeHintEnum(marketHintSpot(HintControl::_HINT_TOP_LEFT));
    _pointToMarketItemUID = step.key;

    game::ContextMenuModule::instance().showDefaultMenu(true);
    _button.pointAt(MenuPointer::Finder::unowned(findMarketButton),
                    {this, [] { overlay().hints().removeHint(); }});
    // pointAt() searches once before it returns, so the button may be known already; it is null
    // when that first search found nothing.
    if (_button.button() && shell::FrontController::instance().gameCode() == TALVORN) {
        letOverlappingTakeTaps(*_button.button());
        overlay().lockControls();
        overlay().enableMouseEvents();
    }
}

// Turns the lesson from the market to the placing: what pointed at the market goes, the shade is
// taken off, and the second hint shows.
void PlaceBuildableFromMarketStep::userPurchase(const std::string& uid) {
    if (!_questStep || !model::player().quests().findGuidedQuest())
        return;
    // The market may have come up by another way than its lifted button, such as a window held back while the
    // village was being arranged. Pointing at the button on would put the menu back in place of the one that
    // places the building, and lift the market's button out of it.
    _button.cancel();
    overlay().restoreStolenUI();
    overlay().hidePointer();
    overlay().lockControls();
    Log::info("PlaceBuildableFromMarketStep::userPurchase(uid:String=):modal.disable");
    overlay().modal().disable();
    overlay().hints().placeHintEnum(marketHintSpot(HintControl::_HINT_TOP_RIGHT));
    services::InGameBITracking::trackGameAction("tutorial", "iso_guided_purchase_market",
                                                shell::FrontController::instance().scalarStorage(), uid);
    showHint(1);
    shell::FrontController::instance().addPlayModeListener(this,
                                                           &PlaceBuildableFromMarketStep::onPlayModeChanged);
    // The arrow waits for the menu's animation to finish, because pointAtConfirmButton() reads
    // where the button stands at that moment.
    game::ContextMenuModule::instance().addMenuAnimFinishCallback(
        {this, &PlaceBuildableFromMarketStep::pointAtConfirmButton});
}

// Entering PLACE_NEW calls off a pending restart. Any other mode hides the arrow and gives the
// step 1000 ms to end: if the building was placed and stop() comes after 400 ms, the timer is
// stopped and nothing restarts; if nothing was placed, startOver() guides the step anew.
void PlaceBuildableFromMarketStep::onPlayModeChanged() {
    if (shell::FrontController::instance().getPlayMode() == iso::PlayMode::PLACE_NEW)
        return _startOver.stop();
    ui::UIRegistry::instance().layoutNotifier().unregisterUI(this);
    overlay().hidePointer();
    _startOver.reset();
}

void PlaceBuildableFromMarketStep::startOver() {
    overlay().handleGuideStep();
}

/// The button is not lifted: there is no shade, and its menu comes and goes as the building is dragged.
void PlaceBuildableFromMarketStep::pointAtConfirmButton() {
    auto& menu = game::ContextMenuModule::instance();
    const MovieClip* button = menu.getLastMenuItem();
    // The menu's callback can come after the step or the placing has ended, when there is nothing
    // left to point at.
    if (!button || !_questStep ||
        shell::FrontController::instance().getPlayMode() != iso::PlayMode::PLACE_NEW)
        return;
    menu.enableMenu(true);
    // A button at x 200, y 600 that measures 80 by 40 puts the tip at (240, 610).
    const Rectangle bounds = button->getBounds(nullptr);
    // Into the button's face, not its top edge, so that what the tip touches takes the tap.
    overlay().movePointerToShade({bounds.x + bounds.width / 2, bounds.y + bounds.height / 4});
    // Registered after the menu, so told of a new size once the menu has moved its buttons.
    ui::UIRegistry::instance().layoutNotifier().registerUI(this);
}

void PlaceBuildableFromMarketStep::reposition(int, int) {
    if (overlay().showsPointer())
        pointAtConfirmButton();
}

// Clears up after both halves of the lesson, whichever was reached. Taking `_questStep` out first
// makes a second call return at once, while the local copy still gives the log its type.
void PlaceBuildableFromMarketStep::stop() {
    const game::QuestStep* step = std::exchange(_questStep, nullptr);
    if (!step)
        return;
    Log::info("PlaceBuildableFromMarketStep::stop " + step->type);
    _pointToMarketItemUID.clear();
    pointToTab_btn = nullptr;
    _startOver.stop();
    shell::FrontController::instance().removePlayModeListener(this);
    ui::UIRegistry::instance().layoutNotifier().unregisterUI(this);
    _button.cancel();
    overlay().restoreStolenUI();
    overlay().hidePointer();
    Log::info("PlaceBuildableFromMarketStep::stop():modal.disable");
    overlay().modal().disable();
    overlay().hints().removeHint();
}

// Chooses by the station's state: at work, it waits with the controls locked; ready, it points at
// what is to be collected; otherwise it prepares the recipe. A key "oven:bread" gives station
// "oven" and recipe "bread"; with "oven" alone the recipe is empty, and userOpenedWindow() ignores
// the window.
void CraftItemStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    const Strings key = split(step.key, ":");
    // Set ahead of begin(), because userReadyToCollect() and handStepTo() read it in the branches
    // below.
    _questStep = &step;
    _stationUid = key.empty() ? "" : key[0];
    overlay().hints().removeHint();

    const iso::BuildableObject* selected = game::ContextMenuModule::instance().selectedBuildable();
    const iso::BuildableObject* station = GuidedSpotlightHelper::findBuildable(_stationUid);
    if (station && station->state == BuildableStateMachine::MINOR_STATE_IN_ACTION) {
        overlay().lockControls();
        return overlay().modal().disable();
    }
    if (station && station->state == BuildableStateMachine::MINOR_STATE_COLLECT)
        return userReadyToCollect(_stationUid);
    // The tap on the station is ClickBuildableStep's part. This object still goes on to keep the
    // step and the recipe, which userOpenedWindow() needs when the station's window comes up.
    if (!selected || selected->buildableUID() != _stationUid) {
        handStepTo(ClickBuildableStep::instance());
        overlay().handleGuideStep();
    }

    begin(step, "CraftItemStep::currentStep");
    recipeUID = key.size() > 1 ? key[1] : "";
    if (!recipeUID.empty())
        game::CraftingModule::instance().gotoRecipe(recipeUID);
}

void CraftItemStep::handStepTo(IGuideStep& control) {
    GuidedExperienceControl::instance().registerStepControlByUid(_questStep->type, _questStep->uid, &control);
}

void CraftItemStep::userOpenedWindow() {
    // While the station is still pointed at, the window is some other. So is any but the crafting window, such
    // as the inventory opened from the menu: the shade would close over it, with nothing lifted to tap.
    if (!_questStep || recipeUID.empty() || ClickBuildableStep::instance().questStep())
        return;
    const auto* windows = shell::FrontController::instance().windowManager();
    if (!windows || !dynamic_cast<const game::CraftingPopUp*>(windows->activeWindow()))
        return;
    handStepTo(*this);
    overlay().modal().enable();
    overlay().hints().placeHint(overlay().pointer().sprite()->localToGlobal({}));
    showHint(HINT_WINDOW);
}

void CraftItemStep::userClickedCraftButton() {
    if (!_questStep)
        return;
    overlay().restoreStolenUI();
    overlay().hidePointer();
}

void CraftItemStep::userCraftedItem() {
    if (!_questStep)
        return;
    userClickedCraftButton();
    overlay().lockControls();
    overlay().modal().disable();
    // Hints count from 0 and this one is number 3, so a step with three hints has none here.
    // stop() then drops the step, and a later userReadyToCollect() points at nothing.
    if (hint(HINT_CRAFTING).empty())
        return stop();
    overlay().hints().placeHintEnum(HintControl::_HINT_BOTTOM_LEFT);
    showHint(HINT_CRAFTING);
}

void CraftItemStep::userReadyToCollect(const std::string& buildableUid) {
    if (_questStep && buildableUid == _stationUid)
        GuidedSpotlightHelper::instance().pointToBuildable(_stationUid, hint(HINT_COLLECT));
}

// An idle step lets the tap through, unlike the base class. While guiding, only the station
// passes, and only once it is ready to be collected.
bool CraftItemStep::userClickedObject(iso::BuildableObject& building) {
    if (!_questStep)
        return true;
    if (building.buildableUID() != _stationUid ||
        building.state != BuildableStateMachine::MINOR_STATE_COLLECT)
        return false;
    // Must come before stop(), which drops the `_questStep` that handStepTo() reads.
    handStepTo(ClickBuildableStep::instance());
    stop();
    return true;
}

// Compares addresses, so the same step, or none on both sides, changes nothing.
void CraftItemStep::stopUnlessGuiding(const game::QuestStep* step) {
    if (step != _questStep)
        stop();
}

void CraftItemStep::stop() {
    if (!std::exchange(_questStep, nullptr))
        return;
    overlay().modal().disable();
    overlay().hints().removeHint();
    overlay().restoreStolenUI();
    overlay().hidePointer();
    GuidedSpotlightHelper::instance().stop();
    // The crafting window goes by this to lift a button, so an old recipe must not outlast the
    // step.
    recipeUID.clear();
}

} // namespace mirel::guided
