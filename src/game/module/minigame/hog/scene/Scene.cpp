/*
 * Builds the picture of one hidden-object play and picks which of its items the player must find.
 * `setDataProvider` loads the movie, `onSceneSwfLoaded` creates the kind that the row's mode
 * names, and that kind has its `SceneBase` choose items while it is being constructed. The kinds
 * and `SceneBase` write into the `_hiddenItems` list owned by `Scene`, passed to them by
 * reference. `finishSetup` then marks the scene ready and announces it through the shared
 * dispatcher; until then there is no picture to ask for clips.
 */
#include "game/module/minigame/hog/scene/Scene.h"

#include "engine/AnimationThrottler.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "game/module/minigame/HogRows.h"
#include "loading/XResourceLoader.h"
#include "model/content/ConstantCodec.h"
#include "model/player/IStoreScalars.h"
#include "platform/display/Display.h"
#include "platform/movie/MovieLibrary.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game::hog {

using display::DisplayObject;
using display::MovieClip;

namespace {

// A missing row gives a reference to a static empty string, so the result can be held by reference
// like that of a row that exists.
const std::string& constant(std::string_view uid) {
    static const std::string none;
    const auto* row = shell::FrontController::instance().getConstantCodec().find(uid);
    return row ? row->string : none;
}

/// "d=p d=p ...": the difficulty and the number after "=".
std::vector<std::pair<std::uint32_t, double>> entriesOf(const std::string& text) {
    // "1=50 2=30" gives (1, 50) and (2, 30), in the order of the text. Empty text, which is also
    // what a missing constant yields, gives no entries.
    std::vector<std::pair<std::uint32_t, double>> entries;
    if (text.empty())
        return entries;
    for (const auto& entry : split(text, " "))
        entries.emplace_back(toUint(toNumber(before(entry, "="))), parseInt(after(entry, "=")));
    return entries;
}

std::string quotasText(const std::map<std::uint32_t, std::int64_t>& quotas) {
    Strings pieces;
    for (const auto& [difficulty, slots] : quotas)
        pieces.push_back(fmt::format("{}={}", difficulty, slots));
    return join(pieces, ",");
}

// One dispatcher for all scenes, so that a listener need not hold a particular `Scene`, nor wait
// for one to be created.
class SceneEvents : public EventDispatcher, public Singleton<SceneEvents> {
    friend class mirel::Factory;
    SceneEvents() = default;
};

} // namespace

// The choice of items.

SceneBase::SceneBase(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems, bool ignoreNumToFind)
    : _scene(scene), _allItems(allItems), _hiddenItems(hiddenItems), _ignoreNumToFind(ignoreNumToFind) {}

SceneBase::~SceneBase() {
    // The throttler was handed references to wrappers that `_throttled` owns, so they must be
    // taken off it before the members are destroyed.
    for (const auto& wrapper : _throttled)
        engine::AnimationThrottler::remove(*wrapper);
}

std::uint32_t SceneBase::mastery() const {
    // Read anew from the player's scalars at each call, under the scene's uid with "_mastery"
    // appended.
    return toUint(shell::FrontController::instance().scalarStorage().getScalar(_scene.uid + "_mastery"));
}

// The order matters: the reward item takes its place before the ordinary ones, and thinning
// follows the first fill so that it touches clips still in the pool and not the chosen ones. Items
// are appended to `_hiddenItems`, so whatever it already holds counts towards the target.
void SceneBase::getHiddenItems(MovieClip& picture, std::optional<Rectangle> window,
                               std::vector<MovieClip*> alsoThin) {
    _picture = &picture;
    _window = window;
    buildPool();
    buildQuotas();
    chooseRewardItem();
    fill(true);
    // The picture the items are chosen from goes first, because `thin` logs a hidden clip for the
    // front picture alone.
    alsoThin.insert(alsoThin.begin(), &picture);
    thin(alsoThin);

    const std::uint32_t wanted = _scene.numToFind();
    if (_hiddenItems.size() < wanted && !_testing) {
        Log::warn("HOG: unable to populate scene to match difficulty map. Filling out with easy items. What "
                  "wasn't found by difficulty easy/med/hard: " +
                  quotasText(_quotas));
        // This second pass ignores difficulty, but it walks the children still in the picture, so
        // a clip that `thin` removed cannot be chosen here. Testing mode skips it and accepts a
        // short list, so that the schedule's effect stays visible.
        fill(false);
    }
    if (_hiddenItems.size() < wanted && !_testing)
        Log::error(fmt::format("HOG Scene construction failed: insufficient number of items in scene. Num items "
                               "in scene / Num items to find == {}/{}",
                               _hiddenItems.size(), wanted));
}

