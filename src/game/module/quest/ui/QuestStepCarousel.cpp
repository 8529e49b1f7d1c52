/*
 * Shows a quest's visible steps as cards in a carousel and lets the player buy a step, go where
 * its link leads or read its hint. The carousel passes step indexes to pooled cards; a card
 * configures itself for its step, then listens to the player until it is reset. A change that
 * completes the step, or undoes that, configures the card again, while others only update its
 * count. The link text is turned into a function when the card is configured, and a tap closes the
 * window before running it.
 */
#include "game/module/quest/ui/QuestStepCarousel.h"

#include "core/CommandCallManager.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/guided/GuidedSpotlightHelper.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/inventory/InventoryModule.h"
#include "game/module/quest/ui/QuestViews.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/condition/ConditionManager.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/ToolTips.h"
#include "system/ui/UseArtPopulateList.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using guided::GuidedSpotlightHelper;

namespace {

constexpr Millis FIND_TIME = 2000ms;

// Where a step's link leads. A link is a word, perhaps with ":" and a uid.

void openLinkedWindow(const std::string& window, const std::string& link) {
    if (!contains(link, ":"))
        Log::error(fmt::format("We didn't have an argument after {}: {}", window, link));
    hud::HUD::instance().openModalWindow(window, after(link, ":"));
}

void goToMarket(const std::string& link) {
    // The market button takes any link, so one such as INVENTORY:lamp is led to the inventory from
    // here.
    openLinkedWindow(link.starts_with("INVENTORY:") ? "INVENTORY" : "MARKET", link);
}

void goToInventory(const std::string& link) {
    openLinkedWindow("INVENTORY", link);
}

void goToMap(const std::string&) {
    hud::HUD::instance().openModalWindow("LOCATIONS");
}

/// The Curio Hunt's map, at the scene that the link names: on every device, host page or none.
void goToCurioHunt(const std::string& link) {
    hud::HUD::instance().gotoUI(link);
}

void goExploring(const std::string&) {
    shell::FrontController::instance().setPlayMode(iso::PlayMode::PLAY_EXPLORE);
}

Callback<> endOfFind() {
    guided::GuidedExperienceManager* overlay = hud::HUD::instance().guided();
    return {overlay, [overlay] {
                auto& helper = GuidedSpotlightHelper::instance();
                // A find that gave way to a window showed nothing: the pointer and the hint are a guided step's.
                const bool shown = helper.isPointing();
                overlay->unlockControls();
                if (shown) {
                    overlay->hidePointer();
                    overlay->hints().removeHint();
                }
                helper.stop();
                // The find borrowed the pointer and the hint of a step that may be guided meanwhile: it shows
                // its way again, as after any change of the quest book.
                if (shown && overlay->isActive())
                    overlay->handleGuideStep();
            }};
}

void findBuilding(const std::string& link) {
    const std::string uid = after(link, ":");
    // A building in the scene is pointed at for 2 seconds. Failing that, a player who owns at
    // least one is led to the inventory, and one who owns none to the market.
    if (GuidedSpotlightHelper::instance().pointToBuildable(uid, {}, FIND_TIME, endOfFind()))
        return;
    if (model::player().getScalar(uid) >= 1)
        InventoryModule::instance().pointToInventoryItem(uid);
    else
        hud::HUD::instance().openModalWindow("MARKET", uid);
}

void findCharacter(const std::string& link) {
    // The character is halted so that it does not walk away from the pointer.
    if (AvatarObject* character =
            GuidedSpotlightHelper::instance().pointToAvatar(after(link, ":"), {}, FIND_TIME, endOfFind()))
        AvatarManager::instance().cancelAvatarPathing(*character);
}

/// Null for a link that leads nowhere.
auto actionOfLink(const std::string& link) -> void (*)(const std::string&) {
    // The tests run in order over the whole link, uid included, and the first that matches
    // decides. The HOG test alone looks at the start, so a link that merely contains those letters
    // goes on to the others.
    if (link == "HOG" || link.starts_with("HOG:"))
        return goToCurioHunt;
    if (contains(link, "MARKET"))
        return goToMarket;
    if (contains(link, "INVENTORY"))
        return goToInventory;
    // Without FIND a link leads by its word alone: SEARCH to exploring, MAP to the map, and any
    // other nowhere.
    if (!contains(link, "FIND"))
        return contains(link, "SEARCH") ? goExploring : contains(link, "MAP") ? goToMap : nullptr;

    if (!contains(link, ":")) {
        Log::error("We didn't have an argument after FIND: " + link);
        return nullptr;
    }
    const std::string uid = after(link, ":");
    // An item tagged for the market gets the action even when it is not in the scene, because
    // findBuilding() falls back to the inventory or the market. A character has no such fallback,
    // so it must be present now.
    if (GuidedSpotlightHelper::findBuildable(uid) ||
        model::Model::instance().playerScalarCodec().isItemTagged(uid, "@MARKET"))
        return findBuilding;
    return GuidedSpotlightHelper::findAvatar(uid) ? findCharacter : nullptr;
}

class QuestStepGestureItemFactory : public ui::PooledItemFactory<std::size_t, QuestStepProgressIndicator> {
public:
    explicit QuestStepGestureItemFactory(QuestProgressPtr quest) : _quest(std::move(quest)) {}

private:
    std::shared_ptr<QuestStepProgressIndicator> makeItem() override {
        return create<QuestStepProgressIndicator>(_quest);
    }

