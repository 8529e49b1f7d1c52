#pragma once

#include "base/Instances.h"
#include "foundation/Clock.h"
#include "game/guided/GuidedModal.h"
#include "game/guided/IGuideStep.h"

#include <optional>

namespace mirel::display {
class DisplayObjectContainer;
class MovieClip;
} // namespace mirel::display

namespace mirel::guided {

/// The first step of a "HOG_END" step, whose key is a scene: opens the hidden-object window on that scene.
/// Stopped, it hands the step to `ClickHogItemStep`.
class PlayHogStep : public IGuideStep, public Singleton<PlayHogStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;

    /// The scene of the running step; empty when none.
    static const std::string& pointToSceneUID() { return instance()._pointToSceneUID; }
    /// The screens' purchase of a scene, once a run: the tutorial steps back for it.
    static void userPurchase();
    /// The map shows the scene's play button: the pointer goes to it, and the hint says what the quest asks.
    static void pointAtPlayButton(display::MovieClip& button);
    /// The map was closed unplayed: the pointer goes with it, and the hint stays with a button that opens the
    /// map again.
    static void mapClosed();
    /// The guided scene was left unfinished: whatever of the step was under way gives way, and the step starts
    /// over from the map, whose hint stays in the village.
    static void sceneLeft();
    /// The step, handed on to the play, came back during a play of another scene: it waits there, pointing
    /// at nothing, for the play to be left or to end.
    static void otherScenePlayed(const game::QuestStep& step);
    /// The step, handed on to the play, came back while no play runs.
    static void backToTheMap(const game::QuestStep& step);
    /// The screens refused a play of the scene for its cost.
    static void playRefused(const std::string& sceneUid);

private:
    friend class mirel::Factory;
    PlayHogStep() = default;

    void openMap();
    static void takeBack(const game::QuestStep& step);
    /// The tutorial cannot lead into a play that the player cannot pay for, or that waits for the server's
    /// answer to an earlier one: it lets go of the game while the player gathers the price or the answer comes,
    /// and takes the step up again once the play can start.
    void waitUntilItCanStart();
    void onPlayerChanged();
    /// The not-enough window that stood over the map has closed.
    void onShortfallClosed();

    std::string _pointToSceneUID;
    bool _uiRestored = false;
    bool _waitingToStart = false;
    /// The play button of the step's scene on the map last built, pointed at or not.
    Weak<display::MovieClip> _playButton;
};

/// Inside the running scene: lights one item and lets only it be found, then asks for the rest. The hint's
/// confirmation hands the step to `EndHogStep`.
class ClickHogItemStep : public IGuideStep, public Singleton<ClickHogItemStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    void pointToPos(Point screenPoint) override;
    void beaconIsGone() override;
    /// Gives up the pointing inside a scene that was left, spotlight and all, so that the next play sets it up
    /// again.
    void leaveScene();

private:
    friend class mirel::Factory;
    ClickHogItemStep() = default;

    void onItemFound();
    /// The hint after the lit item was found, whose button hands the step on.
    void askForTheRest();
    void onHintConfirmed();
    /// Takes down the pointing of a play that no longer runs; the pointer only where it pointed.
    void dropPointing();
    /// A window of the play, such as the question whether to leave it, covers the lit item: while one stands,
    /// the lesson's layer makes way for it, and it comes back as the window closes.
    void followPlayWindows();
    void makeWayForPlayWindows();
    void stopFollowingPlayWindows();
    /// Draws the light over the item, and puts the arrow and the hint beside it.
    void lightItem(display::MovieClip& item, const display::DisplayObject& view);

    /// Where the lit item stood on the stage and at what scale, and the stage's size, as it was lit. A resize
    /// lays the play out anew, and the light, the arrow and the hint follow the item.
    struct LitPlace {
        Point corner;
        Point scale;
        Point stage;
        bool operator==(const LitPlace&) const = default;
    };
    std::optional<LitPlace> _litPlace;
    std::optional<UiSpotlight> _uiSpotlight;
    Weak<display::MovieClip> _sceneItem;
    std::shared_ptr<display::DisplayObject> _beacon;
    /// From the find of the lit item until its hint is confirmed or the play is left.
    bool _itemFound = false;
};

/// The last word after the scene: confirming it closes the minigame and tells that the guided scene has ended.
class EndHogStep : public IGuideStep, public Singleton<EndHogStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;

private:
    friend class mirel::Factory;
    EndHogStep() = default;

    void onHintConfirmed();
    /// The play was left before its result came: the tutorial lets go of the game until the answer is in.
    void waitForTheServer();
    void onPlayerChanged();

    bool _waitingForTheServer = false;
};

/// Points once at the full-screen button of a running scene, and completes the full-screen tutorial quest when
/// the player taps it or confirms the hint.
class FullScreenStep : public IGuideStep, public Singleton<FullScreenStep> {
public:
    static constexpr const char* DEFAULT_FULLSCREEN_TUTORIAL_UID = "TutorialFullscreen_q";
    /// The player scalar that records the lesson as done, and the key of its step.
    static constexpr const char* DONE_SCALAR = "HasFinishedFullscreenTutorial";

    /// Whether the step is this lesson's, which is taught over a scene alone.
    static bool teaches(const game::QuestStep* step);

    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    void pointToPos(Point screenPoint) override;
    /// Only over a scene: at a start, before any scene is open, the village must still pan and zoom.
    bool holdsCamera() const override;
    bool shouldDoFullScreenStep();

private:
    friend class mirel::Factory;
    FullScreenStep() = default;

    void showHint();
    void confirm();
    void finishTutorial();
    void onResize();
    void refresh();

    Weak<display::MovieClip> _fullScreenButton;
    std::shared_ptr<display::DisplayObject> _beacon;
    bool _pointSetupComplete = false;
    bool _listening = false;
    Clock::Id _clockID = 0;
};

} // namespace mirel::guided