void SceneBase::buildPool() {
    _pool.clear();
    _numItemsInScene = 0;
    for (auto* item : _allItems)
        for (const auto* scene : item->getScenes())
            if (scene == &_scene) {
                // Keyed by clip name, so of two items with the same clip name the later one stays,
                // while the count below takes in both. That count is therefore an upper bound on
                // what `fill` can find.
                _pool[item->getClipName()] = item;
                ++_numItemsInScene;
            }
}

// Turns the percentages for the player's mastery into numbers of slots, each rounded down, and
// gives the remainder to difficulty 1. With 12 to find and "1=50 2=30 3=20", the slots are 6, 3
// and 2, which sum to 11, so difficulty 1 ends with 7. An empty schedule leaves no slots, and
// outside testing mode the items then come from the second pass of `fill`.
void SceneBase::buildQuotas() {
    const std::uint32_t m = mastery();
    const std::string& schedule = constant("HOG_DIFFICULTY_MASTERY_" + std::to_string(m));
    Log::info(fmt::format("HOG: creating _difficultyMap: user mastery, mastery schedule == {},{}", m, schedule));
    if (m > 5) {
        _testing = true;
        Log::info("Scene is in testing mode");
    }
    _quotas.clear();
    const double numToFind = _scene.numToFind();
    std::int64_t sum = 0;
    for (const auto& [difficulty, percentage] : entriesOf(schedule)) {
        const auto slots = static_cast<std::int64_t>(toUint(std::floor(percentage / 100 * numToFind)));
        _quotas[difficulty] = slots;
        sum += slots;
    }
    // Without an entry for difficulty 1 the remainder is lost.
    if (sum < static_cast<std::int64_t>(numToFind))
        if (const auto easy = _quotas.find(1); easy != _quotas.end())
            easy->second += static_cast<std::int64_t>(numToFind) - sum;
    Log::info("HOG: finished _difficultyMap == " + quotasText(_quotas));
}

// Backgrounds, named "bg...", and children that are not movie clips are never items. With a
// window, the whole clip must lie strictly inside it: in a panel 400 wide, a clip whose right edge
// is at 400 is refused. The window's own x and y are not read, so it has to start at the origin.
bool SceneBase::isChoosable(const DisplayObject& child) const {
    if (!dynamic_cast<const MovieClip*>(&child) || child.name().starts_with("bg"))
        return false;
    if (!_window)
        return true;
    const Rectangle box = child.getBounds(_picture);
    return box.x > 0 && box.right() < _window->width && box.y > 0 && box.bottom() < _window->height;
}

// Puts at most one reward item into the list, ahead of the ordinary ones. Each candidate tried
// leaves the pool, hit or miss, so that a missed one does not come back through `fill`; the first
// hit ends the walk, and candidates behind it stay pooled.
void SceneBase::chooseRewardItem() {
    const std::uint32_t m = mastery();
    SceneItems candidates;
    for (auto* item : _allItems)
        if (!item->getReward().empty() && !item->chance.empty())
            for (const auto* scene : item->getScenes())
                if (scene == &_scene)
                    candidates.push_back(item);
    shuffleInPlace(candidates);

    for (auto* candidate : candidates) {
        const std::string clipName = candidate->getClipName();
        // A reward item that the picture (or the panel) cannot show could never be found.
        const DisplayObject* clip = _picture->getChildByName(clipName);
        if (!clip || !isChoosable(*clip)) {
            _pool.erase(clipName);
            continue;
        }
        // One chance entry per mastery level, the last serving all levels above it: with three
        // entries, mastery 0 reads the first, and mastery 2 or 4 the third.
        const auto& entry = candidate->chance[std::min<std::size_t>(m, candidate->chance.size() - 1)];
        const double p = parseInt(after(entry, "="));
        // As designed, a draw of p itself misses: the chance is (p - 1) %.
        const bool chosen = p == 100 || std::ceil(100 * platform::Random::next()) < p;
        _pool.erase(clipName);
        if (chosen) {
            _hiddenItems.push_back(candidate);
            return;
        }
    }
}

