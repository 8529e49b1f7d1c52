/*
 * Keeps a placed building in step with its record and turns that record into what the player sees.
 * init loads the fields and then lets the state machine act on them; taps, boosts and staffing
 * also go through the machine, while the increment methods move the repeat and step counters.
 * Showing progress is a loop: the art handler picks a frame and calls handleProgressTime while
 * time is left, whose timer runs countDown, which asks the art handler again. Once the retired
 * flag is set, taps, property tags, new dials and new indicators are refused.
 */
#include "iso/world/BuildableObject.h"

#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "foundation/Log.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObjectArtHandler.h"
#include "iso/world/GameObjectFactory.h"
#include "iso/world/TagGenerator.h"
#include "model/content/BuildSequence.h"
#include "model/content/CoreCodecs.h"
#include "model/player/PlayerBuckets.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::iso {

using gpurenderer::CoordinateConvertor;
using model::Model;

namespace {

// An end time that is not finite becomes 0, which stands for no end time, so later arithmetic on
// it stays finite.
double timeArgument(const engine::TagFields& arguments, std::size_t index) {
    const double seconds = arguments.number(index);
    return std::isfinite(seconds) ? seconds : 0;
}

// A type without a sequence has 0 steps, which makes isMajorStepsCompleted true from the start.
int stepCountOf(const game::Buildable& type) {
    return type.sequence ? std::ssize(type.sequence->steps) : 0;
}

} // namespace

// An object of another class under that id also gives null, through the cast.
BuildableObject* BuildableObject::find(std::string_view objectId) {
    auto* engine = engine::Command::existing();
    return engine ? dynamic_cast<BuildableObject*>(engine->sPlace().getGOBByID(objectId)) : nullptr;
}

BuildableObject::BuildableObject(Setup setup)
    : GameObject(std::move(setup)), _stateMachine(std::make_unique<BuildableStateMachine>(*this)) {}

// Defined here because the header merely declares the state machine, and the unique_ptr needs the
// full type to delete it.
BuildableObject::~BuildableObject() = default;

bool BuildableObject::clientEvent(std::string_view operation, const engine::TagFields& arguments) {
    if (operation == "init")
        init(arguments);
    else if (operation == "setVisible")
        setIsVisible(arguments.isOne(0));
    else
        return false;
    return true;
}

void BuildableObject::init(const engine::TagFields& arguments) {
    _buildableUID = arguments.text(0);
    // Drops the cached row, so that the next getBuildableType looks up the new uid.
    _type = nullptr;
    majorSeqStep = arguments.integer(1);
    minorRepeatCount = arguments.integer(2);
    state = arguments.integer(3);
    endWaitStateTime = timeArgument(arguments, 4);
    endActionStateTime = timeArgument(arguments, 5);
    timeRemaining = arguments.integer(6);
    indicatorId = arguments.integer(7);
    progressBarId = arguments.integer(8);
    // Being stored decides whether it shows, whatever the argument before says.
    setIsStored(arguments.isOne(10));
    setModuleParams(arguments.text(11));
    takeFootprint();

    const auto& type = getBuildableType();
    sendProperty("object_storable", type.hasTag("@ATTRIB_STORESELL") ? "true" : "false");
    sendProperty("object_movable", type.hasTag("@ATTRIB_MOVEROTATE") ? "true" : "false");
    const bool isWorking = state == BuildableStateMachine::MINOR_STATE_IN_ACTION;
    sendProperty("object_type", isWorking ? "working" : "building_in_construction");

    _stateMachine->setBuildable(*this);
    // Art that arrives later gets its frame chosen then, through countDown.
    if (artAssetInstance)
        artAssetInstance->addArtLoadedListener({this, &BuildableObject::countDown});
    initObjectInPlace();
    _stateMachine->doState();

    if (game::MobileExploreModeManager::instance().isActive())
        setAlpha(game::MobileExploreModeManager::EXPLORE_MODE_ALPHA);
    // Sent last, so that listeners find the object with its state, art frame and properties set
    // up.
    gpurenderer::World::instance().events().dispatchEvent(ObjectEvent(ObjectEvent::ADD_OBJECT, objectId()));
}

