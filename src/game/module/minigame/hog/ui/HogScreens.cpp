#include "game/module/minigame/hog/ui/HogScreens.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/MinigameModule.h"
#include "game/module/minigame/hog/HogModule.h"
#include "game/module/minigame/hog/guided/HogSteps.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "game/module/social/AllyLeaderboardItem.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/content/ConstantCodec.h"
#include "model/content/CoreCodecs.h"
#include "model/player/IStoreScalars.h"
#include "platform/Application.h"
#include "platform/Time.h"
#include "platform/display/Display.h"
#include "platform/display/Stage.h"
#include "platform/movie/MovieLibrary.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mirel::game::hog {

using display::DisplayObject;
using display::DisplayObjectContainer;
using display::MouseEvent;
using display::MovieClip;
using shell::FrontController;

namespace {

/// Where a scene is shown in the play screen, in the screen's 1024 x 768.
constexpr Rectangle SCENE_BOX{14, 80, 996, 540};
/// The cream of the skin's bright texts, in which a locked card's name reads on its dark veil.
constexpr std::uint32_t LOCKED_TITLE_COLOR = 0xFFFAF0;
/// The tiles' row in the bottom bar.
constexpr double TILE_LEFT = 118;
constexpr double TILE_PITCH = 100;
constexpr int HINT_GLOW_MS = 2500;
/// How long a race lasts without the constant "BLITZ_PLAY_SECONDS".
constexpr double RACE_SECONDS = 60;
/// The size that the screens are drawn for.
constexpr Point LAYOUT{1024, 768};

double scalar(const std::string& uid) {
    return FrontController::instance().scalarStorage().getScalar(uid);
}

std::shared_ptr<MovieClip> skin(const std::string& name) {
    return hud::requireSkin(name);
}

void setText(const DisplayObjectContainer& clip, std::string_view path, const std::string& html) {
    if (auto* text = clip.findText(path))
        text->setHtmlText(html);
}

std::string modeText(const SceneType& scene) {
    return hud::textOf("HOG_MODE_" + scene.getMode());
}

/// A picture of the item, made from its clip in the scene, that fits a box of `side`.
std::shared_ptr<DisplayObject> itemPicture(const Scene& scene, const SceneItemType& item, double side) {
    auto* clip = scene.getItemMc(item.getClipName());
    if (!clip)
        return nullptr;
    auto copy = clip->newInstance();
    copy->setName("picture");
    copy->setAlpha(1);
    copy->setPosition(0, 0);
    copy->setMouseEnabled(false);
    copy->setMouseChildren(false);
    const Rectangle box = copy->getBounds(copy.get());
    const double scale = std::min(side / std::max(box.width, 1.0), side / std::max(box.height, 1.0));
    copy->setScale(std::min(scale, 1.0));
    const double used = std::min(scale, 1.0);
    copy->setPosition((side - box.width * used) / 2 - box.x * used, (side - box.height * used) / 2 - box.y * used);
    return copy;
}

void setButtonEnabled(DisplayObject* button, bool on) {
    if (auto* clip = dynamic_cast<MovieClip*>(button)) {
        clip->setEnabled(on);
        clip->setMouseEnabled(on);
        clip->gotoAndStop(on ? "_up" : "_disabled");
    }
}

} // namespace

// The top bar.

void HogTopBar::attach(DisplayObjectContainer& clip) {
    _clip = &clip;
    if (auto* button = clip.find("settingsButtons_mc.fullscreen_btn"))
        button->addEventListener(MouseEvent::CLICK, this, [] { FrontController::instance().toggleFullscreen(); });
    reset();
}

void HogTopBar::reset() {
    _score = 0;
    _hintsLeft = HINTS_PER_PLAY;
    if (!_clip)
        return;
    setText(*_clip, "score_txt", "0");
    setBonusMultiplier(0);
    showHints();
    setInteractive(true);
    _clip->setChildVisible("clock_mc", false);
    _clip->setChildVisible("hint_btn", true);
}

void HogTopBar::showRaceClock(int secondsLeft) {
    if (!_clip)
        return;
    _clip->setChildVisible("hint_btn", false);
    _clip->setChildVisible("clock_mc", true);
    setText(*_clip, "clock_mc.time_txt", fmt::format("{}", std::max(0, secondsLeft)));
}

void HogTopBar::setTitle(const std::string& title) {
    if (_clip)
        setText(*_clip, "title_txt", title);
}

void HogTopBar::updateScore(std::uint32_t points) {
    _score += points;
    if (_clip)
        setText(*_clip, "score_txt", fmt::format("{}", _score));
}

void HogTopBar::setBonusMultiplier(std::uint32_t multiplier) {
    if (!_clip)
        return;
    auto* bonus = _clip->find<DisplayObjectContainer>("bonus_mc");
    if (!bonus)
        return;
    setText(*bonus, "multiplier_txt", multiplier > 1 ? fmt::format("x{}", multiplier) : "");
    if (multiplier == 0) {
        Clock::removeEnterFrameCallBack({this, &HogTopBar::drainBar});
        if (auto* bar = bonus->find("meter_mc.bar_mc"))
            bar->setScaleX(0);
    }
}

void HogTopBar::resetBonusBar() {
    _barStart = Clock::currentTimeMS();
    Clock::addEnterFrameCallBack({this, &HogTopBar::drainBar});
    drainBar();
}