// Visits the children in random order until the target is met. The reward item already counts
// towards it, so with 12 to find and a reward chosen, 11 ordinary items are taken. Without a
// number to find, the target is the count of items that belong to the scene.
void SceneBase::fill(bool matchDifficulty) {
    const std::size_t target =
        _ignoreNumToFind ? static_cast<std::size_t>(std::max(0, _numItemsInScene)) : _scene.numToFind();
    Log::info(fmt::format("HOG: _ignoreNumToFind, numToFind == {},{}", _ignoreNumToFind, target));

    std::vector<int> positions;
    for (int i = 0; i < _picture->numChildren(); ++i)
        positions.push_back(i);
    shuffleInPlace(positions);

    for (const int position : positions) {
        if (_hiddenItems.size() >= target)
            return;
        const DisplayObject* child = _picture->getChildAt(position);
        if (!child || !isChoosable(*child))
            continue;
        const auto pooled = _pool.find(child->name());
        if (pooled == _pool.end())
            continue;
        // Called even when the answer is ignored, since a pass has effects: it uses up a slot and
        // settles whether the item shows its hard name.
        const bool passed = passesDifficulty(child->name());
        if (!matchDifficulty || passed) {
            _hiddenItems.push_back(pooled->second);
            // Once taken, an item leaves the pool, so neither a second clip of that name nor the
            // second pass can add it again, and `thin` will not hide it.
            _pool.erase(pooled);
        }
    }
}

bool SceneBase::passesDifficulty(const std::string& clipName) {
    const std::string uid = _scene.convertClipNameToUid(clipName);
    SceneItemType* item = nullptr;
    for (auto* candidate : _allItems)
        if (candidate->uid == uid)
            item = candidate;
    // Testing comes before `_ignoreNumToFind`, so at a testing mastery even a scene that wants all
    // its items goes through the quotas.
    if (_testing) {
        if (!item)
            return false;
        return passesTestingDifficulty(*item);
    }
    if (_ignoreNumToFind)
        return true;
    if (!item) {
        Log::error("uid [" + uid + "] not found in sceneItem dictionary, unable to evaluate difficulty.");
        return false;
    }
    return takeQuota(*item);
}

// An item fills a slot of its own difficulty under its easy name, or else one a single step harder
// under its hard name. With "1=0,2=1" left, an item of difficulty 1 that may go higher and has a
// hard name takes the slot of 2. No slot means false, and the name setting stays as it was.
bool SceneBase::takeQuota(SceneItemType& item) {
    const std::uint32_t d = item.getDifficulty();
    if (auto easy = _quotas.find(d); easy != _quotas.end() && easy->second > 0) {
        item.setUseHardName(false);
        --easy->second;
        return true;
    }
    if (d < item.getMaxDifficulty() && item.hasHardName())
        if (auto harder = _quotas.find(d + 1); harder != _quotas.end() && harder->second > 0) {
            item.setUseHardName(true);
            --harder->second;
            return true;
        }
    return false;
}

// Like `takeQuota`, but the mastery selects which names are tried: 6 to 999 and exactly 9999 try
// both, 1000 to 9998 only easy names, and 10000 upwards only hard ones.
bool SceneBase::passesTestingDifficulty(SceneItemType& item) {
    const std::uint32_t m = mastery();
    const std::uint32_t d = item.getDifficulty();
    if (m <= 9999)
        if (auto easy = _quotas.find(d); easy != _quotas.end() && easy->second > 0) {
            item.setUseHardName(false);
            --easy->second;
            return true;
        }
    if (!(m > 999 && m < 9999) && d < item.getMaxDifficulty() && item.hasHardName())
        if (auto harder = _quotas.find(d + 1); harder != _quotas.end() && harder->second > 0) {
            item.setUseHardName(true);
            --harder->second;
            return true;
        }
    return false;
}

