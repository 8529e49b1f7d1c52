/*
 * A play starts in `startScene`, which clears what the last play left, then waits for the shared
 * "complete" event, because the scene's movie may load later. `onSceneReady` then fills the bars,
 * derives the points from the scene's row and the constants, and begins to listen for taps. From
 * there `onTap` leads either to `foundItem`, which scores and feeds the chain timer, or to
 * `onMiss`, which may lock the scene for some seconds. When the bottom bar reports the end,
 * `onFinish` hands over score, times and hints. The bars, the root container and both tables must
 * be set before a play starts.
 */
#include "game/module/minigame/hog/SceneManager.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/hog/anim/FoundHogAnimators.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "model/content/ConstantCodec.h"
#include "model/Model.h"
#include "model/condition/ConditionManager.h"
#include "model/content/StringList.h"
#include "model/player/IStoreScalars.h"
#include "platform/Time.h"
#include "platform/display/Display.h"
#include "services/InGameBITracking.h"
#include "shell/FrontController.h"
#include "system/sound/SoundManager.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::game::hog {

using display::DisplayObject;
using display::MovieClip;
using shell::FrontController;

namespace {

constexpr const char* SCENE_CONTAINER = "sceneContainer_mc";
constexpr std::uint32_t LOCKOUT_COLOR = 0x000000;
constexpr double LOCKOUT_ALPHA = 0.7;

// A constant without a row reads as empty text, just like one whose text is empty.
std::string constantText(std::string_view uid) {
    const auto* row = FrontController::instance().getConstantCodec().find(uid);
    return row ? row->string : std::string();
}

std::uint32_t wholeConstant(std::string_view uid) {
    return toUint(toNumber(constantText(uid)));
}

// In this class the sounds of a find and of a lockout depend on it; the rules and the score do
// not.
bool isTalvorn() {
    return FrontController::instance().gameCode() == "talvorn";
}

/// Whether a clip on the chain of parents is a direct child of the scene container.
bool liesInScene(const DisplayObject* target) {
    // The test looks at the parent's name, so a tap whose target is the container itself does not
    // count, while one on a clip at any depth inside it does. A null target gives false.
    for (const DisplayObject* object = target; object && object->parent(); object = object->parent())
        if (object->parent()->name() == SCENE_CONTAINER)
            return true;
    return false;
}

} // namespace

void SceneManager::onCreated() {
    auto& front = FrontController::instance();
    front.registerUIClientEventHandler("guidedEndHog", {this, [this](const std::string&) {
                                                            // Thrown before anything is sent, so neither the
                                                            // front controller nor the condition manager hears
                                                            // of an end without a scene.
                                                            if (!_activeScene || !_activeScene->getSceneDataProvider())
                                                                throw std::runtime_error("no active scene");
                                                            const std::string& scene =
                                                                _activeScene->getSceneDataProvider()->uid;
                                                            // The scene's uid is joined on without a separator:
                                                            // scene "attic" sends "guidedEndHogattic".
                                                            FrontController::instance().send("guidedEndHog" + scene);
                                                            model::Model::instance().conditionManager()
                                                                .guidedSceneEnded(scene);
                                                        }});
    front.registerUIClientEventHandler("hogCheat", {this, &SceneManager::toggleCheatMode});
}

double SceneManager::now() {
    return platform::Time::uptimeMs();
}