void HogTopBar::drainBar() {
    auto* bar = _clip ? _clip->find("bonus_mc.meter_mc.bar_mc") : nullptr;
    if (!bar)
        return;
    const double left = _bonusDuration == 0 ? 0 : 1 - (Clock::currentTimeMS() - _barStart) / _bonusDuration;
    bar->setScaleX(std::clamp(left, 0.0, 1.0));
    if (left <= 0)
        Clock::removeEnterFrameCallBack({this, &HogTopBar::drainBar});
}

void HogTopBar::enableCloseButton() {
    if (_clip)
        setButtonEnabled(_clip->find("close_btn"), true);
}

void HogTopBar::setInteractive(bool on) {
    if (!_clip)
        return;
    for (const char* name : {"hint_btn", "close_btn", "settingsButtons_mc"})
        if (auto* child = _clip->find(name))
            hud::UIHelper::setTakesTaps(*child, on);
}

bool HogTopBar::useHint() {
    if (_hintsLeft <= 0)
        return false;
    --_hintsLeft;
    showHints();
    return true;
}

void HogTopBar::showHints() {
    if (!_clip)
        return;
    setText(*_clip, "hint_btn.count_txt", fmt::format("{}", _hintsLeft));
    setButtonEnabled(_clip->find("hint_btn"), _hintsLeft > 0);
}

// The bottom bar.

void HogBottomBar::attach(DisplayObjectContainer& clip) {
    _clip = &clip;
}

void HogBottomBar::setItemIsSelectable(SceneItemType& item) {
    item.setIsSelectable(true);
}

void HogBottomBar::setData(Scene& scene) {
    for (auto& tile : _tiles)
        tile.clip->removeFromParent();
    _tiles.clear();
    _waiting.clear();
    _animating = 0;
    _complete = false;
    _scene = &scene;
    if (!_clip)
        return;
    auto* row = _clip->find<DisplayObjectContainer>("tiles_mc");
    if (!row)
        row = _clip.get();
    for (auto* item : scene.staticHiddenItems)
        _waiting.push_back(item);
    const int count = std::min<int>(MAX_TILES, static_cast<int>(_waiting.size()));
    const double left = TILE_LEFT + (MAX_TILES - count) * TILE_PITCH / 2;
    for (int i = 0; i < count; ++i) {
        Tile tile{skin("HogTile_mc"), nullptr};
        tile.clip->setName(fmt::format("tile{}_mc", i));
        tile.clip->setPosition(left + i * TILE_PITCH, 0);
        row->addChild(tile.clip);
        SceneItemType* item = _waiting.front();
        _waiting.pop_front();
        fillTile(tile, *item);
        _tiles.push_back(std::move(tile));
    }
}

void HogBottomBar::fillTile(Tile& tile, SceneItemType& item) {
    tile.item = &item;
    setItemIsSelectable(item);
    auto& clip = *tile.clip;
    clip.gotoAndStop(1);
    if (auto* bg = clip.find("bg_mc"))
        bg->setScaleY(1);
    if (auto* title = clip.findText("title_txt")) {
        title->setAlpha(1);
        title->setHtmlText(item.getTitle());
    }
    clip.setChildVisible("done_mc", false);
    if (auto* icon = clip.find<DisplayObjectContainer>("icon_mc")) {
        icon->setAlpha(1);
        icon->removeChildren();
        if (auto* scene = _scene.get())
            if (auto picture = itemPicture(*scene, item, 64))
                icon->addChild(picture);
    }
    if (auto* badge = clip.findClip("reward_mc"))
        badge->gotoAndStop(1);
}

void HogBottomBar::clearTile(DisplayObjectContainer& done) {
    _animating = std::max(0, _animating - 1);
    for (auto& tile : _tiles) {
        if (tile.clip.get() != &done)
            continue;
        while (!_waiting.empty() && _waiting.front()->isFound())
            _waiting.pop_front();
        if (!_waiting.empty()) {
            SceneItemType* next = _waiting.front();
            _waiting.pop_front();
            fillTile(tile, *next);
        } else {
            // Found, with nothing left to take its place: the name comes back beside a tick.
            if (auto* bg = done.find("bg_mc"))
                bg->setScaleY(1);
            if (auto* title = done.findText("title_txt"); title && tile.item) {
                title->setAlpha(1);
                title->setHtmlText(tile.item->getTitle());
            }
            tile.item = nullptr;
            done.setChildVisible("done_mc", true);
            if (auto* icon = done.find("icon_mc"))
                icon->setAlpha(0.45);
        }
    }
    checkComplete();
}

void HogBottomBar::checkComplete() {
    if (_complete || _animating > 0 || getRemainingNumToFind() > 0)
        return;
    _complete = true;
    _events.dispatchEvent(Event(Event::COMPLETE));
}

DisplayObjectContainer* HogBottomBar::getTile(const SceneItemType& item) {
    for (auto& tile : _tiles)
        if (tile.item == &item)
            return tile.clip.get();
    return nullptr;
}

std::vector<SceneItemType*> HogBottomBar::getTileItemsRefs() const {
    std::vector<SceneItemType*> items;
    for (const auto& tile : _tiles)
        if (tile.item)
            items.push_back(tile.item);
    return items;
}

std::uint32_t HogBottomBar::getRemainingNumToFind() const {
    auto* scene = _scene.get();
    return scene ? static_cast<std::uint32_t>(scene->getHiddenItems().size()) : 0;
}