// Takes some of the unchosen items out of the pictures. The percentage is the share that stays,
// measured on what the pool still holds: with 8 items of difficulty 2 left and "2=70", 2.4 is
// rounded down and 2 are hidden. Each name goes from all the pictures, so that two panels do not
// differ by it.
void SceneBase::thin(const std::vector<MovieClip*>& pictures) {
    if (constant("SHOW_SCENE_ITEM_SUBSET") != "true")
        return;
    Log::info("SceneBase:_hideSceneItemSubset:SHOW_SCENE_ITEM_SUBSET:true");
    for (const auto& [difficulty, shownPercent] :
         entriesOf(constant("HOG_ITEMS_SHOWN_MASTERY_" + std::to_string(mastery())))) {
        std::vector<std::string> names;
        for (const auto& [clipName, item] : _pool)
            if (item->getDifficulty() == difficulty)
                names.push_back(clipName);
        shuffleInPlace(names);
        const double share = (100 - shownPercent) / 100;
        const auto numToHide = toUint(std::floor(double(names.size()) * share));
        Log::info(fmt::format("SceneBase:_hideItemsByDifficulty:numToHide: {} : numForThatDifficulty: {}", numToHide,
                              names.size()));
        for (std::size_t i = 0; i < numToHide && i < names.size(); ++i)
            for (auto* picture : pictures)
                if (auto* clip = picture->getChildByName(names[i])) {
                    if (picture == pictures.front())
                        Log::info("SceneBase:_hideItemsByDifficulty:" + names[i]);
                    clip->removeFromParent();
                }
    }
}

std::shared_ptr<MovieClip> SceneBase::getSceneInstance(const std::string& className) {
    return display::MovieLibrary::instance().createClip<MovieClip>(Scene::SCENE_NS + className);
}

void SceneBase::throttleAnimations(MovieClip& picture) {
    for (const auto& child : picture.children()) {
        auto* clip = dynamic_cast<MovieClip*>(child.get());
        // Clips with a single frame have nothing to throttle, and those with "loop" in their name
        // keep running on their own.
        if (!clip || clip->totalFrames() <= 1 || contains(clip->name(), "loop"))
            continue;
        clip->stop();
        // Held by pointer, so that a wrapper stays at the address the throttler knows while the
        // vector grows.
        auto& wrapper = _throttled.emplace_back(std::make_unique<engine::AnimObject>(*clip));
        engine::AnimationThrottler::registerAnimation(*wrapper);
    }
}

// Works on the children and not on the picture's own timeline, and unlike throttling it stops
// "loop" clips too.
void SceneBase::killAllAnimations(MovieClip& picture) {
    for (const auto& child : picture.children()) {
        auto* clip = dynamic_cast<MovieClip*>(child.get());
        if (!clip)
            continue;
        if (clip->totalFrames() > 1)
            clip->stop();
        if (clip->numChildren() > 1)
            killAllAnimations(*clip);
    }
}

void SceneBase::removeAllAnimationThrottling(MovieClip& picture) {
    killAllAnimations(picture);
    for (const auto& wrapper : _throttled)
        engine::AnimationThrottler::remove(*wrapper);
    // Drops the wrappers of every picture, not just the one given. For two panels, the second call
    // finds none left and only stops that panel's clips.
    _throttled.clear();
}

// The kinds.

SceneBasic::SceneBasic(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems)
    : SceneBasic(scene, allItems, hiddenItems, false) {
    // Runs after the delegated constructor has chosen and thinned the items, so hidden clips are
    // not registered. `SceneBlitz` goes straight to the other constructor and so gets no
    // throttling here.
    if (_picture)
        _base.throttleAnimations(*_picture);
}

