/*
 * Guides the steps that play out in the village: tapping a quest's icon, a building or a dropped
 * item, boosting a building, exploring a tile and using the friend bar. A step puts up shade, hint
 * and pointer through the shared overlay, and its stop() takes them down again. What is not there
 * yet is waited for with a callback, on each frame, at the HUD's readiness or at the end of a
 * camera move, so stop() also has to end such waiting. Tapping and boosting a building both leave
 * the pointing to GuidedSpotlightHelper.
 */
#include "game/guided/WorldSteps.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceControl.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/guided/GuidedSpotlightHelper.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/minigame/hog/SceneManager.h"
#include "game/module/quest/NewQuestContainerView.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/BuildableService.h"
#include "model/Model.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::guided {

using namespace display;

namespace {

/// The tile of the first unfinished step in the constant, which reads "step-x-y-step-x-y".
std::optional<Point> nextExploreTile() {
    // Reads the constant in threes. With "a-3-4-b-5-6", step a is looked up at index 0; once its
    // scalar equals its count, the loop moves on to index 3 and answers (5, 6) for b. Unknown
    // steps are skipped, and a coordinate missing at the end counts as 0. Step ids in the constant
    // cannot contain a dash, since it is the separator.
    const Strings parts = split(hud::constantText("TUT_EXPLORE_TILE"), "-");
    const auto coordinate = [&](std::size_t index) -> double {
        return index < parts.size() ? toInt(toNumber(parts[index])) : 0;
    };
    for (std::size_t index = 0; index < parts.size(); index += 3) {
        const game::QuestStep* step = model::Model::instance().questStepCodec().find(parts[index]);
        if (step && model::player().getScalar(step->uid) != step->count)
            return Point{coordinate(index + 1), coordinate(index + 2)};
    }
    return std::nullopt;
}

} // namespace

// Guides once only: stop() sets `_isComplete` after a step was begun, and from then on this
// returns before touching the overlay.
void ItemTypeStep::doCurrentStep(const game::QuestStep& step, const std::string& questUid) {
    if (_isComplete)
        return;
    begin(step, "ItemTypeStep::currentStep");
    _pointToQuestUID = questUid;
    Log::info("ItemTypeStep::currentStep():modal.enable");
    overlay().modal().enable();
    overlay().hints().placeHintEnum(HintControl::_HINT_TOP_RIGHT);
    // The icon can only be looked up once the quest list exists, so without one the pointing is
    // put off until the HUD reports that it is ready.
    if (hud::HUD::instance().questList())
        pointAtSlot();
    else
        hud::HUD::eventDispatcher().once(hud::HUD::EVENT_HUD_READY, this, &ItemTypeStep::pointAtSlot);
}

void ItemTypeStep::pointAtSlot() {
    _questIcon_mc =
        hud::HUD::instance().newQuestContainerView()->questList()->getQuestListItem(_pointToQuestUID);
    if (!_questIcon_mc)
        return;
    const double middle = _questIcon_mc->require("iconContainer").width() / 2;
    overlay().stealUI(*_questIcon_mc, middle, -10, 0, _questIcon_mc, false, true);
    // The tap itself ends the lesson: stop() is the click handler, and takes this listener off
    // again.
    _questIcon_mc->addEventListener(MouseEvent::CLICK, this, &ItemTypeStep::stop);
}

void ItemTypeStep::stop() {
    Log::info(fmt::format("ItemTypeStep::stop enterd -- _questStep? _pointSetupComplete? {},false",
                          _questStep ? _questStep->toString() : "null"));
    if (!std::exchange(_questStep, nullptr))
        return;
    if (_questIcon_mc)
        _questIcon_mc->removeEventListeners(this);
    overlay().restoreStolenUI();
    overlay().hidePointer();
    overlay().unlockControls();
    overlay().modal().disable();
    overlay().hints().removeHint();
    _isComplete = true;
}

void ClickBuildableStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    begin(step, "ClickBuildableStep::currentStep");
    // CraftItemStep hands over steps with keys like "oven:bread", of which only "oven" names the
    // building. Without a colon, find() gives npos and the whole key is kept.
    _questKey = step.key.substr(0, step.key.find(':'));
    search();
}

// Repeats itself every frame until the building can be pointed at, then takes its own callback
// off.
void ClickBuildableStep::search() {
    if (GuidedSpotlightHelper::instance().pointToBuildable(_questKey))
        Clock::removeEnterFrameCallBack({this, &ClickBuildableStep::search});
    else
        Clock::addEnterFrameCallBack({this, &ClickBuildableStep::search});
}

// Refuses taps on any building but the step's, and on that one while the spotlight points
// elsewhere. Ending the step here also clears `_questStep`, by which
// CraftItemStep::userOpenedWindow() knows that the station is no longer being pointed at.
bool ClickBuildableStep::userClickedObject(iso::BuildableObject& building) {
    if (building.buildableUID() != _questKey ||
        GuidedSpotlightHelper::instance().pointsElsewhereThan(building))
        return false;
    // While the player places or moves something, the tap picks the building up and uses nothing: the pointer
    // stays for the tap that will.
    const auto& modes = game::MobileBuildModeManager::instance();
    if (!modes.isBuildActive() && !modes.isEditActive())
        stop();
    return true;
}

// Takes down the picture but keeps `_questStep`, so the step still guides and stop() still has its
// work to do.
void ClickBuildableStep::beaconIsGone() {
    Log::info("ClickBuildableStep::beaconIsGone():modal.disable");
    overlay().modal().disable();
    overlay().hidePointer();
    overlay().hints().removeHint();
}

void ClickBuildableStep::stop() {
    const game::QuestStep* step = std::exchange(_questStep, nullptr);
    if (!step)
        return;
    Log::info("ClickBuildableStep::stop " + step->type);
    Clock::removeEnterFrameCallBack({this, &ClickBuildableStep::search});
    overlay().hints().removeHint();
    overlay().hidePointer();
    Log::info("ClickBuildableStep::stop():modal.disable");
    overlay().modal().disable();
    GuidedSpotlightHelper::instance().stop();
}

void BuildableBoostStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    begin(step, "BuildableBoostStep::currentStep");
    _buildableUID = step.key;
    // Each start of the step may send one free boost of its own.
    _freeBoostSent = false;
    search();
}

void BuildableBoostStep::search() {
    iso::BuildableObject* building = GuidedSpotlightHelper::instance().pointToBuildable(_buildableUID);
    if (!building)
        return Clock::addEnterFrameCallBack({this, &BuildableBoostStep::search});
    Clock::removeEnterFrameCallBack({this, &BuildableBoostStep::search});
    boostIfFinished(*building);
}

// Covers a building that was still busy when search() found it and gets past its wait or action
// later.
void BuildableBoostStep::stateChanged(iso::BuildableObject& building) {
    if (building.buildableUID() == _buildableUID)
        boostIfFinished(building);
}

void BuildableBoostStep::boostIfFinished(const iso::BuildableObject& building) {
    // Only a wait or an action can be hurried. Once the building is past it (a crop that has grown is ready
    // for its harvest, a done action waits to be collected), the lesson is given for free, or nothing leads on.
    using iso::BuildableStateMachine;
    if (_freeBoostSent || building.state == BuildableStateMachine::MINOR_STATE_WAIT ||
        building.state == BuildableStateMachine::MINOR_STATE_IN_ACTION)
        return;
    // Set before the request goes out, so that a state change the boost brings about cannot send a
    // second one.
    _freeBoostSent = true;
    vexlin::ServerCommunicationManager::instance().buildableService().boostBuildable(
        model::Model::instance().placeModel().currentPlace(), building.objectId(), nullptr, true);
}

