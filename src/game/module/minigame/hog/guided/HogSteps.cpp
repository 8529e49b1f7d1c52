#include "game/module/minigame/hog/guided/HogSteps.h"

#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceControl.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/editMode/EditMode.h"
#include "game/module/exploration/ExploreMode.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/hog/HogModule.h"
#include "game/module/minigame/hog/SceneManager.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "game/module/minigame/hog/ui/HogScreens.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/guided/HintWindow.h"
#include "hud/guided/Pointer.h"
#include "model/Model.h"
#include "model/content/ConstantCodec.h"
#include "model/content/QuestStep.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlayerData.h"
#include "model/player/PlayerQuests.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "services/InGameBITracking.h"
#include "shell/CommandMediator.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::guided {

using display::DisplayObject;
using display::MouseEvent;
using display::MovieClip;
using game::hog::SceneManager;
using shell::FrontController;

namespace {

void trackTutorial(const std::string& action) {
    services::InGameBITracking::trackGameAction("tutorial", action, FrontController::instance().scalarStorage());
}

bool mapShows() {
    const auto* windows = FrontController::instance().windowManager();
    return windows && windows->activeWindow() && ui::classNameOf(*windows->activeWindow()) == "Minigame_HOG";
}

/// The scene of the play under way; null on the map, over a play's result and once the window has closed. The
/// manager keeps its last scene after the play, left or ended, until the next one starts.
game::hog::Scene* runningScene() {
    auto& scenes = SceneManager::instance();
    const auto* screens = dynamic_cast<const game::hog::HogScreens*>(scenes.getRootContainerUI());
    return screens && screens->stage() && screens->isPlaying() ? scenes.getActiveScene() : nullptr;
}

/// Whether a play of the scene can start now: the player holds what it costs, and no earlier play's finish
/// waits for a server's answer, as a play left before its result came, or one of a game killed meanwhile.
bool canStart(const std::string& sceneUid) {
    if (game::hog::HogServiceManager::instance().finishUnanswered())
        return false;
    const auto* scenes = FrontController::instance().getSceneCodec();
    const auto* scene = scenes ? scenes->getScene(sceneUid) : nullptr;
    return !scene || !model::InventoryChecker::instance().checkHasInventoryList(scene->cost);
}

/// The not-enough window's own manager, whose windows stand over the map: one that the player opened in the
/// village (the energy or gold meter's button) is still open when the hint's button opens the map beneath it.
ui::ModalWindowManager* shortfalls() {
    auto* hud = hud::HUD::existing();
    return hud ? hud->notEnoughWindowManager() : nullptr;
}

bool shortfallShows() {
    const auto* windows = shortfalls();
    return windows && windows->activeWindow();
}

bool isGuidedQuestFinished() {
    const auto quest = model::player().quests().findGuidedQuest();
    return !quest || quest->isFinished();
}

hud::HintWindow* hintWindow(GuidedExperienceManager& overlay) {
    return overlay.hints().hintWindow();
}

void setHintTexts(GuidedExperienceManager& overlay, const std::string& stringKey) {
    if (auto* window = hintWindow(overlay)) {
        window->setTitle("");
        window->setDesc(hud::textOf(stringKey));
    }
}

/// The hint stands clear of the bar whose items the player looks for, or, once the result shows over the
/// play, of its buttons, such as Search again, and of its score. Where there is room it leaves the whole
/// result in sight, over the bar of things to find, all of them found by then.
void keepClearOfThePlay(GuidedExperienceManager& overlay) {
    auto& hints = overlay.hints();
    const auto* windows = FrontController::instance().windowManager();
    auto* open = windows ? windows->activeWindow() : nullptr;
    const auto* screens =
        open ? dynamic_cast<const game::hog::HogScreens*>(open->getSprite().get()) : nullptr;
    if (auto* result = screens ? screens->windowOverThePlay() : nullptr) {
        const auto skin = result->getSprite();
        const auto* window = skin ? skin->asContainer() : nullptr;
        if (!window)
            return;
        for (const char* button : {"again_btn", "map_btn", "total_mc"})
            if (const auto* part = window->find(button))
                hints.keepClearOf(*part);
        hints.preferClearOf(*window);
        return;
    }
    if (auto* bottom = SceneManager::instance().getBottomUI(); bottom && bottom->getSprite())
        hints.keepClearOf(*bottom->getSprite());
}

void setBarsInteractive(bool on) {
    auto& scenes = SceneManager::instance();
    if (auto* top = scenes.getTopUI())
        on ? top->enableInteractions() : top->disableInteractions();
    if (auto* bottom = scenes.getBottomUI())
        on ? bottom->enableInteractions() : bottom->disableInteractions();
}

/// A marker that tells the tutorial every frame where it stands on the stage.
std::shared_ptr<DisplayObject> placeBeacon(const DisplayObject& at) {
    auto beacon = create<hud::Beacon>();
    beacon->setPosition(at.position());
    at.parent()->addChild(beacon);
    return beacon;
}

/// The bar of the arranging or the exploring mode stands in for the HUD, and the windows are hidden with it: the
/// map would open unseen, and the hint that asked for it would be gone. The mode is left as its Done button
/// leaves it, a move under way put back.
void leaveModeForTheMap() {
    auto& hud = hud::HUD::instance();
    if (auto* bar = hud.editModeHUD())
        bar->leave();
    else if (auto* exploring = hud.exploreModeHUD())
        exploring->leave();
}

void removeBeacon(std::shared_ptr<DisplayObject>& beacon) {
    if (beacon)
        beacon->removeFromParent();
    beacon = nullptr;
}

} // namespace