void HogBottomBar::doHighlightCheat(bool on) {
    auto* scene = _scene.get();
    if (!scene)
        return;
    for (auto* item : getTileItemsRefs())
        if (auto* clip = scene->getItemMc(item->getClipName()))
            clip->setFilters(on ? display::Filters{display::GlowFilter{.color = 0xFF3366, .strength = 4}}
                                : display::Filters{});
}

void HogBottomBar::enableInteractions() {
    if (_clip)
        _clip->setMouseChildren(true);
}

void HogBottomBar::disableInteractions() {
    if (_clip)
        _clip->setMouseChildren(false);
}

void HogBottomBar::endPlay() {
    if (std::exchange(_complete, true))
        return;
    _events.dispatchEvent(Event(Event::COMPLETE));
}

SceneItemType* HogBottomBar::itemForHint() const {
    for (auto* item : getTileItemsRefs())
        if (!item->isFound())
            return item;
    return nullptr;
}

// The result.

HogResultWindow::HogResultWindow(SceneType& scene, Callback<> onAgain, Callback<> onMap, Rectangle room)
    : _scene(scene), _onAgain(std::move(onAgain)), _onMap(std::move(onMap)), _room(room) {}

void HogResultWindow::onScale() {
    // On a small stage the window manager's scale, which never goes below 1, makes the result taller than the
    // room between the bars: it shrinks to stand between them, clear of the item tray.
    constexpr double GAP = 8;
    auto* parent = _skin->parent();
    if (!parent || _room.height <= 2 * GAP)
        return;
    const Rectangle box = _skin->getBounds(&display::Stage::instance());
    if (box.height <= _room.height - 2 * GAP || box.height <= 0)
        return;
    const double shrink = (_room.height - 2 * GAP) / box.height;
    _skin->setScale(_skin->scaleX() * shrink, _skin->scaleY() * shrink);
    // Its middle keeps its place across the stage, and comes midway between the bars up and down.
    const Rectangle shrunk = _skin->getBounds(&display::Stage::instance());
    const Point wanted = parent->globalToLocal({box.x + box.width / 2, _room.y + _room.height / 2});
    const Point found = parent->globalToLocal({shrunk.x + shrunk.width / 2, shrunk.y + shrunk.height / 2});
    _skin->setPosition(_skin->x() + wanted.x - found.x, _skin->y() + wanted.y - found.y);
}

void HogResultWindow::onCreated() {
    _skin = skin("HogResult_mc");
    Utilities::setDynamicText(*_skin);
    fill();
    // Friends' scores come from the outside, and may come while the result shows.
    _scene.eventDispatcher.addEventListener(Event::CHANGE, this, &HogResultWindow::showLeaderboard);
    hud::onClick(*_skin, "again_btn", this, [this] { _onAgain(); });
    hud::onClick(*_skin, "map_btn", this, [this] { _onMap(); });
}

void HogResultWindow::fill() {
    const auto& scenes = SceneManager::instance();
    const Value& result = HogServiceManager::instance().lastResult();
    setText(*_skin, "title_txt", _scene.getTitle());
    const bool endedEarly = scenes.getActiveScene() && !scenes.getActiveScene()->getHiddenItems().empty();
    setText(*_skin, "complete_txt",
            _scene.getMode() == SceneType::BLITZ_MODE && endedEarly
                ? hud::stringOf("BLITZ_RACE_OVER")
                      .format({{"found", std::to_string(scenes.getActiveScene()->staticHiddenItems.size() -
                                                        scenes.getActiveScene()->getHiddenItems().size())}})
                : _scene.complete->toString());
    const bool blitz = _scene.getMode() == SceneType::BLITZ_MODE;
    // A race scores what was found, not what the scene could give.
    const std::uint32_t found = blitz ? scenes.currentSceneFinalScore() - scenes.currentSceneChainBonus()
                                      : scenes.currentSceneBaseScore();
    const std::pair<const char*, std::uint32_t> rows[] = {
        {"base_mc.value_txt", found},
        {"time_mc.value_txt", scenes.currentSceneTimeBonus()},
        {"chain_mc.value_txt", scenes.currentSceneChainBonus()},
        {"skill_mc.value_txt", scenes.currentSceneSkillBonus()},
        {"total_mc.value_txt", scenes.currentSceneFinalScore()},
    };
    for (const auto& [path, value] : rows)
        setText(*_skin, path, fmt::format("{}", value));
    _skin->setChildVisible("time_mc", !blitz);
    _skin->setChildVisible("skill_mc", !blitz);
    stackResultRows();
    // A race is run once: another play would be no race.
    _skin->setChildVisible("again_btn", !blitz);
    if (auto* map = _skin->find("map_btn"); map && blitz)
        map->setX((_skin->width() - map->width()) / 2);

    Strings rewards;
    for (const auto& entry : result["reward"].items()) {
        const std::string text = entry.toText();
        const auto& label = *FrontController::instance().getScalarCodec().getItem(after(text, "*")).label;
        rewards.push_back(fmt::format("+{} {}", before(text, "*"), label.toString()));
    }
    setText(*_skin, "reward_txt", join(rewards, "   "));

    const auto progress = _scene.getMasteryProgress();
    const std::uint32_t level = toUint(scalar(_scene.uid + "_mastery"));
    setText(*_skin, "mastery_mc.level_txt",
            hud::stringOf("HOG_MASTERY_LEVEL").format({{"level", std::to_string(level)}}));
    if (auto* bar = _skin->find("mastery_mc.meter_mc.bar_mc"))
        bar->setScaleX(progress ? progress->masteryProgress : 0);
    setText(*_skin, "mastery_mc.points_txt",
            progress && progress->pointsNeeded > 0
                ? hud::stringOf("HOG_POINTS_TO_NEXT").format({{"points", std::to_string(progress->pointsNeeded)}})
                : hud::textOf("HOG_MASTERY_FULL"));
    setText(*_skin, "best_txt",
            hud::stringOf("HOG_BEST_SCORE").format({{"score", result["best"].toText("0")}}));
    showLeaderboard();
}