SceneBasic::SceneBasic(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems, bool ignoreNumToFind)
    : _base(scene, allItems, hiddenItems, ignoreNumToFind), _picture(SceneBase::getSceneInstance(scene.sceneClass())) {
    // Without a picture nothing is chosen and `_view` stays unset.
    if (!_picture)
        return;
    _view = create<display::Sprite>();
    _view->addChild(_picture);
    _base.getHiddenItems(*_picture);
}

MovieClip* SceneBasic::getItemMC(std::string_view clipName) const {
    return _picture ? _picture->getChildByName<MovieClip>(clipName) : nullptr;
}

void SceneBasic::throttleAnimations() {
    if (_picture)
        _base.throttleAnimations(*_picture);
}

void SceneBasic::removeAllAnimationThrottling() {
    if (_picture)
        _base.removeAllAnimationThrottling(*_picture);
}

// Passing true makes every item that can be shown a target, whatever the row's number to find,
// except at a testing mastery.
SceneBlitz::SceneBlitz(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems)
    : SceneBasic(scene, allItems, hiddenItems, true) {
    if (_picture)
        SceneBase::killAllAnimations(*_picture);
}

// Shows the same picture twice, side by side, and makes the differences by blanking each chosen
// item in one of the two panels. Both panels show the same stretch of the picture, half of it when
// it is wider than `WIDE_PICTURE`.
SceneFTD::SceneFTD(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems)
    : _base(scene, allItems, hiddenItems), _left(SceneBase::getSceneInstance(scene.sceneClass())),
      _right(SceneBase::getSceneInstance(scene.sceneClass())) {
    if (!_left || !_right)
        return;
    _left->setName("leftScene");
    _right->setName("rightScene");
    const double width = _left->width();
    const double height = _left->height();
    _panelWidth = width > WIDE_PICTURE ? width / 2 : width;
    const Rectangle window{0, 0, _panelWidth, height + PANEL_OVERHANG};
    _right->setX(_panelWidth);
    _left->setClipRect(window);
    _right->setClipRect(window);

    _view = create<display::Sprite>();
    _view->addChild(_left);
    _view->addChild(_right);
    auto& divider = _view->addNew<display::Shape>();
    divider.graphics().beginFill(0xFFFFFF).drawRect(_panelWidth, 0, 5, height + PANEL_OVERHANG).endFill();

    // Items are chosen from the left copy within the panel's window; the right copy is passed
    // along so that thinning treats both alike.
    _base.getHiddenItems(*_left, window, {_right.get()});
    for (std::size_t i = 0; i < hiddenItems.size(); ++i) {
        MovieClip& panel = i % 2 == 0 ? *_left : *_right;
        // Even places are blanked on the left, odd ones on the right: of five items, the first,
        // third and fifth vanish from the left. Transparent rather than removed, the clip can
        // still be looked up by name.
        if (auto* clip = panel.getChildByName(hiddenItems[i]->getClipName()))
            clip->setAlpha(0);
    }
    SceneBase::killAllAnimations(*_left);
    SceneBase::killAllAnimations(*_right);
}

MovieClip* SceneFTD::getItemMC(std::string_view clipName) const {
    if (!_left)
        return nullptr;
    // Both copies carry the same names, so the left one answers first, even for an item blanked
    // there.
    if (auto* clip = _left->getChildByName<MovieClip>(clipName))
        return clip;
    return _right->getChildByName<MovieClip>(clipName);
}

void SceneFTD::throttleAnimations() {
    if (!_left)
        return;
    _base.throttleAnimations(*_left);
    _base.throttleAnimations(*_right);
}

void SceneFTD::removeAllAnimationThrottling() {
    if (!_left)
        return;
    _base.removeAllAnimationThrottling(*_left);
    _base.removeAllAnimationThrottling(*_right);
}

// The scene of a play.

EventDispatcher& Scene::events() {
    return SceneEvents::instance();
}