// Opening the scene.

void PlayHogStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    if (isGuidedQuestFinished())
        return Log::info("PlayHogStep:: guidedProgress isFinished");
    begin(step, "PlayHogStep::currentStep");
    game::hog::HogServiceManager::instance().acknowledgeUnlock(step.key);
    _pointToSceneUID = step.key;
    // Back once the price is there, over the map that the player kept open: it points at once.
    if (auto* button = _playButton.get(); button && button->stage() && mapShows() && canStart(step.key))
        return pointAtPlayButton(*button);
    openMap();
}

void PlayHogStep::openMap() {
    if (!_questStep)
        return;
    overlay().hints().events().removeEventListeners(Event::COMPLETE, this);
    if (!canStart(_questStep->key))
        return waitUntilItCanStart();
    leaveModeForTheMap();
    auto& front = FrontController::instance();
    hud::HUD::instance().gotoUI(front.gameCode() == "vezadiri" ? "HOG:" + _questStep->key : "HOG");
}

void PlayHogStep::stop() {
    const game::QuestStep* step = std::exchange(_questStep, nullptr);
    if (!step)
        return;
    Log::info("PlayHogStep::stop " + step->type);
    overlay().hints().events().removeEventListeners(Event::COMPLETE, this);
    GuidedExperienceControl::instance().registerStepControlByUid("HOG_END", step->uid, &ClickHogItemStep::instance());
    Log::info("PlayHogStep::stop():modal.disable");
    overlay().modal().disable();
    overlay().unlockControls();
    overlay().hints().removeHint();
}

void PlayHogStep::pointAtPlayButton(MovieClip& button) {
    auto& self = instance();
    self._playButton = &button;
    if (!self._questStep || self._uiRestored || isGuidedQuestFinished())
        return;
    if (!canStart(self._questStep->key))
        return self.waitUntilItCanStart();
    // Lifted over a not-enough window, the button would start the play under it, and the item that the play
    // points at would lie under the window too: the pointing waits until the window is closed.
    if (shortfallShows()) {
        shortfalls()->events().once(ui::ModalWindowManager::EVENT_CLOSE, &self, &PlayHogStep::onShortfallClosed);
        return;
    }
    // On the map the Search button leads on, not the hint, which may still have the button that opened it.
    self.overlay().hints().events().removeEventListeners(Event::COMPLETE, &self);
    if (auto* window = hintWindow(self.overlay()))
        window->hideOkBtn();
    // From the right, where the gap between the map's pages is, so that the arrow leaves the card's name and
    // stars readable.
    const auto* face = button.find("hit_mc");
    const Rectangle bounds = face ? face->getBounds(&button) : button.localBounds();
    self.overlay().stealUI(button, bounds.right() - bounds.width / 8, bounds.y + bounds.height / 2, 90);
    // The map's first card is at the top left, and the locked lake below on the right has room.
    self.overlay().hints().placeHintEnum(HintControl::_HINT_BOTTOM_RIGHT);
}