/// Footprints are square, whatever the second number says.
void BuildableObject::takeFootprint() {
    // A size of -1 has not been worked out yet. The text "3x2" gives 3 by 3, and the physics
    // manager is told that the object changed.
    if (_footPrintX == -1 || _footPrintY == -1) {
        if (const auto& footprint = getBuildableType().footprint; !footprint.empty())
            _footPrintX = _footPrintY = toInt(before(footprint, "x"));
        game::PlacePhysicsManager::instance().dirtyObject(*this);
    }
    // Shifts the image by half a tile height for each row beyond the first; a footprint of 3 gives
    // one whole tile height.
    if (_footPrintY > 1)
        setImageOffsets(imageOffsetX(), (_footPrintY - 1.0) * CoordinateConvertor::TILE_HEIGHT / 2);
}

void BuildableObject::retire() {
    removeProgressBar();
    // The order of these two calls matters. The first forgets the normal indicator's class, so
    // that the second, on removing the bucket indicator, has nothing to put back.
    removeIndicator();
    removeIndicator(true);
    _stateMachine->clearQuiesce();
    _isRetired = true;
}

void BuildableObject::dispose() {
    _isRetired = true;
    _stateMachine->clearQuiesce();
    // The timer and the art listener both call back into this object, so they are dropped before
    // the base class disposes of it.
    Clock::cancel(std::exchange(_progressTimer, 0));
    if (artAssetInstance)
        artAssetInstance->removeArtLoadedListener({this, &BuildableObject::countDown});
    GameObject::dispose();
}

game::Buildable& BuildableObject::getBuildableType() const {
    if (!_type)
        _type = &Model::instance().buildableCodec().getBuildable(_buildableUID);
    return *_type;
}

// Storing takes the dial and the normal indicator away; unstoring makes the object visible but
// does not bring them back.
void BuildableObject::setIsStored(bool stored) {
    _isStored = stored;
    setIsVisible(!stored);
    if (stored) {
        removeIndicator();
        removeProgressBar();
    }
}

std::string BuildableObject::moduleParam(std::string_view key) const {
    const auto* value = moduleParams.find(key);
    return value ? *value : std::string();
}

void BuildableObject::setModuleParams(std::string_view encoded) {
    setModuleParamsFromArray(engine::decodeList(encoded));
}

// Replaces the whole set. An entry "KEY:7" stores "7" under "KEY", and a later entry with the same
// key overwrites an earlier one.
void BuildableObject::setModuleParamsFromArray(const Strings& entries) {
    moduleParams.clear();
    for (const auto& entry : entries) {
        const auto parts = split(entry, ":");
        moduleParams[parts.front()] = pieceAt(parts, 1);
    }
}

// A tap is dropped while a boost is pending, after retirement, and while the state machine waits
// for a response.
void BuildableObject::useBuildable() {
    if (!preventInteraction && !_isRetired && !_stateMachine->waitingForResponse)
        _stateMachine->userClickedBuildable();
}

void BuildableObject::spawnLabelFlytext() const {
    constexpr double FIRST_AMOUNT_WITHOUT_TEXT = 5;
    const Point at = CoordinateConvertor::convertFromProjectionToScreenSpace(projectionPoint);
    const auto& type = getBuildableType();
    auto& flyTexts = game::FlyTextModule::instance();

    // The first scalar whose amount is at least 1 and below 5 decides, and its text replaces the
    // label. An amount of 3 shows the text; with 5 the search goes on, and ends at the label if no
    // other scalar fits.
    for (const auto& [scalar, text] : type.dynamicFlyTextDictionary) {
        const double amount = model::player().getScalar(scalar);
        if (amount >= 1 && amount < FIRST_AMOUNT_WITHOUT_TEXT)
            return flyTexts.spawnImportantFlyTextFromLocation(
                Model::instance().stringList().getString(text).toString(), at.x, at.y);
    }
    if (type.label && type.label != model::NO_VALUE)
        flyTexts.spawnLabelFlyTextFromLocation(type.uid, at.x, at.y);
}

