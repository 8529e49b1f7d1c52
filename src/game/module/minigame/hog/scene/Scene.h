#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "platform/Random.h"
#include "platform/display/MovieClip.h"

#include <cmath>

#include <map>
#include <optional>

namespace mirel::engine {
class AnimObject;
}

namespace mirel::game::hog {

class SceneItemType;
class SceneType;

using SceneItems = std::vector<SceneItemType*>;

/// What the three kinds of scene offer: their picture or pictures, held in one view.
class IScene {
public:
    virtual ~IScene() = default;
    /// The item clip of that name; null when the picture lacks it.
    virtual display::MovieClip* getItemMC(std::string_view clipName) const = 0;
    /// Null until the kind has made its view.
    virtual std::shared_ptr<display::Sprite> sceneClip() const = 0;
    virtual void throttleAnimations() = 0;
    virtual void removeAllAnimationThrottling() = 0;
    virtual bool shouldAllowInactivityHint() const = 0;
};

/// Chooses the items of one play from the clips of a picture, and calms the picture's animations.
///
/// The choice follows quotas per difficulty that the player's mastery of the scene sets, and may add one
/// reward item by chance. It writes into the scene's list of items to find.
class SceneBase {
public:
    SceneBase(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems, bool ignoreNumToFind = false);
    ~SceneBase();

    SceneItems& hiddenItems() { return _hiddenItems; }

    /// Runs the choice on `picture`. With a window, only clips wholly inside it are chosen. `alsoThin` are
    /// further copies of the picture that lose the same clips as it when the items not chosen are thinned.
    void getHiddenItems(display::MovieClip& picture, std::optional<Rectangle> window = std::nullopt,
                        std::vector<display::MovieClip*> alsoThin = {});
    /// A new picture of the scene movie's class `className` (short, without the package); null when the
    /// loaded movies lack it.
    static std::shared_ptr<display::MovieClip> getSceneInstance(const std::string& className);

    void throttleAnimations(display::MovieClip& picture);
    void removeAllAnimationThrottling(display::MovieClip& picture);
    static void killAllAnimations(display::MovieClip& picture);

    bool isTesting() const { return _testing; }
    /// Slots left, by difficulty.
    const std::map<std::uint32_t, std::int64_t>& quotas() const { return _quotas; }

private:
    std::uint32_t mastery() const;
    void buildPool();
    void buildQuotas();
    void chooseRewardItem();
    void fill(bool matchDifficulty);
    bool passesDifficulty(const std::string& clipName);
    bool passesTestingDifficulty(SceneItemType& item);
    bool takeQuota(SceneItemType& item);
    bool isChoosable(const display::DisplayObject& child) const;
    void thin(const std::vector<display::MovieClip*>& pictures);

    SceneType& _scene;
    const SceneItems& _allItems;
    SceneItems& _hiddenItems;
    bool _ignoreNumToFind;
    bool _testing = false;
    display::MovieClip* _picture = nullptr;
    std::optional<Rectangle> _window;
    /// By clip name, the items of this scene not yet chosen or set aside.
    std::map<std::string, SceneItemType*> _pool;
    std::int32_t _numItemsInScene = 0;
    std::map<std::uint32_t, std::int64_t> _quotas;
    std::vector<std::unique_ptr<engine::AnimObject>> _throttled;
};

/// A "STANDARD" scene: one picture, whose animated props take turns through the animation throttler.
class SceneBasic : public IScene {
public:
    SceneBasic(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems);

    display::MovieClip* getItemMC(std::string_view clipName) const override;
    std::shared_ptr<display::Sprite> sceneClip() const override { return _view; }
    void throttleAnimations() override;
    void removeAllAnimationThrottling() override;
    bool shouldAllowInactivityHint() const override { return true; }

protected:
    SceneBasic(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems, bool ignoreNumToFind);