// Takes a found item off the list still to be found; false when it is not on it, as on a second
// find. `staticHiddenItems` keeps it.
bool Scene::remove(std::string_view clipName) {
    if (!_sceneDataProvider)
        return false;
    const std::string uid = _sceneDataProvider->convertClipNameToUid(clipName);
    const auto found = std::find_if(_hiddenItems.begin(), _hiddenItems.end(),
                                    [&](const SceneItemType* item) { return item->uid == uid; });
    if (found == _hiddenItems.end())
        return false;
    _hiddenItems.erase(found);
    return true;
}

void Scene::setDataProvider(SceneType& scene) {
    // Set before the load starts, because `onSceneSwfLoaded` reads the row from here.
    _sceneDataProvider = &scene;
    const std::string address = scene.getMovieUrn();
    loading::XResourceLoader::getInstance().loadLibrary(
        address, {this, [this](const loading::XResource& movie) { onSceneSwfLoaded(movie.success()); }});
}

void Scene::onSceneSwfLoaded(bool success) {
    _sceneInitFailures = 0;
    if (!success) {
        Log::error("Hog scene swf did not load");
        return;
    }
    SceneType& row = *_sceneDataProvider;
    const std::string& mode = row.getMode();
    if (mode == SceneType::FTD_MODE)
        _scene = std::make_unique<SceneFTD>(row, _allSceneItems, _hiddenItems);
    else if (mode == SceneType::BLITZ_MODE)
        _scene = std::make_unique<SceneBlitz>(row, _allSceneItems, _hiddenItems);
    else if (mode == SceneType::STANDARD_MODE)
        _scene = std::make_unique<SceneBasic>(row, _allSceneItems, _hiddenItems);
    else
        return Log::error("Hog scene " + row.uid + " has no mode that can be played: " + mode);
    // Copied before any find shortens the list, so that `getSceneItemRewards` covers the whole
    // play.
    staticHiddenItems = _hiddenItems;

    if (_scene->sceneClip())
        return finishSetup();
    Log::warn("Scene._onSceneSwfLoaded() :: unexpected, scene not ready; try again");
    Clock::schedule({this, &Scene::delayedSceneReady}, 100ms);
}

// Counts each delayed check, 100 ms apart, and gives up at `MAX_SCENE_INIT_FAILURES`. After that
// `isReady` stays unset and no ready event is sent, as after a failed load.
void Scene::delayedSceneReady() {
    ++_sceneInitFailures;
    if (_scene->sceneClip())
        return finishSetup();
    if (_sceneInitFailures < MAX_SCENE_INIT_FAILURES) {
        Log::warn("Scene._onSceneSwfLoaded() :: unexpected, scene not ready; try again");
        Clock::schedule({this, &Scene::delayedSceneReady}, 100ms);
        return;
    }
    Log::error(fmt::format("Scene._delayedSceneReady() :: scene setup could not complete after {} tries, aborting.",
                           MAX_SCENE_INIT_FAILURES));
}

void Scene::finishSetup() {
    _scene_mc = _scene->sceneClip();
    // Until now a chosen reward item stands first; shuffling keeps its place from giving it away.
    // The panels are already blanked, so the new order does not affect them.
    shuffleInPlace(_hiddenItems);
    // Set before the event, so that a listener finds the scene ready while it handles it.
    isReady = true;
    events().dispatchEvent(SceneReadyEvent(*this));
}

MovieClip* Scene::getItemMc(std::string_view clipName) const {
    return _scene ? _scene->getItemMC(clipName) : nullptr;
}

std::string Scene::getSceneMode() const {
    return _sceneDataProvider ? _sceneDataProvider->getMode() : std::string();
}

bool Scene::shouldDoBonus() const {
    return getSceneMode() != SceneType::BLITZ_MODE;
}

void Scene::removeAllAnimationThrottling() {
    if (_scene)
        _scene->removeAllAnimationThrottling();
}

// Gathers the rewards of all items chosen for the play, found or not, keeping duplicates.
Strings Scene::getSceneItemRewards() const {
    Strings rewards;
    for (const auto* item : staticHiddenItems)
        rewards.insert(rewards.end(), item->getReward().begin(), item->getReward().end());
    return rewards;
}

} // namespace mirel::game::hog