bool BuildableBoostStep::userClickedObject(iso::BuildableObject& building) {
    if (building.buildableUID() != _buildableUID ||
        GuidedSpotlightHelper::instance().pointsElsewhereThan(building))
        return false;
    // The lesson goes on in the field's window, whose card takes the arrow: a resize or a pan must not bring
    // the arrow and the first hint back to the field behind it.
    GuidedSpotlightHelper::instance().stop();
    overlay().modal().enable();
    overlay().hints().placeHintEnum(HintControl::_HINT_TOP_LEFT);
    showHint(1);
    return true;
}

void BuildableBoostStep::userBoostedBuildable(const std::string& buildableUid) {
    if (buildableUid == _buildableUID)
        stop();
}

void BuildableBoostStep::stop() {
    const game::QuestStep* step = std::exchange(_questStep, nullptr);
    if (!step)
        return;
    Log::info("BuildableBoostStep::stop " + step->type);
    Clock::removeEnterFrameCallBack({this, &BuildableBoostStep::search});
    // stateChanged() goes by this uid alone and does not look at `_questStep`; left in place, it
    // could still send a free boost after the step has ended.
    _buildableUID.clear();
    overlay().restoreStolenUI();
    overlay().hidePointer();
    overlay().lockControls();
    overlay().modal().disable();
    GuidedSpotlightHelper::instance().stop();
    overlay().hints().removeHint();
}

// The queue holds weak references, so drops destroyed without notice leave empty entries. They are
// swept out before the queue is judged empty or not.
bool ClickDooberStep::hasDoobers() {
    auto& queue = instance()._queue;
    std::erase_if(queue, [](const auto& drop) { return !drop; });
    return !queue.empty();
}

void ClickDooberStep::doCurrentStep(const game::QuestStep&, const std::string&) {
    Log::info("ClickDoobers::start");
    overlay().lockControls();
    Log::info("ClickDoobers::doCurrentStep():modal.enable");
    overlay().modal().enable();
    // Needs a live drop at the front of the queue; hasDoobers() tells whether one is left and
    // sweeps out the dead entries.
    MovieClip& drop = *_queue.front();
    pointAt(drop);
    // Comes after pointAt(), which may have moved the drop in from the screen's edge.
    overlay().hints().placeDooberHint(drop.position());
    // A drop may also vanish without having been picked up.
    Clock::addEnterFrameCallBack({this, &ClickDooberStep::goOnWhenAllAreGone});
}

// Runs each frame and also when the last drop is reported gone. The frame callback is not taken
// off here but in stop().
void ClickDooberStep::goOnWhenAllAreGone() {
    if (hasDoobers())
        return;
    Log::info("ClickDoobers::activating next step");
    overlay().handleNextStepAfterDoober();
}

void ClickDooberStep::pointAt(MovieClip& drop) {
    overlay().stealDoober(drop, 0, -28, 0, drop.findClip("doober_mc"));
    // The camera stays where the tutorial holds it, and a drop may have sprung out past the screen's edge:
    // lifted, it is brought in where the player can reach it, the pointer with it.
    const auto* parent = drop.parent();
    if (!drop.stage() || !parent)
        return;
    constexpr double MARGIN = 24;
    const auto& stage = display::Stage::instance();
    const Rectangle box = drop.getBounds(nullptr);
    const auto pull = [](double low, double high, double limit) {
        // Gives the shift that brings a span back inside the margins. With a limit of 800, a span
        // from -30 to 20 moves by 54, and one from 790 to 830 by -54. One too long to fit, from 30
        // to 900, would need -124, but the max stops at -6, so its near edge rests on the margin.
        return low < MARGIN ? MARGIN - low : high > limit - MARGIN ? std::max(limit - MARGIN - high, MARGIN - low) : 0;
    };
    const Point shift{pull(box.left(), box.right(), stage.stageWidth()),
                      pull(box.top(), box.bottom(), stage.stageHeight())};
    if (shift.x == 0 && shift.y == 0)
        return;
    // The shift is in screen pixels while a position is in the parent's units, so the drop's
    // origin is moved on the screen and then converted back. Under a parent scaled by 2, a shift
    // of 54 pixels becomes 27 units.
    const Point origin = drop.localToGlobal({});
    drop.setPosition(parent->globalToLocal({origin.x + shift.x, origin.y + shift.y}));
}