// Returns the scene at once, perhaps before its movie has loaded; the bars and the tap listener
// follow in `onSceneReady`. The old play is cleared while `_activeScene` still points to the old
// scene, since `endLockout` gives the mouse back to that scene's view.
std::shared_ptr<Scene> SceneManager::startScene(const std::string& uid) {
    _uid = uid;
    allowClicks = true;
    // The clips of the scene before must not stay with the throttler, nor its lockout on the stage, nor its
    // finds' flights, whose points would land in this play's score.
    if (_activeScene)
        _activeScene->removeAllAnimationThrottling();
    endLockout();
    FoundHogAnimations::instance().clear();
    resetPlay();

    SceneType* row = _scenes ? _scenes->getScene(uid) : nullptr;
    if (!row)
        throw std::runtime_error("SceneManager.startScene(): no scene " + uid);
    auto scene = create<Scene>();
    scene->setSceneItems(_sceneItems ? _sceneItems->getSceneItems() : SceneItems{});
    _activeScene = scene;
    // Listening starts before the row is handed over, so that a scene that is ready within that
    // very call is still heard.
    Scene::events().addEventListener(Event::COMPLETE, this, &SceneManager::onSceneReady);
    scene->setDataProvider(*row);
    return scene;
}

// Clears the counts of one play. `guidedItemUid` and `cheatMode` are not touched and so carry over
// into the next play.
void SceneManager::resetPlay() {
    _basePtsPerItem = 0;
    _scenePlayStartTime = 0;
    _scenePlayEndTime = 0;
    // A timer left running would call `onChainEnd` in the new play and break a chain that it does
    // not belong to.
    if (_bonusTimer)
        Clock::cancel(_bonusTimer);
    _bonusTimer = 0;
    _currentChainLength = 0;
    _bonusPerChain = 0;
    _bonusTimerDuration = 0;
    _numBadClicks = 0;
    _maxBadClicks = 0;
    _badClicksSeconds = 0;
    _badClickTimeout = 0;
    _badClickCountdown = 0;
    _hintsUsed.clear();
    _currentSceneFinalScore = 0;
    _currentSceneChainBonus = 0;
    // `onTap` marks finds on the rows of this table, which is used again from play to play.
    if (_sceneItems)
        _sceneItems->resetSceneItems();
}

void SceneManager::onSceneReady(Event& event) {
    // All scenes share the event, so a scene started before can be the one that is ready.
    if (const auto* ready = dynamic_cast<SceneReadyEvent*>(&event); ready && &ready->scene != _activeScene.get())
        return;
    // Without a bar or the root container the play cannot be set up. The listener goes too, so a
    // later event does not try again for this play.
    if (!validateSceneInstance()) {
        Scene::events().removeEventListeners(Event::COMPLETE, this);
        return;
    }
    // Here the listener stays, so that a later "complete" can still set up the play.
    if (!_activeScene->scene_mc())
        return;
    Scene::events().removeEventListeners(Event::COMPLETE, this);

    Scene& scene = *_activeScene;
    // The screens may have put the view on the stage while its movie loaded: its play starts now, then.
    if (scene.scene_mc()->stage())
        onSceneAdded();
    else
        scene.scene_mc()->once(display::DisplayEvent::ADDED_TO_STAGE, this, &SceneManager::onSceneAdded);
    SceneType& row = *scene.getSceneDataProvider();
    _topUI->setTitle(row.getTitle());
    _bottomUI->setData(scene);
    _bottomUI->events().once(Event::COMPLETE, this, &SceneManager::onFinish);

    // The scene's base score is shared out over the items and rounded up; a scene without items
    // gets 0 instead of a division by zero. With a base of 1000 and 12 items a find is worth
    // ceil(83.3) = 84, and each step of a chain adds half of that, 42.
    const auto chosen = scene.staticHiddenItems.size();
    const double base = row.base_max_score;
    _basePtsPerItem = chosen == 0 ? 0 : toUint(std::ceil(base / double(chosen)));
    _bonusTimerDuration = wholeConstant("BONUS_TIMER_DURATION");
    _bonusPerChain = toUint(_basePtsPerItem / 2.0);
    _topUI->setBonusTimerDuration(_bonusTimerDuration);

    // The rule is one text of numbers parted by spaces. The first is the run of misses that brings
    // a lockout, the third the lockout's length in seconds: "5 10 3" locks for 3 seconds at the
    // fifth miss in a row.
    const Strings rule = split(constantText("BAD_CLICKS_RULE"), " ");
    _maxBadClicks = toUint(toNumber(pieceAt(rule, 0)));
    _badClicksSeconds = toUint(toNumber(pieceAt(rule, 1)));
    _badClickTimeout = toUint(toNumber(pieceAt(rule, 2)));

    // The listener is not removed when a play ends, so a container that serves again already has
    // it.
    if (!_rootContainer->hasEventListener(display::MouseEvent::CLICK))
        _rootContainer->addEventListener(display::MouseEvent::CLICK, this, &SceneManager::onTap);
}