    QuestProgressPtr _quest;
};

} // namespace

void QuestStepCarousel::init(MovieClip& windowSkin, const QuestProgressPtr& quest) {
    auto* footprint = windowSkin.findClip("stepsCarousel_mc.carouselFootprint_mc");
    if (!footprint)
        return;
    // The cards get indexes into the full list of steps, not positions among the visible ones. If
    // step 1 of 0 to 3 is hidden, they get 0, 2 and 3, and countAt() still reads the right step.
    std::vector<std::size_t> visibleSteps;
    for (std::size_t index = 0; index < quest->getType().steps.size(); ++index)
        if (!quest->getType().steps[index]->getHide())
            visibleSteps.push_back(index);

    const auto factory = std::make_shared<QuestStepGestureItemFactory>(quest);
    factory->setData(std::move(visibleSteps));
    setup(*footprint, factory, modeOfScrollBar(windowSkin));
    setupScrollBar(windowSkin);
}

void QuestStepProgressIndicator::onCreated() {
    _setItemSprite(hud::requireSkin("QuestStepProgressIndicator_mc"));
    _sprite->gotoAndStop(1);
    if (const auto* panel = _sprite->findClip("hint_mc")) {
        // Measured on the fresh skin, because placeHintPanel() later changes both the panel's
        // place and the width of its back.
        _hintPanelX = panel->x();
        if (const auto* back = panel->find("back_mc"))
            _hintBackRight = back->x() + back->width();
    }
}

void QuestStepProgressIndicator::setData(std::size_t stepIndex) {
    _stepIndex = stepIndex;
    _sprite->setName(step().uid);
    configure();
    showPicture(_sprite->findClip("image_mc"), step().getImageURN());
    // reset() must pair with this, or a pooled card would go on answering the player's changes
    // after its step has left the view.
    model::player().addEventListener(Event::CHANGE, this, &QuestStepProgressIndicator::onPlayerChanged);
}

void QuestStepProgressIndicator::reset() {
    dropHandlers();
    model::player().removeEventListeners(this);
}

// Each button that this card wires must be in this list. configure() wires them anew, and a
// handler left behind would answer a tap a second time or follow the link of an earlier step.
void QuestStepProgressIndicator::dropHandlers() {
    for (const char* path :
         {"purchase_btn", "gotomarket_btn", "gotomap_btn", "hint_mc.goto_btn", "hint_mc.questHint_btn"})
        if (auto* button = _sprite->find(path))
            button->removeEventListeners(this);
}

void QuestStepProgressIndicator::onPlayerChanged() {
    // A full configure() also puts the hint drawer back, so a change that leaves completeness
    // alone only renews the count.
    if (isComplete() != _showsComplete)
        configure();
    else
        showProgress();
}

void QuestStepProgressIndicator::configure() {
    dropHandlers();
    _showsComplete = isComplete();
    _sprite->gotoAndStop(_showsComplete ? "lastComplete" : "incomplete");
    Utilities::setDynamicText(*_sprite, true);
    hud::UIHelper::setFittedText(_sprite->findText("hint_txt"), step().title->toString());
    showProgress();
    showPurchase();
    showShortcuts();
    showHintPanel();
    showRewards();
}

void QuestStepProgressIndicator::showProgress() {
    _sprite->setChildHtml("progress_txt", hud::stringOf("Quest_StepCount")
                                              .format({{"stepsDone", _quest->countAt(_stepIndex)},
                                                       {"totalSteps", step().count}}));
}

void QuestStepProgressIndicator::showPurchase() {
    MovieClip* button = _sprite->findClip("purchase_btn");
    if (!button)
        return;
    // A visible button also proves that skipCost has a first entry, which front() needs below.
    button->setVisible(!step().skipCost.empty() && !_showsComplete);
    if (!button->visible())
        return;
    button->addEventListener(MouseEvent::CLICK, this, &QuestStepProgressIndicator::onPurchase);
    // The quest's window opens by itself, after a reward's or a conversation's last tap.
    _held.hold(*button);
    if (MovieClip* cost = button->findClip("cost"))
        ui::UseArtPopulateList({step().skipCost.front()}, {cost});
}