void HogResultWindow::stackResultRows() {
    auto* first = _skin->find("base_mc");
    auto* second = _skin->find("time_mc");
    if (!first || !second)
        return;
    // The rows' spacing is the movie's own: the first two rows lie as far apart as any two.
    const double spacing = second->y() - first->y();
    double y = first->y();
    for (const char* name : {"base_mc", "time_mc", "chain_mc", "skill_mc"}) {
        auto* row = _skin->find(name);
        if (!row || !row->visible())
            continue;
        row->setY(y);
        y += spacing;
    }
}

void HogResultWindow::showLeaderboard() {
    const auto& entries = _scene.leaderboard();
    setText(*_skin, "leaders_mc.empty_txt", entries.empty() ? hud::textOf("HOG_NO_FRIENDS_YET") : "");
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string line = fmt::format("leaders_mc.line{}_mc", i);
        _skin->setChildVisible(line, i < entries.size());
        if (i >= entries.size())
            continue;
        hud::UIHelper::setFittedName(_skin->findText(line + ".name_txt"), entries[i].name,
                                     [](std::string_view name) { return escapeHtml(name); }, 4);
        setText(*_skin, line + ".score_txt", fmt::format("{}", entries[i].value));
    }
}

void HogResultWindow::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
}

HogLeaveWindow::HogLeaveWindow(bool race, Callback<> onLeave, Callback<> onStay)
    : _race(race), _onLeave(std::move(onLeave)), _onStay(std::move(onStay)) {}

void HogLeaveWindow::onCreated() {
    _skin = skin("GenericNoticePopup_mc");
    _skin->setName("HogLeaveWindow_mc");
    // The frame that asks, with both buttons.
    _skin->gotoAndStop(2);
    setText(*_skin, "title_txt", hud::textOf("HOG_LEAVE_TITLE"));
    hud::UIHelper::setFittedText(_skin->findText("desc_txt"),
                                 hud::textOf(_race ? "HOG_LEAVE_RACE_DESC" : "HOG_LEAVE_DESC"));
    hud::UIHelper::setFittedText(_skin->findText("ok_btn.STRING_btn_okay"), hud::textOf("HOG_LEAVE_OK"));
    hud::UIHelper::setFittedText(_skin->findText("no_btn.STRING_btn_nothanks"), hud::textOf("HOG_LEAVE_STAY"));
    hud::onClick(*_skin, "ok_btn", this, [this] { _onLeave(); });
    hud::onClick(*_skin, "no_btn", this, [this] { _onStay(); });
    hud::onClick(*_skin, "close_btn", this, [this] { _onStay(); });
}

// The screens.

void HogScreens::declareSkins() {
    display::MovieLibrary::instance().declare<HogScreens>("HogScreens_mc");
}

HogScreens::~HogScreens() {
    if (_windows)
        _windows->sprite()->removeFromParent();
}

void HogScreens::onCreated() {
    setName("HogScreens_mc");
    _blockingArt = getChildByName("blockingArt");
    if (const auto* close = getChildByName("close_btn"))
        _closeAt = {close->x(), close->y()};
    fitStage();
    display::Stage::instance().addEventListener(display::DisplayEvent::RESIZE, this, &HogScreens::fitStage);
    _top = create<HogTopBar>();
    _bottom = create<HogBottomBar>();
    if (auto* bar = find<DisplayObjectContainer>("screen_mc.play_mc.hogContainer_mc.topBar_mc"))
        _top->attach(*bar);
    if (auto* bar = find<DisplayObjectContainer>("screen_mc.play_mc.hogContainer_mc.bottomBar_mc"))
        _bottom->attach(*bar);

    addEventListener(StartMinigameEvent::STARTMINIGAME, this, &HogScreens::onStart);
    addEventListener(FinishMinigameEvent::FINISHMINIGAME, this, &HogScreens::onFinished);
    addEventListener(Event::CLOSE, this, &HogScreens::onClose);
    SceneManager::instance().events().addEventListener(SceneManager::QUIT, this, &HogScreens::onQuit);
    auto& application = platform::Application::instance();
    application.addEventListener(platform::Application::DEACTIVATE, this, &HogScreens::holdRaceClock);
    application.addEventListener(platform::Application::ACTIVATE, this, &HogScreens::resumeRaceClock);
    application.addEventListener(platform::Application::CLOSE_REQUESTED, this, &HogScreens::askBeforeClosing);

    hud::onClick(*this, "close_btn", this, [this] {
        if (!_playing) {
            dispatchEvent(Event(Event::CLOSE));
            return;
        }
        if (!askBeforeLeaving({this, &HogScreens::leaveIfPlaying}))
            leavePlay();
    });
    addEventListener(MinigameBackKeyEvent::BACKKEY, this, &HogScreens::askToLeave);
    hud::onClick(*this, "screen_mc.play_mc.hogContainer_mc.topBar_mc.hint_btn", this, &HogScreens::useHint);
    setChildVisible("screen_mc.play_mc", false);
    Utilities::setDynamicText(*this);
}