// Logs just the first thing missing, in the order listed here.
bool SceneManager::validateSceneInstance() {
    const char* missing = !_activeScene     ? "_activeScene"
                          : !_topUI         ? "_topUI"
                          : !_bottomUI      ? "_bottomUI"
                          : !_rootContainer ? "_rootContainer"
                                            : nullptr;
    if (missing)
        Log::error(std::string("SceneManager._validateSceneInstance(): no ") + missing);
    return !missing;
}

// The clock of the play starts when the view is on the stage, so loading time does not lower the
// time bonus.
void SceneManager::onSceneAdded() {
    _scenePlayStartTime = now();
    const auto& scalars = FrontController::instance().scalarStorage();
    // The scene's scalar runs two ahead of the play number: 3 gives play 1 and 5 gives play 3.
    // Lower values are held at 1.
    const std::int32_t playNumber = std::max(1, toInt(scalars.getScalar(_uid)) - 2);
    services::InGameBITracking::trackGameAction(_uid, "start_play", scalars, fmt::format("play_num_{}", playNumber));
}

// Tries each object under the point, not just the topmost, so an item can be found beneath other
// art, and one tap can find several items.
void SceneManager::onTap(display::MouseEvent& event) {
    if (!_rootContainer || !_rootContainer->stage() || !allowClicks || !_activeScene || !_sceneItems)
        return;
    auto* stage = _rootContainer->stage();
    const Point point{event.stageX, event.stageY};
    bool found = false;
    // A find moves its clip out of the scene, so the walk is over what lay there before the first find.
    std::vector<std::shared_ptr<DisplayObject>> hits;
    for (auto* element : stage->getObjectsUnderPoint(point))
        hits.push_back(element->shared());
    for (const auto& element : hits) {
        // What is hit is a piece of art; the item's clip is its direct parent.
        auto* candidate = dynamic_cast<MovieClip*>(element->parent());
        if (!candidate)
            continue;
        // Item uids join the clip's name and the scene's uid: clip "lamp" in scene "attic" is
        // "lamp_attic".
        const std::string itemUid = candidate->name() + "_" + _uid;
        auto* item = _sceneItems->getSceneItem(itemUid);
        if (!item || !item->isSelectable())
            continue;
        if (!guidedItemUid.empty() && guidedItemUid != itemUid)
            continue;
        // Nothing is scored until the scene has given the clip up. A refusal leaves the item
        // unfound, and the walk goes on.
        if (!_activeScene->remove(candidate->name()))
            continue;
        item->setIsFound(true);
        foundItem(*candidate);
        found = true;
        _numBadClicks = 0;
        // The last find fixes the end time, on which the time bonus rests. The scene is tested
        // again because `foundItem` sends events, whose listeners may act on this manager.
        if (_activeScene && _activeScene->getHiddenItems().empty()) {
            _scenePlayEndTime = now();
            track("end_play", Value::map({{"total_play_time", toInt(_scenePlayEndTime - _scenePlayStartTime)},
                                          {"last_item_name", candidate->name()}}));
        }
    }
    // Taps on the bars are not misses. A tap on an item that is not selectable, or not the guided
    // one, is a miss if it lies in the scene.
    if (!found && liesInScene(dynamic_cast<DisplayObject*>(event.target())))
        onMiss();
}