void PlayHogStep::onShortfallClosed() {
    if (auto* button = _playButton.get(); button && button->stage() && mapShows())
        pointAtPlayButton(*button);
}

void PlayHogStep::mapClosed() {
    auto& self = instance();
    // The step waited on the map for a play that did not come.
    auto& inScene = ClickHogItemStep::instance();
    if (const auto* step = inScene.questStep(); step && !runningScene()) {
        inScene.leaveScene();
        takeBack(*step);
    }
    if (!self._questStep || self._uiRestored)
        return;
    if (!canStart(self._questStep->key))
        return self.waitUntilItCanStart();
    self.overlay().restoreStolenUI();
    // The map is the only way to the scene: the hint stays in the village, says so, and its button opens the
    // map again.
    auto& hints = self.overlay().hints();
    hints.placeHint();
    hints.placeHintEnum(HintControl::_HINT_BOTTOM_RIGHT);
    setHintTexts(self.overlay(), "TUTORIAL_HOG_MAP_CLOSED");
    if (auto* window = hintWindow(self.overlay()))
        window->showOkBtn();
    hints.events().removeEventListeners(Event::COMPLETE, &self);
    hints.events().once(Event::COMPLETE, &self, [&self] {
        if (auto* window = hintWindow(self.overlay()))
            window->hideOkBtn();
        self.overlay().hints().removeHint();
        self.openMap();
    });
}

void PlayHogStep::sceneLeft() {
    const game::QuestStep* step = GuidedExperienceControl::instance().activeQuestStep();
    if (!step || step->type != "HOG_END" || isGuidedQuestFinished())
        return;
    ClickHogItemStep::instance().leaveScene();
    EndHogStep::instance().stop();
    takeBack(*step);
}

void PlayHogStep::takeBack(const game::QuestStep& step) {
    GuidedExperienceControl::instance().registerStepControlByUid("HOG_END", step.uid, &instance());
    auto& self = instance();
    self.begin(step, "PlayHogStep::takeBack");
    self._pointToSceneUID = step.key;
    self._uiRestored = false;
}

void PlayHogStep::otherScenePlayed(const game::QuestStep& step) {
    takeBack(step);
}

void PlayHogStep::backToTheMap(const game::QuestStep& step) {
    takeBack(step);
    mapClosed();
}

void PlayHogStep::playRefused(const std::string& sceneUid) {
    auto& self = instance();
    // The step may have been handed on to the play while the map showed.
    auto& inScene = ClickHogItemStep::instance();
    if (const auto* step = inScene.questStep();
        step && step->key == sceneUid && !runningScene()) {
        inScene.leaveScene();
        takeBack(*step);
    }
    if (self._questStep && self._questStep->key == sceneUid && !canStart(sceneUid))
        self.waitUntilItCanStart();
}

void PlayHogStep::waitUntilItCanStart() {
    Log::info("PlayHogStep:: waits until a play of the scene can start");
    // Forgotten, the step is handed on to nobody when the controller stops it.
    _questStep = nullptr;
    overlay().hints().events().removeEventListeners(Event::COMPLETE, this);
    overlay().restoreStolenUI();
    overlay().hidePointer();
    overlay().modal().disable();
    overlay().hints().removeHint();
    overlay().unlockControls();
    if (!std::exchange(_waitingToStart, true))
        model::player().addEventListener(Event::CHANGE, this, &PlayHogStep::onPlayerChanged);
    GuidedExperienceControl::instance().standAside();
}

void PlayHogStep::onPlayerChanged() {
    if (!_waitingToStart || !canStart(_pointToSceneUID))
        return;
    _waitingToStart = false;
    model::player().removeEventListeners(Event::CHANGE, this);
    Log::info("PlayHogStep:: a play of the scene can start");
    overlay().handleGuideStep();
}

void PlayHogStep::userPurchase() {
    auto& self = instance();
    const auto quest = model::player().quests().findGuidedQuest();
    if (!quest || self._uiRestored)
        return;
    const auto& steps = quest->getType().steps;
    if (std::none_of(steps.begin(), steps.end(), [](const auto* step) { return step->type == "HOG_END"; }))
        return;
    self._uiRestored = true;
    self._pointToSceneUID.clear();
    self.overlay().restoreStolenUI();
    self.overlay().lockControls();
    Log::info("PlayHogStep::userPurchase():modal.disable");
    self.overlay().modal().disable();
    self.overlay().hints().placeHintEnum(HintControl::_HINT_BOTTOM_LEFT);
}