void HogScreens::leavePlay() {
    // Over, the play has only its result to wait for, which waits for the connection when no server answers.
    if (_bottom->ended())
        return leaveForTheMap();
    // Leaving a race ends it with what was found; leaving another play abandons it, unless everything has
    // been found, when it only has its last finds to watch: it ends at once, and counts.
    if (isRace())
        return endRace();
    if (everythingFound())
        return _bottom->endPlay();
    SceneManager::instance().quitScene();
}

void HogScreens::leaveForTheMap() {
    // Its finish goes on without the screens, kept on the device until a server answers it: what the play
    // earned then comes by itself, though its result no longer shows.
    Log::info("HogScreens: the play of " + _sceneUid + " is left before its result came");
    if (_windows)
        _windows->release();
    stopRaceClock();
    showMap(_sceneUid);
    // The tutorial has its last word over the map, as it would over the result.
    guideAtNextFrame();
}

void HogScreens::leaveIfPlaying() {
    // The play may have ended while the question stood, as a race does when its time is up.
    if (_playing)
        leavePlay();
}

bool HogScreens::everythingFound() {
    const auto* scene = SceneManager::instance().getActiveScene();
    return scene && scene->getHiddenItems().empty();
}

HogScreens* HogScreens::running() {
    auto* screens = dynamic_cast<HogScreens*>(SceneManager::instance().getRootContainerUI());
    return screens && screens->stage() ? screens : nullptr;
}

bool HogScreens::leavingLosesPlay() const {
    const auto* scenes = FrontController::instance().getSceneCodec();
    const SceneType* scene = scenes ? scenes->getScene(_sceneUid) : nullptr;
    return _playing && !isRace() && scene && !scene->cost.empty() && !everythingFound();
}

bool HogScreens::askBeforeLeaving(Callback<> leave) {
    if (!leavingLosesPlay() || !_windows)
        return false;
    openLeaveQuestion(std::move(leave));
    return true;
}

void HogScreens::openLeaveQuestion(Callback<> leave) {
    // Asked twice, the question stands once.
    if (const auto* open = _windows->activeWindow(); open && dynamic_cast<const HogLeaveWindow*>(open))
        return;
    const auto close = [this] {
        if (_windows)
            _windows->closeWindow();
    };
    _windows->openModalWindow(create<HogLeaveWindow>(isRace(), Callback<>{this, [close, leave] {
                                                                  close();
                                                                  leave();
                                                              }},
                                                     Callback<>{this, close}),
                              ui::ModalWindowManager::POS_CENTER, true);
}

void HogScreens::askBeforeClosing(Event& request) {
    // Closing the game's window leaves the play too, and what was paid for it with it.
    if (askBeforeLeaving({this, [this] {
            leaveIfPlaying();
            platform::Application::instance().exit();
        }}))
        request.preventDefault();
}

void HogScreens::askToLeave(Event& backKey) {
    // The back key is pressed by reflex more often than the way out: in any play it asks first, in a race
    // too, whose time it would end.
    if (!_playing || !_windows)
        return;
    backKey.preventDefault();
    if (!askBeforeLeaving({this, &HogScreens::leaveIfPlaying}))
        openLeaveQuestion({this, &HogScreens::leaveIfPlaying});
}

void HogScreens::fitStage() {
    // The window manager grows a window by the stage's interface scale, so the screens measure in its units.
    const auto& stage = display::Stage::instance();
    const double units = std::max(stage.uiScale(), 0.01);
    const double width = stage.stageWidth() / units;
    const double height = stage.stageHeight() / units;
    if (width <= 0 || height <= 0)
        return;
    if (_blockingArt)
        _blockingArt->setSize(width, height);
    if (auto* backdrop = getChildByName("backdrop_mc"))
        backdrop->setSize(width, height);
    const double scale = std::min(width / LAYOUT.x, height / LAYOUT.y);
    const Point corner{(width - LAYOUT.x * scale) / 2, (height - LAYOUT.y * scale) / 2};
    if (auto* screen = getChildByName("screen_mc")) {
        screen->setScale(scale);
        screen->setPosition(corner.x, corner.y);
    }
    if (auto* close = getChildByName("close_btn")) {
        close->setScale(scale);
        close->setPosition(corner.x + _closeAt.x * scale, corner.y + _closeAt.y * scale);
    }
}

void HogScreens::onStart(Event& event) {
    _windows = create<ui::ModalWindowManager>();
    if (auto* hud = hud::HUD::existing())
        hud->addBelowNotEnoughLayer(*_windows->sprite());
    FrontController::instance().registerHogWindowManager(*_windows);

    // The container builds the pop-out menu of music and sound, which slides down from behind the top bar.
    auto* settings = findClip("screen_mc.play_mc.hogContainer_mc.topBar_mc.system_mc");
    auto* toggle = findClip("screen_mc.play_mc.hogContainer_mc.topBar_mc.toggle_btn");
    if (settings && toggle && settings->findClip("settingsButtons_mc")) {
        dispatchEvent(SetupSettingsButtons(*toggle, *settings, *settings->findClip("settingsButtons_mc"), -190, 262,
                                           500));
        // Closed, the menu rests above the bar, where a window taller than the screens' layout shows the stage.
        settings->setClipRect(Rectangle{0, 0, settings->width(), LAYOUT.y});
    }

    const auto& params = static_cast<StartMinigameEvent&>(event).gameParams;
    const Strings fields = split(params["showWindow_hogUID_gotoUID"].toText(), ",");
    const std::string& sceneUid = pieceAt(fields, 1);
    const auto* scenes = FrontController::instance().getSceneCodec();
    if (pieceAt(fields, 2) == "play" && scenes && scenes->getScene(sceneUid))
        return play(sceneUid, true);
    showMap(sceneUid);
}