void BuildableObject::boost(int seconds) {
    if (!getBuildableType().sequence)
        return;

    // A loaded record keeps the end times of phases that are over, so only the state tells which one runs.
    if (state == BuildableStateMachine::MINOR_STATE_IN_ACTION) {
        _stateMachine->clearQuiesce();
        // The end time is brought forward before the transition, so whatever reads it there sees
        // the shortened action.
        endActionStateTime -= seconds;
        _stateMachine->progressState(BuildableStateMachine::MINOR_STATE_COLLECT, {.boosted = true});
    } else if (state == BuildableStateMachine::MINOR_STATE_WAIT) {
        _stateMachine->clearQuiesce();
        _stateMachine->progressState(BuildableStateMachine::MINOR_STATE_READY, {.boosted = true});
    }
}

void BuildableObject::finishStaffing() {
    _stateMachine->progressState(BuildableStateMachine::MINOR_STATE_IN_ACTION);
}

void BuildableObject::rewardBuckets() {
    if (bucketIndicatorId > 0)
        Model::instance().playerBuckets().rewardBucket(_buildableUID, {}, toInt(x()), toInt(y()), objectId());
}

// Steps count from 1, so step 1 is the list's entry 0. A step of 0 or less quietly means none,
// while one past the end is logged.
game::SequenceStep* BuildableObject::getMajorStep() const {
    if (majorSeqStep <= 0)
        return nullptr;
    const auto& type = getBuildableType();
    if (majorSeqStep <= stepCountOf(type))
        return type.sequence->steps[majorSeqStep - 1];

    Log::warn(fmt::format("BuildableObject:getMajorStep:{}:does not have the sequenc index of:{}",
                          _buildableUID, majorSeqStep));
    return nullptr;
}

bool BuildableObject::isMinorStepCompleted() const {
    const auto* step = getMajorStep();
    // With 3 repeats the step is on its last one at a count of 2, since 2 + 1 reaches 3. The sum
    // is floating point and cannot overflow an int. Without a step the answer is false.
    return step && minorRepeatCount + 1.0 >= step->repeatCount;
}

bool BuildableObject::isMajorStepsCompleted() const {
    return majorSeqStep >= stepCountOf(getBuildableType());
}

// For a step of 3 repeats, successive calls take the count from 0 to 1 to 2, and the third call
// resets it to 0 and moves on to the next major step.
void BuildableObject::incrementMinorStep() {
    if (isMinorStepCompleted()) {
        minorRepeatCount = 0;
        incrementMajorStep();
    } else {
        ++minorRepeatCount;
    }
}

// On the last step the number stays as it is, and the completion action decides what follows.
void BuildableObject::incrementMajorStep() {
    if (isMajorStepsCompleted())
        completeSequence();
    else
        ++majorSeqStep;
}

// Index 2 makes majorSeqStep 3. The step begins in its wait state with no repeats collected.
void BuildableObject::gotoMajorStep(int stepIndex) {
    majorSeqStep = toInt(stepIndex + 1.0);
    minorRepeatCount = 0;
    state = BuildableStateMachine::MINOR_STATE_WAIT;
}

void BuildableObject::completeSequence() {
    const auto& type = getBuildableType();
    // The action is a keyword with an optional argument: "GOTO=2" splits into "GOTO" and "2", and
    // so leads to major step 3. An unknown keyword changes nothing, and the completion is logged
    // in each case.
    const auto action = split(type.sequence ? type.sequence->completeAction : "", "=");
    const auto& keyword = action.front();

    if (keyword == "DIE") {
        TagGenerator::instance().sendGoneCommand(*this);
        analytics().logGameAction("bldg" + type.biType, _buildableUID + "_cleared");
    } else if (keyword == "GOTO") {
        gotoMajorStep(toInt(pieceAt(action, 1)));
        analytics().logGameAction("bldg_" + type.objecttype, _buildableUID + "_goto");
    } else if (keyword == "SPAWN") {
        TagGenerator::instance().killAndSpawnCommand(*this, pieceAt(action, 1));
    }
    analytics().logGameAction("bldg_" + type.objecttype, _buildableUID + "_action_complete");
}

void BuildableObject::sendProperty(std::string_view name, const std::string& value) const {
    if (!_isRetired)
        TagGenerator::instance().sendTag("O_PROP", {objectId(), "0:143", name, value});
}

void BuildableObject::outputPropsToUser() {
    BuildableObjectArtHandler::instance().updateProgress(*this);
    sendProperty("toolTipData", engine::joinArguments({_buildableUID, majorSeqStep, minorRepeatCount, state,
                                                       endWaitStateTime}));
}