// Finding the first item.

void ClickHogItemStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    begin(step, "ClickHogItemStep::currentStep");
    auto& scenes = SceneManager::instance();
    auto* bottom = scenes.getBottomUI();
    auto* scene = runningScene();
    // The quest book changed while no play runs. What was set up in a play gone by goes; on the map the
    // pointing waits for the play that the player starts there; in the village the hint shows the way back to
    // the map.
    if (!bottom || !scene) {
        dropPointing();
        if (mapShows()) {
            game::hog::Scene::events().once(Event::COMPLETE, this, [this, &step] {
                if (_questStep == &step)
                    doCurrentStep(step, {});
            });
            return;
        }
        stop();
        return PlayHogStep::backToTheMap(step);
    }
    // The map leaves every open scene to choose, and only the step's scene counts for the step: a play of
    // another is the player's own, free of the lesson, which waits for a play of the step's scene.
    if (const auto* row = scene->getSceneDataProvider(); row && row->getUid() != step.key) {
        dropPointing();
        stop();
        return PlayHogStep::otherScenePlayed(step);
    }
    // The play may still be loading: the pointing waits for its scene. Until the play has filled the bar, its
    // tiles are the last play's, whose items the start has made unselectable: one of them, pointed at, could
    // never be found.
    std::vector<game::hog::SceneItemType*> items = bottom->getTileItemsRefs();
    std::erase_if(items, [](const auto* item) { return !item->isSelectable() || item->isFound(); });
    if (!scene->isReady || items.empty()) {
        game::hog::Scene::events().once(Event::COMPLETE, this, [this, &step] {
            if (_questStep == &step)
                doCurrentStep(step, {});
        });
        return;
    }
    // The quest book changed during the play, and the step came back as it stopped: the play shows again what
    // it showed, the hint that asks for the rest, or the lit item with the hint that says to tap it.
    if (_itemFound)
        return askForTheRest();
    dropPointing();
    MovieClip* clip = nullptr;
    for (auto* item : items)
        if ((clip = scene->getItemMc(item->getClipName())))
            break;
    if (!clip)
        return;
    Log::info("ClickHogItemStep::_initiateSceneItemPoint");
    _sceneItem = clip;
    _beacon = placeBeacon(*clip);
    overlay().disableMouseEvents();
    overlay().lockControls();
    clip->addEventListener(SceneManager::ITEM_FOUND, this, &ClickHogItemStep::onItemFound);
    followPlayWindows();
}

void ClickHogItemStep::pointToPos(Point) {
    auto* item = _sceneItem.get();
    auto* scene = SceneManager::instance().getActiveScene();
    if (!_questStep || _itemFound || !item || !scene || !scene->scene_mc())
        return;
    const DisplayObject& view = *scene->scene_mc();
    const display::Stage& stage = display::Stage::instance();
    const LitPlace place{item->localToGlobal(item->getBounds(item).topLeft()),
                         {view.scaleX(), view.scaleY()},
                         {double(stage.stageWidth()), double(stage.stageHeight())}};
    // While a window of the play stands over the lesson, its layer makes way, and the hint would be placed
    // around that window: the item is lit once the layer shows again.
    if (_litPlace == place || !overlay().sprite()->visible())
        return;
    const bool first = !_uiSpotlight;
    _litPlace = place;
    if (first) {
        Log::info("ClickHogItemStep::pointToPos():modal.enable");
        overlay().modal().enable();
        SceneManager::instance().guidedItemUid = item->name() + "_" + _questStep->key;
        setBarsInteractive(false);
    }
    lightItem(*item, view);
}