// Scores one find and sends its clip to its tile. With 84 points per item and 42 per chain step,
// three quick finds bring 84, 126 and 168 points, and the chain bonus grows to 126. The caller
// must have checked that the item has a row, as it is used here without a test.
void SceneManager::foundItem(MovieClip& candidate) {
    _bottomUI->prepNextTile();

    // A timer still running means that the last find was recent enough to chain. It is cancelled
    // and started anew, so each find opens a full time window for the next one.
    if (_bonusTimer) {
        ++_currentChainLength;
        _topUI->resetBonusBar();
        _topUI->setBonusMultiplier(_currentChainLength + 1);
        Clock::cancel(_bonusTimer);
    }
    _bonusTimer = Clock::schedule({this, &SceneManager::onChainEnd}, Millis(_bonusTimerDuration));

    const std::uint32_t chainPart = _currentChainLength * _bonusPerChain;
    const std::uint32_t points = _basePtsPerItem + chainPart;
    _currentSceneChainBonus += chainPart;
    _currentSceneFinalScore += points;
    FoundHogPointsAnimator::start(candidate, points, _currentChainLength + 1);

    auto* item = _sceneItems->getSceneItem(candidate.name() + "_" + _uid);
    auto* tile = _bottomUI->getTile(*item);
    // The last child is drawn on top, so the tile is not covered by its neighbours.
    if (tile && tile->parent())
        tile->parent()->setChildIndex(*tile, tile->parent()->numChildren() - 1);

    // The find's own event stays on the clip: containers do not hear it.
    candidate.dispatchEvent(Event(ITEM_FOUND, false));
    // The sound rises with the chain and stops at the third: chain lengths 0, 1 and 2 play 1, 2
    // and 3, and longer ones stay at 3.
    if (isTalvorn())
        sound::SoundManager::instance().playSound(
            fmt::format("SND_HOG_OBJ_FOUND_{}", 1 + std::min<std::uint32_t>(_currentChainLength, 2)));

    MovieClip* animated = &candidate;
    // In a scene with a left and a right half the tapped clip can be fully transparent. The clip
    // of the same name in the other half is then animated in its place; if there is none, the
    // tapped clip is kept.
    if (auto* ftd = dynamic_cast<SceneFTD*>(_activeScene->sceneInstance()); ftd && candidate.alpha() == 0) {
        MovieClip* other = candidate.parent() == ftd->left_scene_mc() ? ftd->right_scene_mc() : ftd->left_scene_mc();
        if (auto* copy = other ? other->getChildByName<MovieClip>(candidate.name()) : nullptr) {
            candidate.removeFromParent();
            animated = copy;
        }
    }
    // The points already count; without a tile there is just nowhere to fly to.
    if (!tile)
        return;
    FoundHogItemAnimator::start(*animated, *tile, *item, {this, [this](display::DisplayObjectContainer& done) {
                                    if (_bottomUI)
                                        _bottomUI->clearTile(done);
                                }});
}

void SceneManager::onChainEnd() {
    // `foundItem` takes an id other than 0 for a running chain, so a spent id left here would
    // chain the next find, however late.
    _bonusTimer = 0;
    _currentChainLength = 0;
    if (_topUI)
        _topUI->setBonusMultiplier(0);
}

void SceneManager::onMiss() {
    ++_numBadClicks;
    // A rule that allows no misses, or locks out for no time, is no rule.
    if (_maxBadClicks == 0 || _badClickTimeout == 0 || _numBadClicks < _maxBadClicks)
        return;
    // After the lockout it takes a full run of misses again to bring the next one.
    _numBadClicks = 0;
    startLockout();
}

