#pragma once

#include "base/Geometry.h"
#include "game/module/minigame/hog/SceneManager.h"
#include "system/ui/IWindow.h"
#include "uiBase/Skin.h"

#include <deque>

namespace mirel::ui {
class ModalWindowManager;
}

namespace mirel::game::hog {

class SceneType;

/// The bar above a play: the scene's name, the score, the chain bonus, hints, the way out and the settings.
class HogTopBar : public Tracked, public ITopUI {
public:
    /// The play starts with this many hints.
    static constexpr int HINTS_PER_PLAY = 3;

    void attach(display::DisplayObjectContainer& clip);
    /// A new play: score 0, a full set of hints.
    void reset();

    display::DisplayObjectContainer* getSprite() override { return _clip; }
    void setTitle(const std::string& title) override;
    void updateScore(std::uint32_t points) override;
    void setBonusTimerDuration(std::uint32_t milliseconds) override { _bonusDuration = milliseconds; }
    void setBonusMultiplier(std::uint32_t multiplier) override;
    void resetBonusBar() override;
    void enableInteractions() override { setInteractive(true); }
    void disableInteractions() override { setInteractive(false); }
    void enableCloseButton() override;

    std::uint32_t score() const { return _score; }
    int hintsLeft() const { return _hintsLeft; }
    bool useHint();
    /// A race against the clock shows the seconds left where the hints would be: a race has none.
    void showRaceClock(int secondsLeft);

private:
    void setInteractive(bool on);
    void drainBar();
    void showHints();

    Weak<display::DisplayObjectContainer> _clip;
    std::uint32_t _score = 0;
    std::uint32_t _bonusDuration = 0;
    double _barStart = 0;
    int _hintsLeft = HINTS_PER_PLAY;
};

/// The bar below a play, with a tile for each item on show. When the scene hides more items than there are
/// tiles, a cleared tile takes the next item.
class HogBottomBar : public Tracked, public IBottomUI {
public:
    static constexpr int MAX_TILES = 8;

    void attach(display::DisplayObjectContainer& clip);

    void setData(Scene& scene) override;
    void prepNextTile() override { ++_animating; }
    void clearTile(display::DisplayObjectContainer& tile) override;
    void setItemIsSelectable(SceneItemType& item) override;
    display::DisplayObjectContainer* getTile(const SceneItemType& item) override;
    std::vector<SceneItemType*> getTileItemsRefs() const override;
    std::uint32_t getRemainingNumToFind() const override;
    EventDispatcher& events() override { return _events; }
    void doHighlightCheat(bool on) override;
    display::DisplayObjectContainer* getSprite() override { return _clip; }
    void enableInteractions() override;
    void disableInteractions() override;

    /// A selectable item that is still hidden; null when none is.
    SceneItemType* itemForHint() const;
    /// Ends the play before every item is found: "complete" goes out now, unless it has.
    void endPlay();
    /// "complete" has gone out: the play is over, and its finish on its way.
    bool ended() const { return _complete; }

private:
    struct Tile {
        std::shared_ptr<display::MovieClip> clip;
        SceneItemType* item = nullptr;
    };

    void fillTile(Tile& tile, SceneItemType& item);
    void checkComplete();

    Weak<display::DisplayObjectContainer> _clip;
    Weak<Scene> _scene;
    std::vector<Tile> _tiles;
    std::deque<SceneItemType*> _waiting;
    int _animating = 0;
    bool _complete = false;
    EventDispatcher _events;
};

/// The result of a play, over the play screen.
class HogResultWindow : public Tracked, public ui::IWindow {
public:
    /// `room` is the part of the stage between the play's bars, where the result fits when it can.
    HogResultWindow(SceneType& scene, Callback<> onAgain, Callback<> onMap, Rectangle room = {});

    void doOpen() override;
    void doClose() override {}
    void onScale() override;
    std::shared_ptr<display::DisplayObject> getSprite() override { return _skin; }
    /// The way back is to the map, as a race's result offers no other.
    std::string_view backButton() const override { return "map_btn"; }

private:
    void onCreated() override;
    void fill();
    /// The score's rows that show stand one under the other, with no gap where a race hides one.
    void stackResultRows();
    void showLeaderboard();

    SceneType& _scene;
    Callback<> _onAgain;
    Callback<> _onMap;
    Rectangle _room;
    std::shared_ptr<display::MovieClip> _skin;
};

/// Asks, before a play is left, whether to leave it: what was paid for it is not given back.
class HogLeaveWindow : public Tracked, public ui::IWindow {
public:
    HogLeaveWindow(bool race, Callback<> onLeave, Callback<> onStay);