void ClickHogItemStep::lightItem(MovieClip& item, const DisplayObject& view) {
    // The modal's own shade gives way to the light's, which darkens the whole stage but for the item.
    overlay().modal().shade->graphics().clear();
    if (_uiSpotlight && _uiSpotlight->spotlight())
        _uiSpotlight->spotlight()->removeFromParent();
    auto& spotlight = _uiSpotlight.emplace();
    auto layer = spotlight.drawSpotlight(item, view);
    layer->setMouseEnabled(false);
    layer->setMouseChildren(false);
    overlay().modal().shade->addChild(layer);

    // The arrow rests at the light's right edge, a little below its middle.
    const Rectangle light = spotlight.light()->getBounds(nullptr);
    const Point pointer{std::trunc(light.right()), std::trunc(light.center().y) + 17};
    overlay().movePointerToShade(pointer);
    // Placed anew, the hint shows the quest's own texts again.
    overlay().hints().placeHint(pointer);
    setHintTexts(overlay(), "TUTORIAL_CLICK_SCENE_ITEM");
    keepClearOfThePlay(overlay());
}

void ClickHogItemStep::onItemFound() {
    removeBeacon(_beacon);
    if (auto* item = _sceneItem.get())
        item->removeEventListeners(SceneManager::ITEM_FOUND, this);
    _itemFound = true;
    overlay().hidePointer();
    overlay().enableMouseEvents();
    trackTutorial("hog_guided_popup1_open");
    // The spotlight gives way to the ordinary shade.
    if (_uiSpotlight && _uiSpotlight->spotlight())
        _uiSpotlight->spotlight()->removeFromParent();
    askForTheRest();
    SceneManager::instance().guidedItemUid.clear();
    setBarsInteractive(true);
}

void ClickHogItemStep::askForTheRest() {
    overlay().hints().placeHint();
    overlay().hints().placeHintEnum(HintControl::_HINT_CENTER);
    overlay().hints().events().removeEventListeners(Event::COMPLETE, this);
    overlay().hints().events().once(Event::COMPLETE, this, &ClickHogItemStep::onHintConfirmed);
    Log::info("ClickHogItemStep::_advanceHint():modal.enable");
    overlay().modal().enable();
    setHintTexts(overlay(), "TUTORIAL_PLAY_REMAINING_HOG");
    if (auto* window = hintWindow(overlay()))
        window->showOkBtn();
}

void ClickHogItemStep::onHintConfirmed() {
    _itemFound = false;
    Log::info("ClickHogItemStep:: _hideHint --> settings EndHogStep as registered step");
    overlay().hints().removeHint();
    Log::info("ClickHogItemStep::_hideHint(evt:Event):modal.disable");
    overlay().modal().disable();
    stop();
    trackTutorial("hog_guided_popup1_closed");
    if (const auto* active = GuidedExperienceControl::instance().activeQuestStep())
        GuidedExperienceControl::instance().registerStepControlByUid("HOG_END", active->uid, &EndHogStep::instance());
}

void ClickHogItemStep::beaconIsGone() {
    overlay().hidePointer();
}

void ClickHogItemStep::leaveScene() {
    dropPointing();
    overlay().hidePointer();
    stop();
}

void ClickHogItemStep::dropPointing() {
    const bool pointed = _beacon || _sceneItem.get() || _uiSpotlight;
    _itemFound = false;
    removeBeacon(_beacon);
    if (auto* item = _sceneItem.get())
        item->removeEventListeners(SceneManager::ITEM_FOUND, this);
    _sceneItem = nullptr;
    if (_uiSpotlight && _uiSpotlight->spotlight())
        _uiSpotlight->spotlight()->removeFromParent();
    _uiSpotlight.reset();
    _litPlace.reset();
    overlay().hints().events().removeEventListeners(Event::COMPLETE, this);
    SceneManager::instance().guidedItemUid.clear();
    if (pointed)
        overlay().hidePointer();
    // Made transparent for the scene's taps, the overlay would keep the next hint's button from them.
    overlay().enableMouseEvents();
    stopFollowingPlayWindows();
}

void ClickHogItemStep::followPlayWindows() {
    // The lesson's layer lies above every window of the game, and its light, arrow and hint would stand over
    // the question and point at what it covers.
    if (auto* windows = FrontController::instance().hogWindowManager()) {
        for (const char* change : {ui::ModalWindowManager::EVENT_OPEN, ui::ModalWindowManager::EVENT_CLOSE})
            windows->events().addEventListener(change, this, &ClickHogItemStep::makeWayForPlayWindows);
    }
    makeWayForPlayWindows();
}