void SceneManager::startLockout() {
    auto* stage = _rootContainer ? _rootContainer->stage() : nullptr;
    if (!stage || _lockout)
        return;
    // `endLockout` undoes this, so a lockout must end through it and not by removing the overlay
    // alone.
    if (auto* view = _activeScene ? _activeScene->scene_mc() : nullptr)
        view->setMouseEnabled(false);
    _badClickCountdown = _badClickTimeout;

    _lockout = create<display::Sprite>();
    _lockout->setName("hogLockout_mc");
    _lockout->graphics().beginFill(LOCKOUT_COLOR, LOCKOUT_ALPHA)
        .drawRect(0, 0, stage->stageWidth(), stage->stageHeight())
        .endFill();
    auto& message = _lockout->addNew<display::TextField>();
    message.setName("badClick_txt");
    message.setSelectable(false);
    message.setMultiline(true);
    message.setWordWrap(true);
    message.setDefaultTextFormat(
        {.font = "Arial", .size = 32, .color = 0xFFFFFF, .bold = true, .align = display::TextAlign::CENTER});
    message.setWidth(stage->stageWidth() * 0.8);
    message.setAutoSize(display::AutoSize::CENTER);
    // A plain pointer to a child that the overlay owns; `endLockout` clears it before it lets the
    // overlay go.
    _badClickMsg = &message;
    showLockoutText();
    stage->addChild(_lockout);

    // One timer for each second is set up front. With a timeout of 3 they fire after 1000, 2000
    // and 3000 ms, taking the countdown to 2, 1 and 0, and the last one lifts the lockout.
    for (std::uint32_t second = 1; second <= _badClickTimeout; ++second)
        _lockoutTimers.push_back(Clock::schedule({this, &SceneManager::countDownLockout}, Millis(1000.0 * second)));
    if (isTalvorn())
        sound::SoundManager::instance().playSound("SND_HOG_OBJ_WRONG");
}

void SceneManager::showLockoutText() {
    if (!_badClickMsg || !_lockout)
        return;
    const std::string warning = FrontController::instance().getStringCodec().getString("HOG_BAD_CLICK_WARNING").toString();
    // The seconds with their unit, kept on one line with the word before them: a bare number, or one that
    // wraps away from its unit, reads as a count of something else.
    constexpr std::string_view NO_BREAK = "\u00A0";
    const std::string left = replaceAll(Utilities::convertTimeSec(_badClickCountdown), " ", NO_BREAK);
    _badClickMsg->setHtmlText(fmt::format("{}{}{}", warning, NO_BREAK, left));
    // Centred anew after each change of text, since the field's size follows its content.
    _badClickMsg->setPosition((_lockout->width() - _badClickMsg->width()) / 2,
                              (_lockout->height() - _badClickMsg->height()) / 2);
}

void SceneManager::countDownLockout() {
    // The countdown is unsigned and would wrap round to a huge number below 0.
    if (_badClickCountdown > 0)
        --_badClickCountdown;
    showLockoutText();
    if (_badClickCountdown == 0)
        endLockout();
}

// May be called with no lockout standing, as `startScene` does. Cancelling the timers keeps a
// lockout lifted early from counting down into a later one.
void SceneManager::endLockout() {
    for (const auto id : _lockoutTimers)
        Clock::cancel(id);
    _lockoutTimers.clear();
    _badClickCountdown = 0;
    _badClickMsg = nullptr;
    if (_lockout) {
        _lockout->removeFromParent();
        _lockout = nullptr;
    }
    if (auto* view = _activeScene ? _activeScene->scene_mc() : nullptr)
        view->setMouseEnabled(true);
}

std::uint32_t SceneManager::currentSceneBaseScore() const {
    const SceneType* row = _scenes && !_uid.empty() ? _scenes->getScene(_uid) : nullptr;
    return row ? row->base_max_score : 0;
}

// The bonus halves with each minute played, and is cut to a whole number before the factor of ten.
// With a base of 1000, two minutes give 300 / 4 = 75, so 750. The end time must have been set
// first.
std::uint32_t SceneManager::currentSceneTimeBonus() const {
    if (!_activeScene || !_activeScene->shouldDoBonus())
        return 0;
    const double minutes = (_scenePlayEndTime - _scenePlayStartTime) / 60000;
    return toUint(0.3 * currentSceneBaseScore() / std::pow(2, minutes)) * 10;
}

