#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "base/Text.h"
#include "system/ui/IModule.h"
#include "system/ui/IWindow.h"

namespace mirel::display {
class DisplayObject;
class MovieClip;
} // namespace mirel::display

namespace mirel::game {

namespace hog {
class SceneType;
}

/// System to movie: the play is over.
class FinishMinigameEvent : public Event {
public:
    static constexpr const char* FINISHMINIGAME = "finishminigame";
    FinishMinigameEvent() : Event(FINISHMINIGAME) {}
};

/// System to movie: the window is open; start playing with these parameters.
class StartMinigameEvent : public Event {
public:
    static constexpr const char* STARTMINIGAME = "minigamestart";
    explicit StartMinigameEvent(Value gameParams) : Event(STARTMINIGAME), gameParams(std::move(gameParams)) {}
    Value gameParams;
};

/// System to movie: the player pressed the back key. A movie that answers it for itself prevents the default,
/// and no button of the window is pressed.
class MinigameBackKeyEvent : public Event {
public:
    static constexpr const char* BACKKEY = "minigamebackkey";
    MinigameBackKeyEvent() : Event(BACKKEY) {}
};

/// Movie to container: build the settings buttons from these parts.
class SetupSettingsButtons : public Event {
public:
    static constexpr const char* SETUPSETTINGSBUTTONS = "setupsettingsbuttons";
    SetupSettingsButtons(display::MovieClip& toggleButton, display::MovieClip& buttonContainer,
                         display::DisplayObject& animatingContainer, int anchorY, int offsetY, int tweenMs)
        : Event(SETUPSETTINGSBUTTONS), toggleButton(toggleButton), buttonContainer(buttonContainer),
          animatingContainer(animatingContainer), anchorY(anchorY), offsetY(offsetY), tweenMs(tweenMs) {}

    display::MovieClip& toggleButton;
    display::MovieClip& buttonContainer;
    display::DisplayObject& animatingContainer;
    int anchorY;
    int offsetY;
    int tweenMs;
};

/// The window that shows a minigame's movie. It talks to the movie only through events on the movie's root.
class MinigameContainer : public Tracked, public ui::IWindow {
public:
    /// `params` may be null.
    explicit MinigameContainer(Value params = {}) : _params(std::move(params)) {}

    bool scaleOverride() const override { return false; }
    virtual bool centerGame() const { return true; }
    void setSprite(std::shared_ptr<display::DisplayObject> root) { _sprite = std::move(root); }
    void onScale() override {}
    void doOpen() override {}
    void doClose() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override { return _sprite; }
    bool isReplaceable() const override { return false; }
    /// A minigame ends through its movie, which quits a play under way and tells the tutorial; closed from
    /// outside, a paid play would end without either.
    bool holdsItsFlow() const override { return true; }
    bool takeBackKey() override;

    const Value& params() const { return _params; }

protected:
    Value _params;
    std::shared_ptr<display::DisplayObject> _sprite;
};

/// The container of the hidden-object minigame "HOG". It turns "startHOG" into a start of that minigame
/// and hands the movie its start parameters once the window has opened.
class Minigame_HOG : public MinigameContainer {
public:
    static constexpr const char* HOG_UID = "HOG";

    explicit Minigame_HOG(Value params = {});

    bool centerGame() const override { return false; }
    void doOpen() override;
    void doClose() override;
    /// The map's is; a scene's would be a screen's worth of pixels held while it plays, and a scene is left
    /// for the map rather than closed.
    bool exitPaintedAhead() const override;

    /// Registers "startHOG" with the front controller.
    static void registerUiClientEvents();
    /// Takes "showWindow,sceneUid[,gotoUid]". A `gotoUid` of "play" goes straight into a play that is paid for.
    static void startHOG(const std::string& arguments);
    /// Pays for a play of the scene and opens the screens on it: how the console, and the blitz challenge with
    /// a scene of mode "BLITZ", start one. Answers false, offering what is missing, when the player cannot pay.
    static bool playScene(const std::string& sceneUid);

    hog::SceneType* currentScene = nullptr;
    std::string chapter;
    std::vector<hog::SceneType*> scenesInMapChapter;

private:
    void onWindowComplete();
    void onSetupButtons(SetupSettingsButtons& event);
    /// Tells the model's game state the mastery that a play in this window changed, as "award.stars".
    void awardChangedMastery() const;

    std::shared_ptr<Tracked> _settingsButtons;
    /// Each scene's mastery level as the window opened.
    StringMap<std::uint32_t> _masteryAtOpen;
};

/// Starts and ends minigames: it loads a minigame's movie, wraps its root in a container window and opens it.
/// One minigame runs at a time.
class MinigameModule : public Tracked, public ui::IWindowed, public ui::ISkinnable, public Singleton<MinigameModule> {
public:
    /// The sheet of minigame rows.
    static constexpr const char* TABLE = "Minigame";

    void setup() override;
    void setSkin(display::DisplayObject&) override {}
    std::shared_ptr<ui::IWindow> createWindow(const std::string& = {}) override { return nullptr; }

    /// Closes the running minigame first. `extraParameters` may be null.
    void startGame(const std::string& uid, Value extraParameters = {});
    /// Tells the running movie that the play is over.
    void finishGame();
    void closeGame();

    /// The container that shows the running minigame; null when none does.
    MinigameContainer* container() const { return _container.get(); }

private:
    friend class mirel::Factory;
    MinigameModule() = default;

    void onLoaded(std::uint64_t request, const std::string& uid, const std::shared_ptr<display::DisplayObject>& root);
    void onClose();

    std::string _startingUid;
    StringMap<Value> _params;
    /// Only the answer to the latest start request builds a window.
    std::uint64_t _request = 0;
    std::shared_ptr<MinigameContainer> _container;
};

} // namespace mirel::game
