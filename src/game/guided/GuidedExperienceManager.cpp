#include "game/guided/GuidedExperienceManager.h"

#include "engine/display/Layout.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceControl.h"
#include "game/guided/GuidedSpotlightHelper.h"
#include "game/guided/WindowSteps.h"
#include "game/guided/WorldSteps.h"
#include "game/module/flyText/FlyText.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/minigame/hog/guided/HogSteps.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/guided/HintWindow.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/Location.h"
#include "model/player/PlayerQuests.h"
#include "platform/display/Display.h"
#include "platform/display/InputRouter.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIRegistry.h"

#include <algorithm>
#include <fmt/format.h>

namespace mirel::guided {

using namespace display;

namespace {

/// The object's scale times that of all its ancestors.
/// The pointer grows with the screen, as the rest of the interface does.
double pointerScale() {
    return Stage::instance().uiScale();
}

/// Where in a lifted target the arrow's tip points: the caller's spot when it lies inside the target, such as
/// a card's button, and otherwise drawn into the middle half of the target, so that what the tip touches
/// takes the tap at any window size and scale.
Point pointInside(const DisplayObject& target, Point wanted) {
    const Rectangle box = target.getBounds(&target);
    if (box.width <= 0 || box.height <= 0 || (wanted.y > box.y && box.contains(wanted)))
        return wanted;
    return {std::clamp(wanted.x, box.x + box.width / 4, box.x + box.width * 3 / 4),
            std::clamp(wanted.y, box.y + box.height / 4, box.y + box.height * 3 / 4)};
}

Point globalScale(const DisplayObject& object) {
    Point scale{1, 1};
    for (const DisplayObject* level = &object; level; level = level->parent())
        scale = {scale.x * level->scaleX(), scale.y * level->scaleY()};
    return scale;
}

/// Returns a clip that is in the overlay to where it was lifted from. The arrow stays behind: it is the
/// tutorial's own, and a window that closes breaks up all that it holds, which would leave the arrow empty
/// for the rest of the run.
void giveBack(const hud::StolenSpriteHolder& lifted, const Sprite& overlay, MovieClip& arrow) {
    if (!lifted.sprite() || lifted.sprite()->parent() != &overlay)
        return;
    DisplayObject& clip = *lifted.sprite();
    if (const auto* container = clip.asContainer(); container && container->contains(&arrow))
        arrow.removeFromParent();
    DisplayObjectContainer* home = lifted.originalParent();
    if (!home)
        return clip.removeFromParent();

    // A window that has closed has been emptied too, which is nobody's fault.
    if (lifted.originalDepth() > home->numChildren() && home->stage())
        Log::error(fmt::format("GuidedExperienceManager::restoreStolenUI - the index is out of bounds: "
                               "numChildren {}, depth {}",
                               home->numChildren(), lifted.originalDepth()));
    home->addChildAt(clip, std::min(lifted.originalDepth(), home->numChildren()));
    clip.setPosition(lifted.originalX(), lifted.originalY());
    clip.setScale(lifted.originalScaleX(), lifted.originalScaleY());
}

void setPanningEnabled(bool enabled) {
    shell::FrontController::instance().setInTutorialMode(!enabled);
    if (auto* layout = engine::Layout::latestInstance())
        layout->setPanningEnabled(enabled);
}

} // namespace

GuidedExperienceManager::GuidedExperienceManager() = default;
GuidedExperienceManager::~GuidedExperienceManager() = default;

void GuidedExperienceManager::onCreated() {
    _sprite->setName("tutorial");
    _modal.shade->setName("shade");
    _pointer = create<hud::Pointer>();
    _pointer->sprite()->setName("pointer");
    ui::UIRegistry::instance().layoutNotifier().registerUI(this);
}

void GuidedExperienceManager::modelReady() {
    if (const std::string limit = hud::constantText("VALID_BAD_CLICKS"); !limit.empty())
        _maxInvalidClicks = toInt(toNumber(limit));
    shell::FrontController::instance().windowManager()->events().addEventListener(
        ui::ModalWindowManager::EVENT_OPEN, this, &GuidedExperienceManager::userOpenedWindow);
    registerStepControls();
    _sprite->addChildAt(_modal.shade, 0);

    // After the quest list, whose slots a step may point at.
    model::player().quests().addEventListener(Event::CHANGE, this, &GuidedExperienceManager::_update,
                                              hud::HUD::QUEST_LIST_UPDATE_PRIORITY - 1);
    if (_sprite->stage()) {
        Log::info("GuidedExperienceManager:: sprite.stage != null, calling _update");
        _update();
    } else {
        Log::info("GuidedExperienceManager:: sprite.stage == null, adding ADDED_TO_STAGE listener with "
                  "callback _update");
        _sprite->once(DisplayEvent::ADDED_TO_STAGE, this, &GuidedExperienceManager::_update);
    }
}

void GuidedExperienceManager::registerStepControls() {
    auto& control = GuidedExperienceControl::instance();
    for (const game::QuestType* quest : model::Model::instance().questCodec().getListByTag("@GUIDED")) {
        if (quest->hasTag("@GUIDE_DOOBERS"))
            control.registerStepControl(GuidedExperienceControl::DOOBERS, &ClickDooberStep::instance());
        for (const game::QuestStep* step : quest->steps)
            control.registerStepControlByUid(step->type, step->uid, controlFor(*step));
    }
}

IGuideStep* GuidedExperienceManager::controlFor(const game::QuestStep& step) {
    const std::pair<std::string_view, IGuideStep*> shared[] = {
        {"USE_END", &ClickBuildableStep::instance()},
        {"BUILDING", &ClickBuildableStep::instance()},
        {"CRAFT", &CraftItemStep::instance()},
        {"BUILDING_PLACE", &PlaceBuildableFromMarketStep::instance()},
        {"BUILDING_BOOST", &BuildableBoostStep::instance()},
        {"HOG_END", &PlayHogStep::instance()},
    };
    for (const auto& [type, control] : shared)
        if (step.type == type)
            return control;
    return step.type == "ITEM" ? controlForItem(step) : nullptr;
}

IGuideStep* GuidedExperienceManager::controlForItem(const game::QuestStep& step) {
    if (contains(step.key, "CP_")) {
        const bool isPlace = model::Model::instance().locationCodec().contains(step.key.substr(3));
        return isPlace ? &ClickFriendBarItemStep::instance() : nullptr;
    }
    if (step.hasTag("@SKIP_GUIDED"))
        return nullptr;
    if (step.hasTag("@EXPLORE"))
        return _ownSteps.emplace_back(std::make_unique<ExploreStep>()).get();
    if (FullScreenStep::teaches(&step))
        return &FullScreenStep::instance();
    return _ownSteps.emplace_back(std::make_unique<ItemTypeStep>()).get();
}

void GuidedExperienceManager::_update() {
    if (!_sprite->stage())
        return;
    auto& control = GuidedExperienceControl::instance();
    const game::QuestProgressPtr quest = model::player().quests().findGuidedQuest();
    if (!quest) {
        if (model::player().getScalar(TUT_FINISH_SCALAR) > 0) {
            control.activate(nullptr);
            unlockControls();
        }
        return;
    }

    // The opening quest is guided until it is accepted, and every other from then on.
    const bool opensTutorial = quest->getType().hasTag("@GUIDED_START");
    if (quest->isNew() == opensTutorial)
        control.activate(quest.get());
    else if (opensTutorial)
        control.activate(nullptr);
}

void GuidedExperienceManager::handleGuideStep() {
    GuidedExperienceControl::instance().activate(model::player().quests().findGuidedQuest().get());
}

void GuidedExperienceManager::handleNextStepAfterDoober() {
    GuidedExperienceControl::instance().unpauseForDoobers();
    handleGuideStep();
}

bool GuidedExperienceManager::isActive() const {
    return GuidedExperienceControl::isActive();
}

IGuideStep* GuidedExperienceManager::guidingStep() const {
    return isActive() ? GuidedExperienceControl::instance().activeGuideStep() : nullptr;
}

void GuidedExperienceManager::reposition(int width, int height) {
    _modal.reposition(width, height);
    justUpdateStolenSprite();
    _hints.repositionHint(width, height);
}

// The pointer.

void GuidedExperienceManager::hidePointer() {
    _pointer->sprite()->removeFromParent();
}

void GuidedExperienceManager::showPointer(const DisplayObject& target) {
    const Point corner = target.localToGlobal({});
    const Point scale = globalScale(target);
    _modal.pointerContainer->addChild(_pointer->sprite());
    _pointer->sprite()->setPosition(corner.x + target.width() * scale.x,
                                    corner.y + target.height() * scale.y / 2);
    _sprite->addChildAt(_modal.pointerContainer, 0);
}

void GuidedExperienceManager::setPointerRotation(double degrees) {
    _pointer->sprite()->setRotation(degrees);
}

bool GuidedExperienceManager::showsPointer() const {
    return _pointer->sprite()->isShowing();
}

void GuidedExperienceManager::movePointerToShade(Point screenPoint) {
    _sprite->addChildAt(_modal.pointerContainer, 0);
    _sprite->addChildAt(_modal.shade, 0);
    MovieClip& arrow = *_pointer->sprite();
    _modal.pointerContainer->addChild(arrow);
    arrow.setScale(pointerScale());
    arrow.gotoAndPlay(1);
    arrow.setPosition(_modal.shade->globalToLocal(screenPoint));
}

const display::DisplayObject* GuidedExperienceManager::liftedClip() const {
    const auto& clip = _stolenSpriteHolder.sprite();
    return clip && clip->parent() == _sprite.get() ? clip.get() : nullptr;
}

Rectangle GuidedExperienceManager::getSpotlightHintRect() const {
    return _pointer->sprite()->getBounds(_modal.shade.get());
}

void GuidedExperienceManager::handleBadClick() {
    _pointer->handleBadClick();
    // A wiggle alone goes unseen when the eye is on the tap; the line is said where the player looks.
    if (isActive())
        sayWhereToTap(display::Stage::instance().inputRouter().pointer());
}

void GuidedExperienceManager::handleRefusedKey() {
    _pointer->handleBadClick();
    if (!isActive())
        return;
    // A key has no place of its own: the line is said on what the step waits for, the arrow's target or the
    // hint's button.
    const Point at = [this] {
        if (showsPointer())
            if (const Rectangle box = _pointer->sprite()->getBounds(nullptr); !box.isEmpty())
                return Point{box.x + box.width / 2, box.bottom()};
        if (const auto* button = hintButton())
            return button->getBounds(nullptr).center();
        return display::Stage::instance().inputRouter().pointer();
    }();
    sayWhereToTap(at);
}

const display::DisplayObject* GuidedExperienceManager::hintButton() const {
    const auto* window = _hints.hintWindow();
    return window ? window->okButton() : nullptr;
}

void GuidedExperienceManager::sayWhereToTap(Point at) {
    // The step goes on at the arrow while it shows, and otherwise at the hint's button. With neither, as
    // while the avatar walks to the work that the step has asked for, there is nowhere to send the player:
    // the hint says what is under way.
    const display::DisplayObject* mark = showsPointer() ? _pointer->sprite().get() : hintButton();
    if (!mark)
        return;
    // Over the buttons at the foot of the screen the line would be hidden: it shows just above them.
    constexpr double ABOVE_THE_BUTTONS = 12;
    for (const char* name : {"friendBar_mc", "contextMenu"})
        if (const auto* bar = hud::HUD::instance().sprite()->getChildByName(name); bar && bar->visible())
            if (const Rectangle box = bar->getBounds(nullptr); box.width > 0 && box.contains(at))
                at.y = box.top() - ABOVE_THE_BUTTONS;
    // The line shows above the point that it is given. Beside the arrow or the tick, which would be drawn
    // over it or hide it, it goes under them instead, on what the arrow points at; over them where the screen
    // ends below.
    constexpr double CLEAR_OF_THE_MARK = 64;
    if (const Rectangle box = mark->getBounds(nullptr);
        !box.isEmpty() && at.y > box.top() && at.y < box.bottom() + CLEAR_OF_THE_MARK) {
        const double below = box.bottom() + CLEAR_OF_THE_MARK;
        at.y = below <= display::Stage::instance().stageHeight() ? below : box.top();
    }
    // In the tutorial's own layer: the line is said over a window that the lesson keeps open, too.
    if (!_lines)
        _lines = create<game::FlyTextHandler>(*_sprite);
    const char* line = mark == _pointer->sprite().get() ? "tut_tap_the_arrow" : "tut_tap_the_tick";
    game::FlyTextModule::instance().spawnImportantFlyTextFromLocation(*_lines, hud::textOf(line), at.x, at.y);
}

// Lifting.

bool GuidedExperienceManager::canLift(const DisplayObject& clip) const {
    return clip.parent() && clip.parent() != _modal.shade.get();
}

void GuidedExperienceManager::stealUI(DisplayObjectContainer& clip, double pointAtX, double pointAtY,
                                      int pointerRotation, DisplayObjectContainer* attachTarget,
                                      bool activeOverride, bool pointerAtBottom) {
    if ((!isActive() && !activeOverride) || !canLift(clip))
        return;
    _addPointerAtBottomLayer = pointerAtBottom;
    restoreStolenUI();
    if (!clip.parent())
        return;
    // Windows and menus come, glide and go, and what was lifted out of them must go along.
    _sprite->addEventListener(DisplayEvent::ENTER_FRAME, this, &GuidedExperienceManager::followFormerParent);
    beginLift(clip, {pointAtX, pointAtY}, pointerRotation, attachTarget);
}

void GuidedExperienceManager::stealUIAtPart(DisplayObjectContainer& card, std::string_view part,
                                            Point otherwise) {
    if (const auto* shown = card.find(part); shown && shown->visible()) {
        const Rectangle bounds = shown->getBounds(&card);
        return stealUI(card, bounds.x + bounds.width / 2, bounds.y + bounds.height / 4);
    }
    stealUI(card, otherwise.x, otherwise.y);
}

void GuidedExperienceManager::stealDoober(DisplayObjectContainer& clip, double pointAtX, double pointAtY,
                                          int pointerRotation, DisplayObjectContainer* attachTarget) {
    if (!canLift(clip))
        return;
    _sprite->removeEventListeners(DisplayEvent::ENTER_FRAME, this);
    _pointer->sprite()->setScale(pointerScale());
    beginLift(clip, {pointAtX, pointAtY}, pointerRotation, attachTarget);
}

void GuidedExperienceManager::beginLift(DisplayObjectContainer& clip, Point pointAt, int pointerRotation,
                                        DisplayObjectContainer* attachTarget) {
    _stolenSpriteHolder.setSprite(clip);
    _stolenSpriteHolder.attachTarget = attachTarget ? attachTarget : &clip;
    _stolenSpriteHolder.pointAtX = toInt(pointAt.x);
    _stolenSpriteHolder.pointAtY = toInt(pointAt.y);
    _stolenSpriteHolder.pointerRotation = pointerRotation;
    if (clip.stage())
        finishLift();
}

void GuidedExperienceManager::finishLift() {
    const auto clip = _stolenSpriteHolder.sprite();
    auto* target = dynamic_cast<DisplayObjectContainer*>(_stolenSpriteHolder.attachTarget.get());
    if (!clip || !target)
        return;
    const Point scale = globalScale(*clip);
    clip->setPosition(_modal.shade->globalToLocal(clip->localToGlobal({})));
    clip->setScale(scale.x, scale.y);
    _sprite->addChild(clip);

    MovieClip& arrow = *_pointer->sprite();
    // The arrow is not part of what it points at.
    arrow.removeFromParent();
    const Point tip =
        pointInside(*target, {1.0 * _stolenSpriteHolder.pointAtX, 1.0 * _stolenSpriteHolder.pointAtY});
    if (_addPointerAtBottomLayer)
        target->addChildAt(arrow, 0);
    else
        target->addChild(arrow);
    arrow.setPosition(tip);
    arrow.setRotation(_stolenSpriteHolder.pointerRotation);
    arrow.gotoAndPlay(1);
}

void GuidedExperienceManager::followFormerParent() {
    const hud::StolenSpriteHolder& lifted = _stolenSpriteHolder;
    if (!lifted.sprite())
        return;
    const DisplayObjectContainer* home = lifted.originalParent();
    if (!home || !home->stage())
        return giveBack(lifted, *_sprite, *_pointer->sprite());
    if (lifted.sprite()->parent() == home)
        finishLift();
    if (lifted.sprite()->parent() != _sprite.get())
        return;

    const Point outer = globalScale(*home);
    const Point scale{outer.x * lifted.originalScaleX(), outer.y * lifted.originalScaleY()};
    lifted.sprite()->setPosition(
        _modal.shade->globalToLocal(home->localToGlobal({lifted.originalX(), lifted.originalY()})));
    lifted.sprite()->setScale(scale.x, scale.y);
    if (scale.x != 0 && scale.y != 0)
        _pointer->sprite()->setScale(pointerScale() / scale.x, pointerScale() / scale.y);
}

void GuidedExperienceManager::restoreStolenUI() {
    _pointer->sprite()->setScale(pointerScale());
    _sprite->removeEventListeners(DisplayEvent::ENTER_FRAME, this);
    giveBack(std::exchange(_stolenSpriteHolder, {}), *_sprite, *_pointer->sprite());
}

void GuidedExperienceManager::resetStolenDoobers() {
    _stolenSpriteHolder.resetValues();
}

void GuidedExperienceManager::updateStolenSprite() {
    Log::info("GuidedExperienceManager::updateStolenSprite");
    followFormerParent();
}

void GuidedExperienceManager::justUpdateStolenSprite() {
    if (_modal.shade->width() > 0)
        updateStolenSprite();
}

// What takes taps.

void GuidedExperienceManager::lockControls() {
    hud::HUD::instance().lockTopAndBottomBar();
}

void GuidedExperienceManager::unlockControls() {
    hud::HUD::instance().unlockTopAndBottomBar();
}

void GuidedExperienceManager::disableMouseEvents() {
    _sprite->setMouseEnabled(false);
    _sprite->setMouseChildren(false);
}

void GuidedExperienceManager::enableMouseEvents() {
    _sprite->setMouseEnabled(true);
    _sprite->setMouseChildren(true);
}

// What the player does.

bool GuidedExperienceManager::userClickedObject(iso::BuildableObject& building) {
    IGuideStep* step = guidingStep();
    return step ? step->userClickedObject(building) : checkBadClick(building);
}

bool GuidedExperienceManager::canPerformBuildableAction() const {
    const IGuideStep* step = guidingStep();
    return !step || step->allowsBuildableActions();
}

bool GuidedExperienceManager::userExplored() const {
    const IGuideStep* step = guidingStep();
    return !step || step->allowsExploring();
}

void GuidedExperienceManager::userPurchase(const std::string& itemUid) {
    if (!isActive())
        return;
    if (!model::Model::instance().buildableCodec().contains(itemUid))
        return Log::error("GuidedExperienceManager::userPurchase - failed to purchase for uid: <" + itemUid +
                          ">");
    PlaceBuildableFromMarketStep::instance().userPurchase(itemUid);
}

void GuidedExperienceManager::userBoostedBuildable(const std::string& buildableUid) {
    if (IGuideStep* step = guidingStep())
        step->userBoostedBuildable(buildableUid);
}

void GuidedExperienceManager::buildableStateChanged(iso::BuildableObject& building) {
    if (IGuideStep* step = guidingStep())
        step->stateChanged(building);
}

// The crafting step hears these for as long as it has a step, even one that it has handed over.

void GuidedExperienceManager::userReadyToCollect(const std::string& buildableUid) {
    CraftItemStep::instance().userReadyToCollect(buildableUid);
}

void GuidedExperienceManager::userCraftedItem(const std::string&) {
    CraftItemStep::instance().userCraftedItem();
}

void GuidedExperienceManager::userClickedCraftButton(const std::string&) {
    CraftItemStep::instance().userClickedCraftButton();
}

void GuidedExperienceManager::userOpenedWindow() {
    CraftItemStep::instance().userOpenedWindow();
}

bool GuidedExperienceManager::guidesToDoobers() const {
    const game::QuestProgressPtr quest = model::player().quests().findGuidedQuest();
    return isActive() && quest && quest->getType().hasTag("@GUIDE_DOOBERS");
}

void GuidedExperienceManager::addDoober(MovieClip& skin) {
    if (guidesToDoobers())
        ClickDooberStep::instance().addDoober(skin);
}

void GuidedExperienceManager::dooberLanded(const MovieClip& skin) {
    // The quest may have moved on before the reply's drops reached the place, and the next step shows: the
    // drops, held for the player's tap, would lie under its shade. Out of the drop's own frame.
    if (holdsDoober(skin))
        Clock::schedule({this, [] { GuidedExperienceControl::instance().pauseForLateDoobers(); }}, 0ms);
}

void GuidedExperienceManager::dooberIsGone(MovieClip& skin) {
    // Not only while drops are guided: one that outlived its quest would hold up the next for ever.
    ClickDooberStep::instance().dooberIsGone(skin);
}

bool GuidedExperienceManager::holdsDoober(const MovieClip& skin) const {
    return guidesToDoobers() && ClickDooberStep::instance().isQueued(skin);
}

bool GuidedExperienceManager::holdsDoobers() const {
    return guidesToDoobers() && ClickDooberStep::hasDoobers();
}

void GuidedExperienceManager::pointToPos(Point screenPoint) {
    if (IGuideStep* step = guidingStep())
        step->pointToPos(screenPoint);
}

void GuidedExperienceManager::beaconIsGone() {
    if (IGuideStep* step = guidingStep())
        step->beaconIsGone();
}

// What windows should lift.

std::string GuidedExperienceManager::pointToBoostUID() const {
    return BuildableBoostStep::instance().buildableUID();
}

std::string GuidedExperienceManager::pointToCraftUID() const {
    return CraftItemStep::instance().recipeUID;
}

std::string GuidedExperienceManager::pointToMarketItemUID() const {
    return PlaceBuildableFromMarketStep::instance().pointToMarketItemUID();
}

std::string GuidedExperienceManager::pointToSceneUID() const {
    return PlayHogStep::instance().pointToSceneUID();
}

std::string GuidedExperienceManager::pointToQuestUID() const {
    const auto* step = dynamic_cast<const ItemTypeStep*>(guidingStep());
    return step ? step->pointToQuestUID() : "";
}

DisplayObjectContainer* GuidedExperienceManager::pointToMarketTab_btn() const {
    return PlaceBuildableFromMarketStep::instance().pointToTab_btn;
}

void GuidedExperienceManager::setPointToMarketTab_btn(DisplayObjectContainer* tab) {
    PlaceBuildableFromMarketStep::instance().pointToTab_btn = tab;
}

// Wrong taps outside the tutorial.

bool GuidedExperienceManager::checkBadClick(const iso::BuildableObject& building) {
    if (GuidedExperienceControl::instance().getDisableGuidedExperience())
        return true;

    if (const game::QuestProgressPtr progress = model::player().quests().getBadClickQuest()) {
        const game::QuestType& quest = progress->getType();
        if (_badClickQuest && _badClickQuest != &quest) {
            endBadClickHint();
            _invalidClickCount = 0;
            _badClickQuest = nullptr;
        }
        const Strings hint = split(quest.badClickHint, ":");
        if (hint.size() == 2 && building.buildableUID() != hint[0]) {
            if (_invalidClickCount < _maxInvalidClicks)
                ++_invalidClickCount;
            else if (!_badClickQuest)
                showBadClickHint(quest, hint[0], hint[1]);
            return false;
        }
        if (hint.size() == 2)
            _badClickQuest = &quest;
    }
    endBadClickHint();
    return true;
}

void GuidedExperienceManager::showBadClickHint(const game::QuestType& quest, const std::string& buildableUid,
                                               const std::string& textKey) {
    const auto showGiver = [this, &quest] {
        _hints.setHintGiverImage(quest.getQuestGiverImageURN());
        _hints.showCloseButton(false);
    };
    // Only a tap on that building frees the camera again, so without it nothing may be locked.
    if (!GuidedSpotlightHelper::instance().pointToBuildable(buildableUid, hud::textOf(textKey), 0ms,
                                                            {this, showGiver}))
        return;
    _badClickQuest = &quest;
    setPanningEnabled(false);
}

void GuidedExperienceManager::endBadClickHint() {
    if (_invalidClickCount < _maxInvalidClicks)
        return;
    setPanningEnabled(true);
    _modal.disable();
    _hints.removeHint();
    unlockControls();
    hidePointer();
    GuidedSpotlightHelper::instance().stop();
    _invalidClickCount = 0;
}

} // namespace mirel::guided