void HogScreens::showMap(const std::string& selectedUid) {
    // The scene left and its bars are not seen again until another play: their pictures, some of them a
    // screen large, go before the map's are made anew, rather than at the sweep.
    if (const auto* screen = find<DisplayObject>("screen_mc.play_mc"); screen && screen->visible())
        display::Stage::instance().forgetPictures(*screen);
    _playing = false;
    setChildVisible("screen_mc.play_mc", false);
    setChildVisible("screen_mc.map_mc", true);
    buildMap(selectedUid);
}

void HogScreens::buildMap(const std::string& selectedUid) {
    auto* holder = find<DisplayObjectContainer>("screen_mc.map_mc.chapters_mc");
    const auto* chapters = FrontController::instance().getChapterCodec();
    const auto* scenes = FrontController::instance().getSceneCodec();
    if (!holder || !chapters || !scenes)
        return;
    holder->removeChildren();
    auto list = chapters->getChapters();
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->sort_order < b->sort_order; });
    constexpr double CHAPTER_WIDTH = 460;
    constexpr double CHAPTER_GAP = 24;
    const double left = (960 - (list.size() * CHAPTER_WIDTH + (list.size() - 1.0) * CHAPTER_GAP)) / 2;
    for (std::size_t c = 0; c < list.size(); ++c) {
        ChapterType& chapter = *list[c];
        auto panel = skin("HogChapter_mc");
        Utilities::setDynamicText(*panel);
        panel->setName(fmt::format("chapter_{}", chapter.uid));
        panel->setPosition(left + c * (CHAPTER_WIDTH + CHAPTER_GAP), 0);
        holder->addChild(panel);
        setText(*panel, "title_txt", chapter.getTitle());
        const bool open = chapter.gateKeeper() == ChapterType::PASS;
        panel->setChildVisible("lock_mc", !open);
        setText(*panel, "lock_mc.lockText_txt", chapter.unlock_req_label->toString());

        auto inChapter = scenes->getScenesByChapter(chapter.uid);
        std::stable_sort(inChapter.begin(), inChapter.end(),
                         [](auto* a, auto* b) { return a->sort_order < b->sort_order; });
        const SceneType* before = nullptr;
        std::vector<MovieClip*> closedCards;
        for (std::size_t s = 0; s < inChapter.size() && s < 2; ++s) {
            SceneType& scene = *inChapter[s];
            auto card = skin("HogSceneCard_mc");
            Utilities::setDynamicText(*card);
            card->setName("card_" + scene.uid);
            card->setPosition(20, 84 + s * 196.0);
            panel->addChild(card);
            const bool sceneOpen =
                open && (!before || scalar(scene.uid) > 0 || scalar(before->uid + "_mastery") >= 1);
            fillCard(*card, scene, sceneOpen, selectedUid);
            // A closed chapter says why over all of its cards.
            if (!open) {
                card->setChildVisible("lock_mc", false);
                closedCards.push_back(card.get());
            }
            before = &scene;
        }
        if (auto* lock = panel->findClip("lock_mc")) {
            panel->setChildIndex(*lock, panel->numChildren() - 1);
            // The veil would darken the cards' names: each goes above it, in a holder named as its card.
            for (MovieClip* card : closedCards) {
                auto* title = card->findText("title_txt");
                if (!title)
                    continue;
                auto& holder = lock->addNew<display::Sprite>();
                holder.setName(card->name());
                holder.setPosition(card->x(), card->y());
                holder.setMouseEnabled(false);
                holder.addChild(title->shared_from_this());
            }
        }
    }
}

void HogScreens::fillCard(MovieClip& card, SceneType& scene, bool sceneOpen, const std::string& selectedUid) {
    // A longer name, as in German, shrinks to stay on the card.
    hud::UIHelper::setFittedText(card.findText("title_txt"), scene.getTitle(), 4);
    setText(card, "mode_txt", modeText(scene));
    hud::loadIntoHolder(scene.getIconURN(), card.find<DisplayObjectContainer>("image_mc"));
    const std::uint32_t level = std::min<std::uint32_t>(3, toUint(scalar(scene.uid + "_mastery")));
    for (std::uint32_t star = 1; star <= 3; ++star)
        if (auto* clip = card.findClip(fmt::format("stars_mc.star{}_mc", star)))
            clip->gotoAndStop(star <= level ? 2 : 1);
    const auto progress = scene.getMasteryProgress();
    if (auto* bar = card.find("progress_mc.bar_mc"))
        bar->setScaleX(progress ? progress->masteryProgress : 0);
    const std::string cost = scene.cost.empty() ? std::string() : scene.cost.front();
    setText(card, "play_btn.cost_txt", cost.empty() ? hud::textOf("HOG_FREE") : before(cost, "*"));
    card.setChildVisible("play_btn.coin_mc", !cost.empty());
    card.setChildVisible("lock_mc", !sceneOpen);
    // A locked card's name stays readable: light, and above its veil.
    if (auto* title = card.findText("title_txt"); title && !sceneOpen) {
        title->setTextColor(LOCKED_TITLE_COLOR);
        card.setChildIndex(*title, card.numChildren() - 1);
    }
    // A locked card says what opens it where its kind and stars stand.
    for (const char* name : {"play_btn", "mode_txt", "stars_mc"})
        card.setChildVisible(name, sceneOpen);
    setText(card, "lock_mc.lockText_txt", hud::textOf("HOG_SCENE_LOCKED"));
    if (scene.uid == selectedUid)
        card.setFilters({display::GlowFilter{.color = 0xFFE27A, .blurX = 18, .blurY = 18, .strength = 3}});
    if (!sceneOpen)
        return;
    hud::onClick(card, "play_btn", this, [this, uid = scene.uid] { play(uid); });
    if (auto* button = card.findClip("play_btn"); button && scene.uid == guided::PlayHogStep::pointToSceneUID())
        guided::PlayHogStep::pointAtPlayButton(*button);
}