// Half the base score, halved again for each hint, whichever item it was for: with a base of 1000,
// no hint gives 500 and two give 125.
std::uint32_t SceneManager::currentSceneSkillBonus() const {
    std::uint32_t hints = 0;
    for (const auto& [uid, record] : _hintsUsed)
        hints += record.numUsed;
    return toUint(0.5 * currentSceneBaseScore() / std::pow(2, hints));
}

// In blitz mode the score is the sum of the points of the finds. Otherwise the parts are added: a
// base of 1000, two minutes (750), a chain bonus of 126 and two hints (125) make 2001.
std::uint32_t SceneManager::currentSceneFinalScore() const {
    const auto* row = _activeScene ? _activeScene->getSceneDataProvider() : nullptr;
    if (row && row->getMode() == SceneType::BLITZ_MODE)
        return _currentSceneFinalScore;
    return currentSceneBaseScore() + currentSceneTimeBonus() + currentSceneChainBonus() + currentSceneSkillBonus();
}

void SceneManager::toggleCheatMode(const std::string& onOrOff) {
    if (onOrOff == "on")
        cheatMode = true;
    else if (onOrOff == "off")
        cheatMode = false;
    // The flag has been set by now, so it holds even when this throws.
    if (!_bottomUI)
        throw std::runtime_error("no bottom bar");
    _bottomUI->doHighlightCheat(cheatMode);
}

void SceneManager::recordHintUsed(const std::string& itemUid) {
    // The first hint for an item creates its record with a count of 0, which the lines below raise
    // to 1.
    auto& record = _hintsUsed[itemUid];
    record.uid = itemUid;
    ++record.numUsed;
}

// Writes the same field as the last find in `onTap`; the later of the two counts.
void SceneManager::recordSceneEndTime() {
    _scenePlayEndTime = now();
}

std::string SceneManager::hintText() const {
    if (_hintsUsed.empty())
        return "nil:0";
    Strings records;
    // The map is sorted by uid, so the order of the hints' use is lost: two for "lamp_attic" and
    // then one for "key_attic" give "key_attic:1-lamp_attic:2".
    for (const auto& [uid, record] : _hintsUsed)
        records.push_back(fmt::format("{}:{}", uid, record.numUsed));
    return join(records, "-");
}

// Runs once for each play that was set up, when the bottom bar sends "complete". The log shows the
// four parts of the normal score, whose sum is not what a blitz play sends.
void SceneManager::onFinish() {
    Log::info(fmt::format("hog client validation: currentSceneBaseScore + currentSceneTimeBonus + "
                          "currentSceneChainBonus + currentSceneSkillBonus == {},{},{},{}",
                          currentSceneBaseScore(), currentSceneTimeBonus(), currentSceneChainBonus(),
                          currentSceneSkillBonus()));
    // Counts the items chosen for the play, not those still hidden.
    const auto count = _activeScene ? static_cast<std::int32_t>(_activeScene->staticHiddenItems.size()) : 0;
    FrontController::instance().finishHog(_uid, currentSceneFinalScore(), _scenePlayStartTime, _scenePlayEndTime,
                                          hintText(), count);
}

// Leaves the play without a call to `finishHog`, so no score is handed over. The counts stay as
// they are until the next `startScene` clears them.
void SceneManager::quitScene() {
    if (_activeScene) {
        _activeScene->removeAllAnimationThrottling();
        _activeScene->isReady = false;
    }
    track("abandon_play", Value::map({{"abandon_play_time", toInt(now() - _scenePlayStartTime)}}));
    _events.dispatchEvent(Event(QUIT));
}

void SceneManager::track(const std::string& action, const Value& stats) {
    services::InGameBITracking::trackGameAction(_uid, action, stats, {}, false);
}

} // namespace mirel::game::hog