void ClickDooberStep::addDoober(MovieClip& drop) {
    if (!contains(_queue, &drop))
        _queue.emplace_back(&drop);
}

bool ClickDooberStep::isQueued(const MovieClip& drop) const {
    return std::ranges::any_of(_queue, [&](const auto& queued) { return queued.get() == &drop; });
}

// A drop that was never queued, or one that goes while the tutorial is inactive, moves nothing on.
// Otherwise the pointer goes to the newest drop left, or the next step begins.
void ClickDooberStep::dooberIsGone(MovieClip& drop) {
    if (std::erase(_queue, &drop) == 0 || !GuidedExperienceControl::isActive())
        return;
    overlay().hidePointer();
    if (hasDoobers())
        pointAt(*_queue.back());
    else
        goOnWhenAllAreGone();
}

// This step never calls begin(), so there is no `_questStep` to check and the whole clearing up
// runs on every call.
void ClickDooberStep::stop() {
    Log::info("ClickDoobers::stop");
    Clock::removeEnterFrameCallBack({this, &ClickDooberStep::goOnWhenAllAreGone});
    overlay().resetStolenDoobers();
    Log::info("ClickDoobers::stop():modal.disable");
    overlay().modal().disable();
    overlay().hints().removeHint();
}

void ExploreStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    begin(step, "ExploreStep::currentStep");
    overlay().modal().enable();
    overlay().hints().removeHint();
    // In explore mode the menu has done its part, so the camera goes straight to the tile.
    // Otherwise the tap on the menu's button leads to panToCell().
    if (game::MobileExploreModeManager::instance().isActive())
        return panToCell();

    overlay().hints().placeHintEnum(HintControl::_HINT_TOP_LEFT);
    auto& menu = game::ContextMenuModule::instance();
    menu.showDefaultMenu(true);
    // Answers null while the menu is closed, so that MenuPointer keeps asking it to open.
    _menuItem.pointAt({this, [&menu] { return menu.defaultMenuOpen() ? menu.getLastMenuItem() : nullptr; }},
                      {this, &ExploreStep::panToCell});
}

void ExploreStep::panToCell() {
    // With no unfinished tile left, neither the selection nor the camera is touched.
    const std::optional<Point> cell = nextExploreTile();
    if (!cell)
        return;
    _cell = *cell;
    game::ExplorationManager::instance().setForceExplorationSelection(toInt(_cell.x), toInt(_cell.y));
    gpurenderer::World::instance().camera().moveLerp(_cell.x, _cell.y, GuidedSpotlightHelper::panDuration(),
                                                     {this, &ExploreStep::pointAtCell});
}

void ExploreStep::pointAtCell() {
    hud::HUD::instance().closeWindow();
    Log::info("ExploreStep::pointToPos():modal.enable , step uid " + _questStep->uid);
    overlay().modal().enable();
    overlay().lockControls();
    overlay().setPointerRotation(0);
    placeOverCell();
    // A window that is resized, or turned on a phone, shows the cell elsewhere on the screen.
    auto& world = gpurenderer::World::instance().events();
    // The step may get here again without a stop() in between; removing first leaves a single
    // listener.
    world.removeEventListener(Event::CHANGE, this, &ExploreStep::placeOverCell);
    world.addEventListener(Event::CHANGE, this, &ExploreStep::placeOverCell);
}