void HogScreens::play(const std::string& sceneUid, bool paid) {
    if (!paid && !HogServiceManager::instance().startHogRequest(sceneUid))
        return guided::PlayHogStep::playRefused(sceneUid);
    stopRaceClock();
    _raceOver = false;
    guided::PlayHogStep::userPurchase();
    _sceneUid = sceneUid;
    _playing = true;
    // The map is not seen while the scene plays, and comes back with its cards made anew: its pictures go
    // before the scene's are made, rather than lying beneath them until the sweep.
    if (const auto* map = find<DisplayObject>("screen_mc.map_mc"); map && map->visible())
        display::Stage::instance().forgetPictures(*map);
    setChildVisible("screen_mc.map_mc", false);
    setChildVisible("screen_mc.play_mc", true);
    if (auto* holder = find<DisplayObjectContainer>("screen_mc.play_mc.hogContainer_mc.sceneContainer_mc"))
        holder->removeChildren();
    _top->reset();

    auto& scenes = SceneManager::instance();
    scenes.setTopUI(_top.get());
    scenes.setBottomUI(_bottom.get());
    scenes.setRootContainerUI(this);
    auto& front = FrontController::instance();
    front.finishHog = {this, [](const std::string& uid, std::uint32_t score, double start, double end,
                                const std::string& hints, std::int32_t count) {
                           HogServiceManager::instance().finishHog(uid, score, start, end, hints, count);
                       }};
    Scene::events().addEventListener(Event::COMPLETE, this, &HogScreens::onSceneReady);
    _sceneWaiting = false;
    _scene = scenes.startScene(sceneUid);
    // The page tells how a race went as soon as it hears the score, which may be before the result shows.
    if (_windows && isRace())
        _windows->hold();
    if (std::exchange(_sceneWaiting, false))
        showScene();
}

void HogScreens::onSceneReady(Event& event) {
    const auto* ready = dynamic_cast<SceneReadyEvent*>(&event);
    auto* active = SceneManager::instance().getActiveScene();
    if (!ready || &ready->scene != active || !active->scene_mc())
        return;
    Scene::events().removeEventListeners(Event::COMPLETE, this);
    // A scene whose movie is loaded already is ready before `startScene` has returned it.
    if (active != _scene.get()) {
        _sceneWaiting = true;
        return;
    }
    showScene();
}

void HogScreens::showScene() {
    if (auto* holder = find<DisplayObjectContainer>("screen_mc.play_mc.hogContainer_mc.sceneContainer_mc"))
        holder->addChild(*_scene->scene_mc());
    layOutScene();
    if (isRace())
        startRaceClock();
    // A guided scene is there to be pointed into once its bars have been filled, at the next frame.
    guideAtNextFrame();
}

bool HogScreens::isRace() const {
    const auto* row = _scene ? _scene->getSceneDataProvider() : nullptr;
    return row && row->getMode() == SceneType::BLITZ_MODE;
}

void HogScreens::startRaceClock() {
    const auto* row = FrontController::instance().getConstantCodec().find("BLITZ_PLAY_SECONDS");
    const double seconds = row ? toNumber(row->string) : RACE_SECONDS;
    _raceEnd = Clock::currentTimeMS() + 1000 * (std::isfinite(seconds) && seconds > 0 ? seconds : RACE_SECONDS);
    tickRaceClock();
    // A scene that was ready only once the game had gone to the background waits for the player.
    if (!platform::Application::instance().active())
        holdRaceClock();
}

void HogScreens::tickRaceClock() {
    _raceTick = 0;
    const double left = _raceEnd - Clock::currentTimeMS();
    _top->showRaceClock(toInt(std::ceil(left / 1000)));
    if (left <= 0)
        return endRace();
    // On the second, so that the clock shows whole seconds as they pass.
    const double toNext = std::fmod(left, 1000.0);
    _raceTick = Clock::schedule({this, &HogScreens::tickRaceClock}, Millis(toNext > 0 ? toNext : 1000.0));
}

void HogScreens::endRace() {
    if (!_playing || _raceEnd == 0)
        return;
    stopRaceClock();
    auto& scenes = SceneManager::instance();
    scenes.recordSceneEndTime();
    // What was found by now is the score: later taps find nothing, and a lockout would cover the result.
    scenes.allowClicks = false;
    scenes.endLockout();
    _bottom->endPlay();
}

void HogScreens::stopRaceClock() {
    if (_raceTick)
        Clock::cancel(_raceTick);
    _raceTick = 0;
    _raceEnd = 0;
    _raceHeld = 0;
}