    void doOpen() override {}
    void doClose() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override { return _skin; }

private:
    void onCreated() override;

    bool _race;
    Callback<> _onLeave;
    Callback<> _onStay;
    std::shared_ptr<display::MovieClip> _skin;
};

/// The hidden-object screens: the root of the minigame's movie "hog". They show the chapter map, run a play
/// through the scene manager with their own top and bottom bars, and show its result.
///
/// Children: `map_mc` (with `chapters_mc`), `play_mc` (with `hogContainer_mc`, which holds
/// `sceneContainer_mc`, `topBar_mc` and `bottomBar_mc`), and `close_btn`.
class HogScreens : public ui::Skin {
public:
    /// Makes the movie's root an instance of this class.
    static void declareSkins();

    ~HogScreens() override;

    /// Starts a play of the scene; unless `paid`, its cost is checked and the start sent first.
    void play(const std::string& sceneUid, bool paid = false);
    void showMap(const std::string& selectedUid = {});
    bool isPlaying() const { return _playing; }
    /// Where leaving now would lose what a play cost, asks the player first, runs `leave` once they say Leave
    /// and answers true. Answers false, asking nothing, where nothing would be lost: a race left ends with its
    /// score, and the map holds nothing at stake. The back key, the close button and a close request of the
    /// game's window all ask here; `running` finds the screens for those outside the minigame.
    bool askBeforeLeaving(Callback<> leave);
    /// The screens of the hidden-object minigame, while it shows; null otherwise.
    static HogScreens* running();
    /// The window over the play, such as its result; null while none shows.
    ui::IWindow* windowOverThePlay() const;
    HogTopBar& topBar() { return *_top; }
    HogBottomBar& bottomBar() { return *_bottom; }

protected:
    void onCreated() override;

private:
    void fitStage();
    void onStart(Event& event);
    void onFinished();
    void onQuit();
    void onClose();
    /// Leaves the play now: a race ends with what was found, another play is abandoned unless every item has
    /// been found, when it ends and counts.
    void leavePlay();
    /// Back to the map from a play that is over and waits for its result.
    void leaveForTheMap();
    void leaveIfPlaying();
    /// Leaving loses a play that was paid for, is not a race, and still hides items.
    bool leavingLosesPlay() const;
    /// Whether the play has every item found, and only its last finds to watch.
    static bool everythingFound();
    void openLeaveQuestion(Callback<> leave);
    void askToLeave(Event& backKey);
    void askBeforeClosing(Event& request);
    void onSceneReady(Event& event);
    void showScene();
    void buildMap(const std::string& selectedUid);
    void fillCard(display::MovieClip& card, SceneType& scene, bool chapterOpen, const std::string& selectedUid);
    void useHint();
    void showResult();
    void again();
    void layOutScene();
    void guideAtNextFrame();
    bool isRace() const;
    void startRaceClock();
    void tickRaceClock();
    /// Time is up, or the player leaves: the race ends with the score found so far.
    void endRace();
    void stopRaceClock();
    /// A game sent to the background holds its race's time, and gives it back when it comes to the front.
    void holdRaceClock();
    void resumeRaceClock();

    /// The marker of the screens' size, which the window manager takes out of them and reads at each resize.
    Weak<display::DisplayObject> _blockingArt;
    /// Where the close button stands in the screens' layout. It lies beside `screen_mc`, where the window manager
    /// finds it for the back key, and is scaled and placed with it.
    Point _closeAt;
    std::shared_ptr<HogTopBar> _top;
    std::shared_ptr<HogBottomBar> _bottom;
    std::shared_ptr<ui::ModalWindowManager> _windows;
    std::string _sceneUid;
    std::shared_ptr<Scene> _scene;
    /// The item that a hint lights, while it glows.
    Weak<display::MovieClip> _glowing;
    /// Ready while `startScene` was still building it.
    bool _sceneWaiting = false;
    bool _playing = false;
    /// A request to close the game waits for the answer to the question whether to leave the play.
    /// Of a race: when it ends, in ms of the clock, and the pending tick; 0 when none runs.
    double _raceEnd = 0;
    Clock::Id _raceTick = 0;
    /// The time that a race had left when the game went to the background, in ms; 0 when none is held.
    double _raceHeld = 0;
    /// A race has been scored: the page tells how it went, and the end of its popup ends the minigame.
    bool _raceOver = false;
};

} // namespace mirel::game::hog