void ClickHogItemStep::makeWayForPlayWindows() {
    const auto* windows = FrontController::instance().hogWindowManager();
    overlay().sprite()->setVisible(!windows || !windows->activeWindow());
}

void ClickHogItemStep::stopFollowingPlayWindows() {
    if (auto* windows = FrontController::instance().hogWindowManager())
        windows->events().removeEventListeners(this);
    overlay().sprite()->setVisible(true);
}

void ClickHogItemStep::stop() {
    const game::QuestStep* step = std::exchange(_questStep, nullptr);
    if (!step)
        return;
    Log::info("ClickHogItemStep::stop " + step->type);
    stopFollowingPlayWindows();
    Log::info("ClickHogItemStep::stop():modal.disable");
    overlay().modal().disable();
    overlay().unlockControls();
    overlay().hints().removeHint();
}

// After the scene.

void EndHogStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    if (isGuidedQuestFinished())
        return Log::info("EndHogStep:: guidedProgress isFinished");
    if (!game::hog::HogScreens::running() && game::hog::HogServiceManager::instance().resultAwaited())
        return waitForTheServer();
    begin(step, "EndHogStep::currentStep");
    Log::info("EndHogStep::doCurrentStep():modal.enable");
    overlay().modal().enable();
    overlay().hints().placeHint();
    overlay().hints().placeHintEnum(HintControl::_HINT_BOTTOM_RIGHT);
    setHintTexts(overlay(), "TUTORIAL_PLAY_HOG_FINISHED");
    keepClearOfThePlay(overlay());
    if (hud::constantText("SHOW_SCENE_COMPLETE_ANIM") != "true")
        if (auto* window = hintWindow(overlay()))
            window->showOkBtn();
    overlay().hints().events().once(Event::COMPLETE, this, &EndHogStep::onHintConfirmed);
    trackTutorial("hog_guided_final_popup_open");
}

void EndHogStep::onHintConfirmed() {
    if (auto* window = hintWindow(overlay()))
        window->hideOkBtn();
    overlay().hints().removeHint();
    Log::info("EndHogStep::_hideHint(evt:Event):modal.disable");
    overlay().modal().disable();
    shell::MinigameMediator::sendEvent(Event(Event::CLOSE));
    trackTutorial("hog_guided_final_popup_closed");
    FrontController::instance().handleUIClientEvent("guidedEndHog");
    if (game::hog::HogServiceManager::instance().resultAwaited())
        waitForTheServer();
}

void EndHogStep::waitForTheServer() {
    // The play was left before its result came: the tutorial lets go of the game until the server's answer,
    // which counts the play, has reached the save.
    Log::info("EndHogStep:: the play's finish waits for the server");
    if (!std::exchange(_waitingForTheServer, true))
        model::player().addEventListener(Event::CHANGE, this, &EndHogStep::onPlayerChanged);
    GuidedExperienceControl::instance().standAside();
}

void EndHogStep::onPlayerChanged() {
    if (!_waitingForTheServer || game::hog::HogServiceManager::instance().resultAwaited())
        return;
    _waitingForTheServer = false;
    model::player().removeEventListeners(Event::CHANGE, this);
    // The scene's end, told before the count was there, now completes the step, and the tutorial goes on.
    Log::info("EndHogStep:: the play's finish has been answered");
    FrontController::instance().handleUIClientEvent("guidedEndHog");
}

void EndHogStep::stop() {
    const game::QuestStep* step = std::exchange(_questStep, nullptr);
    if (!step)
        return;
    Log::info("EndHogStep::stop " + step->type);
    overlay().hints().events().removeEventListeners(Event::COMPLETE, this);
    Log::info("EndHogStep::stop():modal.disable");
    overlay().modal().disable();
    overlay().unlockControls();
}

// The full-screen button.

bool FullScreenStep::teaches(const game::QuestStep* step) {
    return step && step->key == DONE_SCALAR;
}

void FullScreenStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    begin(step, "FullScreenStep::currentStep");
    if (shouldDoFullScreenStep())
        showHint();
}

bool FullScreenStep::holdsCamera() const {
    return SceneManager::instance().isSceneOnScreen();
}