// Reads `_questStep` unchecked, so it may run only while the step guides. The pointer moves first,
// because _makeSpotlight() measures the light from where the pointer stands.
void ExploreStep::placeOverCell() {
    const Point point = gpurenderer::CoordinateConvertor::convertFromTileToScreen(_cell);
    overlay().movePointerToShade(point);
    overlay().hints().placeHint(point);
    showHint(_questStep->tutorialHints.size() > 1 ? 1 : 0);
    _makeSpotlight(point);
}

void ExploreStep::_makeSpotlight(Point screenPoint) {
    Log::info(fmt::format("ExploreStep::_makeSpotlight() spot the beacon(x={}, y={})", toText(screenPoint.x),
                          toText(screenPoint.y)));
    const double stamp = game::ExplorationManager::instance().getStampWidth();
    // The stamp is a patch of the world, which a larger screen and the camera's zoom show larger, as they do
    // the pointer: at a fixed size the light would end above the tip of a pointer grown with the screen.
    const double side =
        (stamp > 0 ? stamp : DEFAULT_BEACON_WIDTH) * gpurenderer::World::instance().camera().getZoom();
    Log::info("ExploreStep::_makeSpotlight:defaultBeaconWidth:" + toText(side));

    const Rectangle pointer = overlay().getSpotlightHintRect();
    _spotLight.stopCheck();
    // Centres the square on the pointer and starts it at the pointer's top. A stamp of 64 at zoom
    // 1.5 gives a side of 96; with a pointer at x 100 that is 40 wide, the light runs from 72 to
    // 168, with both middles at 120.
    const Rectangle spot{pointer.x + (pointer.width - side) / 2, pointer.y, side, side};
    _spotLight.drawSpotLight(*overlay().modal().shade, GuidedSpotlightHelper::MARKER_COLOR, spot);
    // Has to follow placeHint() in placeOverCell(), since a target holds only until the next
    // placement.
    overlay().hints().setTarget(spot);
}

void ExploreStep::stop() {
    if (!std::exchange(_questStep, nullptr))
        return;
    game::ExplorationManager::instance().setForceExplorationSelection();
    // With `_questStep` gone, placeOverCell() must not be called any more, and the camera move
    // that was to end in pointAtCell() is stopped for the same reason.
    gpurenderer::World::instance().events().removeEventListener(Event::CHANGE, this, &ExploreStep::placeOverCell);
    gpurenderer::World::instance().camera().stopMoveLerp({this, &ExploreStep::pointAtCell}, true);
    _menuItem.cancel();
    overlay().hints().removeHint();
    overlay().hidePointer();
    Log::info("ExploreStep::stop():modal.disable");
    overlay().modal().disable();
    _spotLight.clearSpotRing();
    _spotLight.destroy();
}

// While a scene is on the screen, only its close button is enabled. The step is not begun then, so
// on an idle object a later stop() finds nothing to undo.
void ClickFriendBarItemStep::doCurrentStep(const game::QuestStep& step, const std::string&) {
    if (const auto& scenes = game::hog::SceneManager::instance(); scenes.isSceneOnScreen())
        return scenes.getTopUI()->enableCloseButton();

    begin(step, "ClickFriendBarItemStep::docurrentStep");
    Log::info("ClickFriendBarItemStep::docurrentStep():modal.enable");
    overlay().modal().enable();
    overlay().disableMouseEvents();
    overlay().hints().placeHintEnum(HintControl::_HINT_CENTER);
}

void ClickFriendBarItemStep::stop() {
    if (!std::exchange(_questStep, nullptr))
        return;
    overlay().modal().disable();
    overlay().hints().removeHint();
    // Undoes the disableMouseEvents() of doCurrentStep(); the early return above keeps the two
    // paired.
    overlay().enableMouseEvents();
}

void ClickFriendBarItemStep::beaconIsGone() {
    overlay().hidePointer();
    overlay().lockControls();
}

} // namespace mirel::guided