void QuestStepProgressIndicator::showShortcuts() {
    const std::string& link = step().linkToUI;
    const auto isOffered = [&](std::string_view constant) {
        return !link.empty() && !model::Model::instance().placeModel().isVisitingPlace() &&
               !hud::constantText(constant).empty();
    };
    MovieClip* market = _sprite->findClip("gotomarket_btn");
    setAction(market, isOffered("SHOW_GOTO_MARKET_ON_QUEST") ? goToMarket : nullptr);
    if (market && market->visible())
        ui::ToolTips::registerToolTip(*market, link);
    setAction(_sprite->findClip("gotomap_btn"),
              isOffered("SHOW_GOTO_MAP_ON_QUEST") && contains(link, "MAP") ? goToMap : nullptr);
}

void QuestStepProgressIndicator::setAction(MovieClip* button, Action action) {
    if (!button)
        return;
    button->setVisible(action != nullptr);
    button->setButtonMode(true);
    // The link is copied into the handler because closing the window may take the card away before
    // the action runs. Closing comes first so that the window does not lie over the place or
    // window the link leads to.
    if (action)
        button->addEventListener(MouseEvent::CLICK, this, [action, link = step().linkToUI] {
            hud::HUD::instance().closeWindow();
            action(link);
        });
}

void QuestStepProgressIndicator::showHintPanel() {
    MovieClip* panel = _sprite->findClip("hint_mc");
    if (!panel)
        return;
    // A slide still running would move the panel away again after it is put back.
    _slide.destroy();
    placeHintPanel(_hintPanelX);
    panel->setVisible(!_showsComplete);
    if (_showsComplete)
        return;

    if (!step().hint->hasValue())
        Log::warn("QuestStepProgressIndicator _step.hint ==" + step().hint->toString());
    hud::UIHelper::setFittedText(panel->findText("tip_txt"), inBold(step().hint->toString()));
    const Action action = actionOfLink(step().linkToUI);
    setAction(panel->findClip("goto_btn"), action);
    if (action)
        hud::UIHelper::setFittedText(panel->findText("goto_btn.questGoto_txt"),
                                     step().linkToBtnLabel->toString(), 50);
    hud::onClick(*panel, "questHint_btn", this, &QuestStepProgressIndicator::onSlide);
    _sprite->addChild(panel);
}

void QuestStepProgressIndicator::showRewards() {
    const Strings& rewards = step().reward;
    _sprite->setChildHtml("reward_txt", ScalarUtilities::getListAsString(rewards));
    if (MovieClip* clip = _sprite->findClip("reward_mc"))
        ui::UseArtPopulateList(rewards, {clip}, "@SHINY");
}

void QuestStepProgressIndicator::onSlide() {
    // Taps during a slide are ignored, so a tap finds the panel resting at 0 or at its starting x,
    // and the comparison below can be exact.
    if (_slide.running())
        return;
    DisplayObject& panel = _sprite->require("hint_mc");
    // The steps answer to the card, which loses its skin when its window goes while the drawer still slides.
    Property drawer;
    drawer.get = {&panel, &DisplayObject::x};
    drawer.set = {this, &QuestStepProgressIndicator::placeHintPanel};
    _slide.setup(std::move(drawer), engine::Mutator::QUAD_EASE_OUT,
                 panel.x() == _hintPanelX ? 0 : _hintPanelX, 350ms);
}

void QuestStepProgressIndicator::placeHintPanel(double x) {
    MovieClip& panel = _sprite->require<MovieClip>("hint_mc");
    panel.setX(x);
    // The back stretches so that its right edge stays still. With the panel at 100 and a back at
    // 10 that is 50 wide, the edge is at 160; sliding the panel to 0 widens the back to 60 + 100 -
    // 0 - 10 = 150, and the edge stays at 160.
    if (auto* back = panel.find("back_mc"))
        back->setWidth(_hintBackRight + _hintPanelX - x - back->x());
}

void QuestStepProgressIndicator::onPurchase() {
    if (const auto missing = model::InventoryChecker::instance().checkHasInventoryList(step().skipCost))
        return hud::HUD::instance().notEnough(*missing);
    // A second tap must not send the purchase twice.
    _sprite->require("purchase_btn").removeEventListeners(this);
    // The quest hears the answer, because the card may be gone by then.
    shell::playerCommand("player.condition.skipStep")
        ->param("conditionId", step().uid)
        .onSuccess(_quest.get(),
                   [uid = step().uid] { model::Model::instance().conditionManager().skipStep(uid); })
        .call();
}

} // namespace mirel::game