bool FullScreenStep::shouldDoFullScreenStep() {
    const bool allowed = !hud::constantText("SHOW_FULLSCREEN_TUTORIAL").empty();
    const double done = FrontController::instance().scalarStorage().getScalar(DONE_SCALAR);
    const bool visiting = model::Model::instance().worldModel().isVisiting();
    const auto& scenes = SceneManager::instance();
    if (!scenes.getActiveScene() || !scenes.getActiveScene()->isReady || !scenes.isSceneOnScreen())
        return false;
    Log::info(fmt::format("FullScreenStep::shouldDoFullScreenStep::shouldShow: {} : hasShown: {}", allowed,
                          toText(done)));
    if (!allowed || done != 0 || visiting)
        return false;
    if (display::Stage::instance().isFullScreen()) {
        finishTutorial();
        return false;
    }
    return true;
}

void FullScreenStep::showHint() {
    Log::info("FullScreenStep:: _showHint");
    auto* top = SceneManager::instance().getTopUI();
    auto* bar = top ? top->getSprite() : nullptr;
    auto* button = bar ? bar->findClip("settingsButtons_mc.fullscreen_btn") : nullptr;
    if (!button)
        return;
    _fullScreenButton = button;
    button->stop();
    _beacon = placeBeacon(*button);
    overlay().modal().enable();
    overlay().hints().placeHint(button->localToGlobal({0, 0}));
    if (auto* window = hintWindow(overlay())) {
        window->showOkBtn();
        if (auto* ok = window->sprite()->find("ok_btn"))
            ok->addEventListener(MouseEvent::CLICK, this, &FullScreenStep::confirm);
    }
    button->addEventListener(MouseEvent::MOUSE_UP, this, &FullScreenStep::confirm);
    if (auto* bottom = SceneManager::instance().getBottomUI())
        bottom->disableInteractions();
}

void FullScreenStep::pointToPos(Point) {
    auto* button = _fullScreenButton.get();
    if (_pointSetupComplete || !button || !_questStep)
        return;
    _pointSetupComplete = true;
    overlay().stealUI(*button, button->width() / 2, button->height(), 180);
    display::Stage::instance().addEventListener(display::DisplayEvent::RESIZE, this, &FullScreenStep::onResize);
    _listening = true;
}

void FullScreenStep::onResize() {
    _clockID = Clock::schedule({this, &FullScreenStep::refresh}, 25ms);
}

void FullScreenStep::refresh() {
    overlay().justUpdateStolenSprite();
    Clock::cancel(_clockID);
}

void FullScreenStep::confirm() {
    Log::info("FullScreenStep:: _handleOk");
    if (auto* window = hintWindow(overlay()))
        if (auto* ok = window->sprite()->find("ok_btn"))
            ok->removeEventListeners(MouseEvent::CLICK, this);
    if (auto* button = _fullScreenButton.get())
        button->removeEventListeners(MouseEvent::MOUSE_UP, this);
    overlay().hints().removeHint();
    overlay().restoreStolenUI();
    overlay().hidePointer();
    overlay().modal().disable();
    if (auto* top = SceneManager::instance().getTopUI())
        top->enableCloseButton();
    if (auto* bottom = SceneManager::instance().getBottomUI())
        bottom->enableInteractions();
    finishTutorial();
}

void FullScreenStep::finishTutorial() {
    Log::info("FullScreenStep:: _finishTutorial");
    const auto* row = FrontController::instance().getConstantCodec().find("TUTORIAL_FULLSCREEN_UID");
    const std::string quest = row ? row->string : DEFAULT_FULLSCREEN_TUTORIAL_UID;
    auto& hud = hud::HUD::instance();
    hud.setPlayerScalar(quest + ",5");
    hud.updateQuest(quest + ",1,1");
    // The save keeps it, so that the lesson stays done after a kill on a device with no page to tell.
    shell::playerCommand("player.fullscreenTutorial.finish")->call();
    FrontController::instance().send("finishFullScreenTutorial " + (_questStep ? _questStep->uid : std::string()));
    removeBeacon(_beacon);
    if (_listening)
        display::Stage::instance().removeEventListeners(display::DisplayEvent::RESIZE, this);
    _listening = false;
}

void FullScreenStep::stop() {
    Log::info("FullScreenStep:: stop" + (_questStep ? _questStep->uid : std::string()));
}

} // namespace mirel::guided