    SceneBase _base;
    std::shared_ptr<display::MovieClip> _picture;
    std::shared_ptr<display::Sprite> _view;
};

/// A "BLITZ" scene: every item that the picture holds, against the clock, with still props.
class SceneBlitz : public SceneBasic {
public:
    SceneBlitz(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems);
    bool shouldAllowInactivityHint() const override { return false; }
};

/// A find-the-difference ("FTD") scene: two copies side by side, each item missing from one of them.
class SceneFTD : public IScene {
public:
    /// A picture wider than this shows only its left half in each panel.
    static constexpr double WIDE_PICTURE = 1200;
    /// How far below the picture a panel reaches.
    static constexpr double PANEL_OVERHANG = 200;

    SceneFTD(SceneType& scene, const SceneItems& allItems, SceneItems& hiddenItems);

    display::MovieClip* getItemMC(std::string_view clipName) const override;
    std::shared_ptr<display::Sprite> sceneClip() const override { return _view; }
    void throttleAnimations() override;
    void removeAllAnimationThrottling() override;
    bool shouldAllowInactivityHint() const override { return true; }

    display::MovieClip* left_scene_mc() const { return _left.get(); }
    display::MovieClip* right_scene_mc() const { return _right.get(); }
    /// The width of one panel.
    double panelWidth() const { return _panelWidth; }

private:
    SceneBase _base;
    std::shared_ptr<display::MovieClip> _left;
    std::shared_ptr<display::MovieClip> _right;
    std::shared_ptr<display::Sprite> _view;
    double _panelWidth = 0;
};

/// Tells that a scene has become ready. All scenes share one dispatcher, so a listener checks `scene`.
class SceneReadyEvent : public Event {
public:
    explicit SceneReadyEvent(const class Scene& scene) : Event(Event::COMPLETE), scene(scene) {}
    const class Scene& scene;
};

/// The scene of one play: loads the scene movie, builds the kind of the scene's mode, and shuffles the
/// items to find. Ready once `isReady`; then "complete" goes out on the shared `events()`.
class Scene : public Tracked {
public:
    static constexpr const char* SCENE_NS = "com.jastrel.wrenlo.hog.scene.";
    static constexpr std::uint32_t MAX_SCENE_INIT_FAILURES = 20;

    /// Shared by all scenes.
    static EventDispatcher& events();

    /// Takes the item whose uid is the clip name, "_" and the scene's uid out of the items to find.
    bool remove(std::string_view clipName);
    void setSceneItems(SceneItems items) { _allSceneItems = std::move(items); }
    const SceneItems& sceneItems() const { return _allSceneItems; }
    /// Keeps the row and starts loading the scene movie.
    void setDataProvider(SceneType& scene);

    display::MovieClip* getItemMc(std::string_view clipName) const;
    SceneType* getSceneDataProvider() const { return _sceneDataProvider; }
    std::string getSceneMode() const;
    /// The live list of what is still to be found, in shuffled order.
    const SceneItems& getHiddenItems() const { return _hiddenItems; }
    bool shouldDoBonus() const;
    /// Does nothing while the scene is still loading.
    void removeAllAnimationThrottling();
    /// Null before readiness.
    display::Sprite* scene_mc() const { return _scene_mc.get(); }
    IScene* sceneInstance() const { return _scene.get(); }
    /// The reward entries of the chosen items, in order.
    Strings getSceneItemRewards() const;

    bool isReady = false;
    /// Every item chosen for the play, in the order of choice.
    SceneItems staticHiddenItems;

private:
    void onSceneSwfLoaded(bool success);
    void delayedSceneReady();
    void finishSetup();

    SceneType* _sceneDataProvider = nullptr;
    SceneItems _allSceneItems;
    std::unique_ptr<IScene> _scene;
    std::shared_ptr<display::Sprite> _scene_mc;
    std::uint32_t _sceneInitFailures = 0;
    SceneItems _hiddenItems;
};

/// The shuffle of the scenes: each step draws one of the elements not yet drawn and moves it to the end.
template <class T>
void shuffleInPlace(std::vector<T>& list) {
    for (std::size_t i = list.size(); i >= 1; --i) {
        const auto k = static_cast<std::size_t>(std::floor(platform::Random::next() * double(i)));
        T element = std::move(list[k]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        list.push_back(std::move(element));
    }
}

} // namespace mirel::game::hog
