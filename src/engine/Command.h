#pragma once

#include "base/Instances.h"
#include "engine/ISendCommands.h"
#include "platform/display/Sprite.h"

namespace mirel::display {
class KeyboardEvent;
class MouseEvent;
} // namespace mirel::display

namespace mirel::game {
class DecalObjectManager;
}

namespace mirel::services {
class PerformanceBITracking;
}

namespace mirel::engine {

class AppDataObject;
class ErrorMessageEvent;
class ExternalLoadingScreenMovie;
class Layout;
class PlaceView;
class SPlace;
class SPlaceOld;
class UILayer;
class WorldDefinition;
class WorldLoadingModel;
struct Universum;

/// A mouse button bound to a command.
struct MouseBinding {
    enum class Modifier { NONE, SHIFT, CONTROL, ALT };
    enum class Code { KEY_UP = 1, KEY_DOWN = 2, MOUSE_CLICK = 3, MOUSE_DOUBLE_CLICK = 5, MOUSE_UP = 6 };
    enum class Target { TILE = 1, OBJECT = 2 };

    Modifier keyModifier = Modifier::NONE;
};

/// The world engine's controller, and the way in for the rest of the game: it runs the engine's frame, takes
/// its command line, owns the current place and switches to the next. Put it on the stage to start it.
class Command : public display::Sprite, public ISendCommands, public Singleton<Command> {
public:
    /// The loading screen has gone and the world is shown. `MapLoadedEvent` comes earlier, as the place
    /// starts.
    static constexpr std::string_view WORLD_LOAD_COMPLETE = "WORLD_LOAD_COMPLETE";
    static constexpr std::string_view EVENT_WORLD_READY = "EVENT_WORLD_READY";
    /// What one notch of the wheel adds to the place view's zoom.
    static constexpr double ZOOM_STEP = 0.05;

    ~Command() override;

    static Layout& layout();
    SPlace& sPlace() { return *_sPlace; }
    SPlaceOld& sPlaceOld() { return *_sPlaceOld; }
    PlaceView& placeView() { return *_placeView; }
    UILayer& uiLayer();
    game::DecalObjectManager& decalManager() { return *_decalManager; }
    AppDataObject& appdata() { return *_appdata; }
    Universum& universum() { return *_universum; }
    WorldDefinition& world() { return *_worldDefinition; }

    /// The place of the last "W_PLACE" tag.
    const std::string& placeId() const { return _placeId; }

    /// Runs a "$" system command or a "!" console command, and drops any other text. Tag lines go in as
    /// `echoTag(...)`, and take effect at the next frame at the earliest.
    void sendCommand(std::string_view text, bool droppable = false) override;

    /// Null unless a place is loading, or its loading screen is still up.
    WorldLoadingModel* worldLoadingModel() const { return _worldLoadingModel.get(); }

    /// Starts a load, with its loading screen, unless one is under way.
    void enterLoadingState();
    bool inLoadingState() const { return _worldLoadingModel && _loadingAnimation; }
    void showLoadingScreen(bool shown);
    void updateLoadScreenText(const std::string& text);

    /// Empties the current place and starts loading another, which the tags that follow build.
    void doPlace(std::string placeId);

    /// Leaves the world: it stops running, and the queued tags are dropped.
    void gotoUrl(std::string_view target);

    const std::string& playerObjectId() const { return _playerObjectId; }
    void setPlayerObjId(std::string objectId);

    /// Makes a UI element follow a world object. When there is no such object the element is deleted.
    void doUIWorldSpace(std::uint32_t elementId, std::string_view objectId, int index = -1);

    void setSize(double width, double height);

    /// Steps the place view's zoom, where the place allows it.
    void addZoom(double amount, bool toolsOverride = false);
    void toggleFullScreen(bool exit = false);

    bool hideUI();
    void setHideUI(bool hidden);

    /// While set the world stands still; tags, deferred calls and tweens go on.
    bool pauseRender() const { return _pauseRender; }
    void setPauseRender(bool paused) { _pauseRender = paused; }

    void focusWorld();
    void restoreKeyListeners();
    void clearKeyListeners();
    void onKeyboard(display::KeyboardEvent& event);
    static bool doesMouseEventMatchBinding(const display::MouseEvent& event, const MouseBinding& binding);

    /// Without an id, the player's object.
    void doCameraTarget(const std::string& objectId = {});
    void doHideUI() { setHideUI(!hideUI()); }
    void doPause() { _pauseRender = !_pauseRender; }
    void getProducts();
    void buyProduct(const std::string& productId);
    void doBrowse(std::string_view address, std::string_view windowName);

    /// Reports the first error of a run to analytics.
    void onErrorMsg(ErrorMessageEvent& error);
    void fromSDeny(const std::string& message) const;
    void handleWorldReady() { dispatchEvent(EVENT_WORLD_READY); }

    /// Tears the engine down. It may be called from the engine's own frame or commands.
    std::string destroy();

    bool playMode = true;

private:
    friend class mirel::Factory;
    Command();
    void onCreated() override;

    void registerConsoleCommands();
    void addListeners();
    void handleAddedToStage();
    void onConfigReady();
    void onLoadConfig();
    void initFrame2();
    void reset();

    void handleEnterFrame();
    void updateWorld(double nowMs);

    void prepareLoadScreenTransitionOut();
    void returnFreedMemory();
    void removeLoadingScreen();
    void finishFirstLoad();
    void clearKeys();
    void clearPlace(const std::string& nextPlaceId);

    std::unique_ptr<WorldDefinition> _worldDefinition;
    std::shared_ptr<game::DecalObjectManager> _decalManager;
    std::unique_ptr<AppDataObject> _appdata;
    std::unique_ptr<SPlaceOld> _sPlaceOld;
    std::unique_ptr<SPlace> _sPlace;
    std::unique_ptr<PlaceView> _placeView;
    std::unique_ptr<Universum> _universum;
    std::shared_ptr<UILayer> _uiLayer;
    std::shared_ptr<WorldLoadingModel> _worldLoadingModel;
    std::shared_ptr<ExternalLoadingScreenMovie> _loadingAnimation;
    std::unique_ptr<services::PerformanceBITracking> _performanceTracking;
    std::vector<MouseBinding> _mouseInputs;

    std::string _placeId;
    std::string _playerObjectId = "0";
    bool _errorHasBeenTracked = false;
    bool _runUpdateLoop = false;
    bool _pauseRender = false;
    bool _isFirstLoad = true;
    bool _mainLoopRunning = false;
    bool _destroyed = false;
};

} // namespace mirel::engine