void BuildableObject::handleProgressTime() {
    constexpr int UPDATES_PER_PHASE = 10;
    // Stamped before the early returns, since countDown measures the elapsed time from here.
    _progressStamp = Clock::currentTimeMS();
    const auto* step = getMajorStep();
    if (!step)
        return;

    // A step with a wait is timed during the wait, one without during its action. In other states
    // no timer is set.
    const bool hasWait = step->waitTimeMs != 0;
    if (state !=
        (hasWait ? BuildableStateMachine::MINOR_STATE_WAIT : BuildableStateMachine::MINOR_STATE_IN_ACTION))
        return;
    // The step's times are used as seconds here, whatever their names say: 60 makes a phase of a
    // minute, with a new frame chosen after 6 seconds.
    const Millis phase = 1.0s * (hasWait ? step->waitTimeMs : step->actionTimeMs);
    _progressTimer = Clock::reschedule(_progressTimer, {this, &BuildableObject::onProgressTimer},
                                       phase / UPDATES_PER_PHASE);
}

void BuildableObject::onProgressTimer() {
    // The timer has fired, so its id is cleared before countDown, which may set a new one.
    _progressTimer = 0;
    countDown();
}

void BuildableObject::countDown() {
    // Without a stamp, as when the art loads before any countdown began, the remaining time is
    // left alone. It stops at 0 when more time has passed than was left.
    if (_progressStamp)
        timeRemaining = toInt(std::max(0.0, timeRemaining - (Clock::currentTimeMS() - *_progressStamp)));
    BuildableObjectArtHandler::instance().updateProgress(*this);
}

Point BuildableObject::indicatorOffset() const {
    return {getBuildableType().indicatorOffsetX(), getBuildableType().indicatorOffsetY()};
}

void BuildableObject::showProgressBar(int totalTime) {
    // The old dial goes first, so a retired or stored object ends up without one.
    removeProgressBar();
    if (_isRetired || _isStored)
        return;

    if (const auto* step = totalTime <= 0 ? getMajorStep() : nullptr)
        totalTime = step->actionTimeMs;
    // The current time is rounded up, which shortens the display: an end at 100 with the clock at
    // 90.3 leaves 9 seconds.
    const int secondsLeft = toInt(endActionStateTime - std::ceil(modelSeconds()));
    progressBarId = TagGenerator::instance().addProgressBar(objectId(), _buildableUID, majorSeqStep,
                                                            totalTime, secondsLeft, true, indicatorOffset());
}

void BuildableObject::removeProgressBar() {
    if (progressBarId != 0)
        TagGenerator::instance().deleteUI(std::exchange(progressBarId, 0));
}

void BuildableObject::addIndicator(std::string_view indicatorClass) {
    // A hidden or retired object loses its normal indicator instead of gaining one.
    if (!isVisible() || _isRetired)
        return removeIndicator();

    auto& tags = TagGenerator::instance();
    // The normal marker is taken down for either class. For a bucket indicator,
    // normalIndicatorType keeps its value, so that removeIndicator can put the marker back.
    if (indicatorId != 0)
        tags.deleteUI(std::exchange(indicatorId, 0));

    if (indicatorClass != BUCKETS_INDICATOR_CLASS) {
        const auto* step = getMajorStep();
        normalIndicatorType = indicatorClass;
        indicatorId = tags.addIndicator(objectId(), normalIndicatorType, step ? step->indicatorFrame : "",
                                        indicatorOffset());
    } else if (bucketIndicatorId == 0) {
        bucketIndicatorId = tags.addIndicator(objectId(), indicatorClass, {}, indicatorOffset());
    }
}

void BuildableObject::removeIndicator(bool removeBucketIndicator) {
    auto& tags = TagGenerator::instance();
    // Taken out before anything else, because addIndicator below writes this field again.
    const auto remembered = std::exchange(normalIndicatorType, {});
    if (removeBucketIndicator && bucketIndicatorId != 0) {
        tags.deleteUI(std::exchange(bucketIndicatorId, 0));
        if (!remembered.empty())
            addIndicator(remembered);
    } else if (indicatorId != 0) {
        tags.deleteUI(std::exchange(indicatorId, 0));
    }
}

} // namespace mirel::iso