void HogScreens::holdRaceClock() {
    if (!_raceTick || !_playing)
        return;
    // The uptime, not the frame's time: a phone may wake the game in the middle of a frame that began before.
    _raceHeld = std::max(1.0, _raceEnd - platform::Time::uptimeMs());
    Clock::cancel(_raceTick);
    _raceTick = 0;
}

void HogScreens::resumeRaceClock() {
    if (_raceHeld <= 0 || !_playing)
        return;
    _raceEnd = platform::Time::uptimeMs() + std::exchange(_raceHeld, 0);
    tickRaceClock();
}

ui::IWindow* HogScreens::windowOverThePlay() const {
    return _windows ? _windows->activeWindow() : nullptr;
}

void HogScreens::guideAtNextFrame() {
    Clock::schedule({this, [] {
                         if (auto* guide = FrontController::instance().getGuidedExpManager(); guide && guide->isActive())
                             guide->handleGuideStep();
                     }},
                    0ms);
}

void HogScreens::layOutScene() {
    auto* view = _scene ? _scene->scene_mc() : nullptr;
    if (!view)
        return;
    view->setScale(1);
    // Two panels reach below their pictures; only the pictures are shown.
    if (auto* ftd = dynamic_cast<SceneFTD*>(_scene->sceneInstance()); ftd && ftd->left_scene_mc())
        view->setClipRect(Rectangle{0, 0, 2 * ftd->panelWidth() + 5, ftd->left_scene_mc()->height()});
    const Rectangle box = view->getBounds(view);
    const double scale = std::min(SCENE_BOX.width / box.width, SCENE_BOX.height / box.height);
    view->setScale(scale);
    view->setPosition(SCENE_BOX.x + (SCENE_BOX.width - box.width * scale) / 2 - box.x * scale,
                      SCENE_BOX.y + (SCENE_BOX.height - box.height * scale) / 2 - box.y * scale);
}

void HogScreens::useHint() {
    auto* item = _bottom->itemForHint();
    if (!item || !_scene)
        return;
    MovieClip* clip = _scene->getItemMc(item->getClipName());
    if (auto* ftd = dynamic_cast<SceneFTD*>(_scene->sceneInstance()); ftd && clip && clip->alpha() == 0)
        clip = ftd->right_scene_mc()->getChildByName<MovieClip>(item->getClipName());
    // The item that still glows is the one a hint would show again: the press costs nothing.
    if (clip && _glowing.get() == clip)
        return;
    if (!_top->useHint())
        return;
    SceneManager::instance().recordHintUsed(item->uid);
    if (!clip)
        return;
    _glowing = clip;
    clip->setFilters({display::GlowFilter{.color = 0xFFF3A0, .blurX = 14, .blurY = 14, .strength = 4, .quality = 2}});
    Clock::schedule({this, [this, lit = Weak<MovieClip>(clip)] {
                         if (auto* item = lit.get())
                             item->setFilters({});
                         if (_glowing.get() == lit.get())
                             _glowing = nullptr;
                     }},
                    Millis(HINT_GLOW_MS));
}

void HogScreens::onFinished() {
    // After a race's result, the page's popup tells how the race went, and its end ends the minigame.
    if (_playing && isRace())
        _raceOver = true;
    else if (!_playing && std::exchange(_raceOver, false)) {
        dispatchEvent(Event(Event::CLOSE));
        return;
    }
    if (!_playing || !_windows)
        return;
    auto* scenes = FrontController::instance().getSceneCodec();
    if (!scenes || !scenes->getScene(_sceneUid))
        return;
    showResult();
}

void HogScreens::showResult() {
    // The play is over: leaving now abandons nothing.
    _playing = false;
    stopRaceClock();
    SceneType& scene = *FrontController::instance().getSceneCodec()->getScene(_sceneUid);
    const auto close = [this] {
        if (_windows)
            _windows->closeWindow();
    };
    // The room between the play's bars, on the stage.
    Rectangle room;
    auto* top = _top->getSprite();
    auto* bottom = _bottom->getSprite();
    if (top && bottom && top->stage() && bottom->stage()) {
        const double above = top->getBounds(&display::Stage::instance()).bottom();
        const double below = bottom->getBounds(&display::Stage::instance()).y;
        room = {0, above, double(display::Stage::instance().stageWidth()), below - above};
    }
    _windows->openModalWindow(create<HogResultWindow>(scene, Callback<>{this, [this] { again(); }},
                                                      Callback<>{this, [this, close] {
                                                                  close();
                                                                  showMap(_sceneUid);
                                                              }},
                                                      room),
                              ui::ModalWindowManager::POS_CENTER, true);
    _windows->release();
    // The tutorial has its last word over the result.
    guideAtNextFrame();
}

void HogScreens::again() {
    // Refused for its cost, the search leaves the result open under the not-enough window.
    if (!HogServiceManager::instance().startHogRequest(_sceneUid))
        return;
    if (_windows)
        _windows->closeWindow();
    play(_sceneUid, true);
}

void HogScreens::onQuit() {
    if (!_playing)
        return;
    guided::PlayHogStep::sceneLeft();
    showMap(_sceneUid);
}

void HogScreens::onClose() {
    if (_playing && isRace())
        endRace();
    else if (_playing)
        SceneManager::instance().quitScene();
    stopRaceClock();
    _playing = false;
    guided::PlayHogStep::mapClosed();
    if (_windows)
        _windows->closeWindow();
}

} // namespace mirel::game::hog
