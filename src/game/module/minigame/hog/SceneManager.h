#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "foundation/Clock.h"
#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>
#include <map>

namespace mirel::display {
class MouseEvent;
class MovieClip;
class Sprite;
class TextField;
} // namespace mirel::display

namespace mirel::game::hog {

class Scene;
class SceneCodec;
class SceneItemCodec;
class SceneItemType;

/// The bar above a scene: its title, the score and the chain bonus. The hidden-object screens supply it.
class ITopUI {
public:
    virtual ~ITopUI() = default;
    /// Holds `score_txt` and `settingsButtons_mc`, which holds `fullscreen_btn`.
    virtual display::DisplayObjectContainer* getSprite() = 0;
    virtual void setTitle(const std::string& title) = 0;
    /// Adds the points of one find to the score shown.
    virtual void updateScore(std::uint32_t points) = 0;
    virtual void setBonusTimerDuration(std::uint32_t milliseconds) = 0;
    /// 0 when the chain ends.
    virtual void setBonusMultiplier(std::uint32_t multiplier) = 0;
    virtual void resetBonusBar() = 0;
    virtual void enableInteractions() = 0;
    virtual void disableInteractions() = 0;
    virtual void enableCloseButton() = 0;
};

/// The bar below a scene, with one tile for each item to find. The hidden-object screens supply it.
class IBottomUI {
public:
    virtual ~IBottomUI() = default;
    /// Fills the tiles, and marks the items on them selectable: only those can be found.
    virtual void setData(Scene& scene) = 0;
    /// Called first on each find.
    virtual void prepNextTile() = 0;
    virtual void clearTile(display::DisplayObjectContainer& tile) = 0;
    virtual void setItemIsSelectable(SceneItemType& item) = 0;
    /// The tile of an item, with `bg_mc`, `icon_mc`, `title_txt`, `shineAnim_mc` and perhaps `reward_mc`.
    virtual display::DisplayObjectContainer* getTile(const SceneItemType& item) = 0;
    /// The items now on tiles.
    virtual std::vector<SceneItemType*> getTileItemsRefs() const = 0;
    virtual std::uint32_t getRemainingNumToFind() const = 0;
    /// Sends "complete" once, when the play is over.
    virtual EventDispatcher& events() = 0;
    virtual void doHighlightCheat(bool on) = 0;
    virtual display::DisplayObjectContainer* getSprite() = 0;
    virtual void enableInteractions() = 0;
    virtual void disableInteractions() = 0;
};

/// Runs one play of a hidden-object scene: it builds the scene, scores the finds with a chain bonus, locks
/// the scene after a run of misses, keeps the hints used and hands the result to `finishHog` of the front
/// controller. The hidden-object screens set the bars and the root container, then call `startScene`.
class SceneManager : public Tracked, public Singleton<SceneManager> {
public:
    static constexpr const char* ITEM_FOUND = "itemFound";
    static constexpr const char* QUIT = "quit";

    Scene* getActiveScene() const { return _activeScene.get(); }
    IBottomUI* getBottomUI() const { return _bottomUI; }
    void setBottomUI(IBottomUI* bottom) { _bottomUI = bottom; }
    ITopUI* getTopUI() const { return _topUI; }
    void setTopUI(ITopUI* top) { _topUI = top; }
    display::DisplayObjectContainer* getRootContainerUI() const { return _rootContainer; }
    void setRootContainerUI(display::DisplayObjectContainer* root) { _rootContainer = root; }

    void setScenes(SceneCodec& scenes) { _scenes = &scenes; }
    void setSceneItems(SceneItemCodec& items) { _sceneItems = &items; }

    bool isSceneOnScreen() const { return _rootContainer && _rootContainer->parent(); }

    /// Throws for a uid that the scene table lacks.
    std::shared_ptr<Scene> startScene(const std::string& uid);
    void quitScene();

    std::uint32_t currentSceneBaseScore() const;
    std::uint32_t currentSceneTimeBonus() const;
    std::uint32_t currentSceneChainBonus() const { return _currentSceneChainBonus; }
    std::uint32_t currentSceneSkillBonus() const;
    std::uint32_t currentSceneFinalScore() const;

    /// Takes "on" or "off"; anything else keeps the flag.
    void toggleCheatMode(const std::string& onOrOff);
    void recordHintUsed(const std::string& itemUid);
    void recordSceneEndTime();
    /// "uid:count" joined by "-"; "nil:0" without hints.
    std::string hintText() const;

    /// Sends "quit".
    EventDispatcher& events() { return _events; }

    /// Whether the lockout after too many misses stands now.
    bool isLockedOut() const { return static_cast<bool>(_lockout); }
    /// Lifts the lockout before its time, as a play that is over has nothing left to lock.
    void endLockout();
    /// Milliseconds since the application started; 0 until set.
    double startTime() const { return _scenePlayStartTime; }
    double endTime() const { return _scenePlayEndTime; }

    bool allowClicks = true;
    bool cheatMode = false;
    /// When set, the only item uid that a tap may find.
    std::string guidedItemUid;

private:
    friend class mirel::Factory;
    SceneManager() = default;
    void onCreated() override;

    struct HintRecord {
        std::string uid;
        std::uint32_t numUsed = 0;
    };

    void resetPlay();
    void onSceneReady(Event& event);
    bool validateSceneInstance();
    void onSceneAdded();
    void onTap(display::MouseEvent& event);
    void foundItem(display::MovieClip& candidate);
    void onChainEnd();
    void onMiss();
    void startLockout();
    void showLockoutText();
    void countDownLockout();
    void onFinish();
    void track(const std::string& action, const Value& stats);
    static double now();

    Weak<IBottomUI> _bottomUI;
    Weak<ITopUI> _topUI;
    Weak<display::DisplayObjectContainer> _rootContainer;
    SceneCodec* _scenes = nullptr;
    SceneItemCodec* _sceneItems = nullptr;
    std::string _uid;
    std::shared_ptr<Scene> _activeScene;

    std::uint32_t _basePtsPerItem = 0;
    std::uint32_t _currentSceneFinalScore = 0;
    std::uint32_t _currentSceneChainBonus = 0;
    double _scenePlayStartTime = 0;
    double _scenePlayEndTime = 0;
    std::uint32_t _bonusTimerDuration = 0;
    Clock::Id _bonusTimer = 0;
    std::uint32_t _bonusPerChain = 0;
    std::uint32_t _currentChainLength = 0;
    std::uint32_t _numBadClicks = 0;
    std::uint32_t _maxBadClicks = 0;
    std::uint32_t _badClicksSeconds = 0;
    std::uint32_t _badClickTimeout = 0;
    std::uint32_t _badClickCountdown = 0;
    std::vector<Clock::Id> _lockoutTimers;
    std::shared_ptr<display::Sprite> _lockout;
    display::TextField* _badClickMsg = nullptr;
    std::map<std::string, HintRecord> _hintsUsed;
    EventDispatcher _events;
};

} // namespace mirel::game::hog
