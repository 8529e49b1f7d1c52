/*
 * Runs the client's frame loop and leads it through its loads. onCreated() builds the place, view
 * and camera objects and then registers the listeners; each frame brings the time forward, reads
 * the network and, while `_runUpdateLoop` is on, updates the world. A load goes from
 * enterLoadingState() through prepareLoadScreenTransitionOut() to removeLoadingScreen(), driven by
 * events of the loading model and its screen, and `_worldLoadingModel` marks that one is under
 * way. Text commands, keys, zoom and window size pass through here to the parts that handle them.
 */
#include "engine/Command.h"

#include "engine/AppDataObject.h"
#include "engine/ErrorMessageEvent.h"
#include "engine/Network.h"
#include "engine/SystemCommands.h"
#include "engine/Version.h"
#include "engine/console/BacktickActivation.h"
#include "engine/console/DiagnosticReciever.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/CameraModel.h"
#include "engine/display/LayerManager.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "engine/input/KeyboardManager.h"
#include "engine/input/UserInput.h"
#include "engine/loading/ExternalLoadingScreenMovie.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/physics/Mutator.h"
#include "engine/place/GameObjectOld.h"
#include "engine/place/SPlace.h"
#include "engine/place/SPlaceOld.h"
#include "engine/place/WorldDefinition.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UILayer.h"
#include "engine/utility/SlashCommandManager.h"
#include "engine/utility/UnknownImage.h"
#include "foundation/Properties.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/conversation/ConversationModule.h"
#include "game/module/physics/BlockingTileManager.h"
#include "game/module/physics/DecalObjectManager.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/art/CompressedAtlasDirectory.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "iso/pathfinding/PathWalker.h"
#include "iso/world/ExploreGrid.h"
#include "legacy/CustomCursor.h"
#include "loading/WebLoader.h"
#include "loading/XResourceLoader.h"
#include "model/reward/RewardModule.h"
#include "platform/Application.h"
#include "platform/FrameLoop.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "services/BITrack.h"
#include "services/InGameBITracking.h"
#include "services/LoadBITracking.h"
#include "services/PerformanceBITracking.h"
#include "system/nativebridge/NativeBridge.h"

#include <fmt/format.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mirel::engine {

using display::DisplayEvent;
using display::KeyboardEvent;
using display::MouseEvent;

namespace {

constexpr double MIN_SIDE = 10;
constexpr int AFTER_ALL_OTHERS = -1000;

bool tracksLoads() {
    const auto& params = Network::instance().params;
    return params.EXTERNALID.hasValue() && params.BICODE.hasValue();
}

void loadAtlasDirectoryOf(const std::string& placeId) {
    auto& atlases = gpurenderer::CompressedAtlasDirectory::instance();
    atlases.LOADING_PREFIX = atlases.directoryOf(placeId);
    atlases.loadDirectory(atlases.LOADING_PREFIX + std::string(atlases.LIST_FILE));
}

} // namespace

Command::Command() = default;
Command::~Command() = default;

void Command::onCreated() {
    // This order decides which of two console commands of one name stays.
    auto& network = Network::instance();
    // Called only to bring the layout into being at this point of the order, like the bare
    // instance() calls below.
    layout();

    _worldDefinition = std::make_unique<WorldDefinition>();
    _decalManager = create<game::DecalObjectManager>();
    _appdata = std::make_unique<AppDataObject>();
    BacktickActivation::instance();
    Log::info("Startup time: " + platform::CalendarTime::local(platform::Time::epochMs()).toString());
    Log::info(Version::LONG_VERSION());

    loading::XResourceLoader::getDefaultDomain().failBitmap = UnknownImage::instance().bitmapData();
    DiagnosticReciever::instance();
    registerConsoleCommands();
    SlashCommandManager::setCommandManager(network);

    _sPlaceOld = std::make_unique<SPlaceOld>();
    _sPlace = std::make_unique<SPlace>();
    _placeView = std::make_unique<PlaceView>();
    addChild(LayerManager::instance());
    _universum = std::make_unique<Universum>();
    // Comes after the view and `_universum`, since it hands out a pointer to the one and listens
    // to the camera of the other.
    addListeners();
    loading::WebLoader::startRecording();
}

void Command::addListeners() {
    auto& network = Network::instance();
    network.once(Network::CONFIG_READY, this, &Command::onConfigReady);
    // Runs after the other listeners of this event, onConfigReady() among them, so tracking is set
    // up before the loading state begins.
    network.addEventListener(Network::CONFIG_READY, this, &Command::onLoadConfig, AFTER_ALL_OTHERS);
    network.addEventListener(ErrorMessageEvent::ERROR_MESSAGE, this, &Command::onErrorMsg);

    auto& camera = _universum->camera;
    camera.terrainLighting.addEventListener(Event::CHANGE, &layout(), &Layout::terrainLightingChanged);
    camera.lockScroll.addEventListener(Event::CHANGE, _placeView.get(), &PlaceView::lockScrollChanged);

    once(DisplayEvent::ADDED_TO_STAGE, this, &Command::handleAddedToStage);
    once(DisplayEvent::ENTER_FRAME, this, &Command::initFrame2);
    addEventListener(DisplayEvent::ENTER_FRAME, this, &Command::handleEnterFrame);
}

void Command::handleAddedToStage() {
    Network::instance().setContext();
    initFrame2();
    UserInput::setStage(*this);
}

void Command::onConfigReady() {
    if (!tracksLoads())
        return;

    const auto& params = Network::instance().params;
    services::BITrack::getInstance().initialize(params.EXTERNALID.stringValue(), params.BICODE.stringValue(),
                                                params.BINETWORK.stringValue(), "", 1000,
                                                params.BIVIEWNETWORK.stringValue());
    _performanceTracking = std::make_unique<services::PerformanceBITracking>();
    _performanceTracking->start({0.5, 1, 2, 4, 8, 16});
}

void Command::onLoadConfig() {
    enterLoadingState();
    _placeView->viewChanged();
}

// Creates the UI layer once, on demand. `_uiLayer` has to be filled before reset() runs, because
// reset() calls uiLayer(), which comes back here and must find it set; otherwise the two would
// call each other without end.
void Command::initFrame2() {
    if (_uiLayer)
        return;
    _uiLayer = create<UILayer>();
    reset();
    LayerManager::WORLD().addEventListener(MouseEvent::MOUSE_DOWN, this, &Command::focusWorld);
}

void Command::reset() {
    _decalManager->clear();
    uiLayer().doUIClear();
    _mouseInputs.clear();
    // Until setPlayerObjId() names another, this is the id that doCameraTarget() looks up.
    _playerObjectId = "0";
}

Layout& Command::layout() {
    return Layout::instance();
}

UILayer& Command::uiLayer() {
    initFrame2();
    return *_uiLayer;
}

void Command::handleEnterFrame() {
    // The flag is lowered only on the last line, so finding it still raised means that the
    // previous pass did not reach its end.
    if (std::exchange(_mainLoopRunning, true))
        Log::error("There was an error in the main game loop that crashed its redraw thread for one frame");

    GameTime::update();
    // Packets are read before the world is updated, so this frame already works with what they
    // changed. If one of them leads to destroy(), `_runUpdateLoop` is off by the time it is tested
    // below.
    if (!_destroyed)
        Network::instance().parseNetworkPackets();
    const double now = GameTime::currentTimeMS();
    Mutator::update(now);
    if (_runUpdateLoop && !_pauseRender)
        updateWorld(now);

    _mainLoopRunning = false;
}

void Command::updateWorld(double nowMs) {
    _sPlace->update(GameTime::deltaTimeMS(), nowMs);
    gpurenderer::World::instance().update();
    layout().update();
    _uiLayer->update(nowMs);
    iso::PathWalker::instance().update();
}

// Tries the local handlers first: a system command ends here, and a text such as "!abc" is run as
// the diagnostic "abc", whose answer goes to the console. The rest goes to the network. After
// destroy() every text is ignored.
void Command::sendCommand(std::string_view text, bool droppable) {
    if (text.empty() || _destroyed || SystemCommands::process(text))
        return;
    if (text.starts_with('!'))
        BacktickActivation::instance().showAnswer(Diagnostics::exec(text.substr(1)));
    else
        Network::instance().sendCommand(text, droppable);
}

void Command::enterLoadingState() {
    // A load in progress is joined, not restarted: onLoadConfig(), doPlace() and gotoUrl() all
    // come through here.
    if (_worldLoadingModel)
        return;

    _worldLoadingModel = create<WorldLoadingModel>();
    _worldLoadingModel->addEventListener(LoadingScreenEvents::LOADCOMPLETE, this,
                                         &Command::prepareLoadScreenTransitionOut);
    _worldLoadingModel->addEventListener(ErrorMessageEvent::ERROR_MESSAGE, this, &Command::onErrorMsg);
    // With NOLOADING set there is a model but no screen, and the game layers are not hidden. This
    // is why later code tests `_loadingAnimation` before using it.
    if (Network::instance().params.NOLOADING.value().truthy())
        return;

    _loadingAnimation = create<ExternalLoadingScreenMovie>(*_worldLoadingModel);
    auto& screen = _loadingAnimation->sprite();
    screen.once(LoadingScreenEvents::ANIMCOMPLETE, this, &Command::removeLoadingScreen);
    screen.addEventListener(MouseEvent::MOUSE_DOWN, this, &Command::focusWorld);
    LayerManager::showGameLayers(false);
    LayerManager::LOADING().addChild(screen);
}

void Command::showLoadingScreen(bool shown) {
    if (_loadingAnimation)
        _loadingAnimation->sprite().setVisible(shown);
}

void Command::updateLoadScreenText(const std::string& text) {
    if (_loadingAnimation)
        _loadingAnimation->setLoadingText(text);
}

// The load is done, but a loading screen stays until its ANIMCOMPLETE. Meanwhile the world already
// updates, the keys are listened to and the camera has been given its target, so the game is
// running when the screen goes.
void Command::prepareLoadScreenTransitionOut() {
    _runUpdateLoop = true;
    restoreKeyListeners();
    // A key released while the application is inactive sends no KEY_UP here, and would otherwise
    // count as held.
    if (stage())
        stage()->addEventListener(DisplayEvent::DEACTIVATE, this, &Command::clearKeys);
    doCameraTarget();
    dispatchEvent(MapLoadedEvent());

    LayerManager::BACKGROUND().setVisible(true);
    if (!_loadingAnimation)
        finishFirstLoad();
    // After this frame has let go of the loaders, the replies and the place that was left.
    platform::FrameLoop::instance().nextFrame({this, &Command::returnFreedMemory});
}

void Command::returnFreedMemory() {
#ifdef __GLIBC__
    // The allocator keeps the pages that a load freed, and they stay resident until it is told.
    malloc_trim(0);
#endif
}

void Command::removeLoadingScreen() {
    // Both are running the code that led here. They go first, so that what follows may start the next load.
    const auto screen = std::exchange(_loadingAnimation, nullptr);
    releaseAtFrameEnd(screen);
    releaseAtFrameEnd(std::exchange(_worldLoadingModel, nullptr));

    _runUpdateLoop = true;
    LayerManager::UI().addChild(uiLayer().sprite());
    LayerManager::showGameLayers(true);
    finishFirstLoad();
    if (screen->isFirstLoad() && tracksLoads())
        services::LoadBITracking::trackPageLoadStep("end");
    // Sent last, so that a listener that calls doPlace() at once finds the old load gone and the
    // game layers visible.
    dispatchEvent(WORLD_LOAD_COMPLETE);
}

void Command::finishFirstLoad() {
    // The flag falls at the first call, so what follows runs once and not after each change of
    // place.
    if (!std::exchange(_isFirstLoad, false))
        return;

    model::RewardModule::instance().playerSequenceReward().resume();
    game::ConversationModule::instance().resume();
    if (auto* hud = hud::HUD::existing())
        hud->forceShowQuestIndicators();
}

// Leaves one place for another. `_placeId` names the old place until its objects are cleared,
// while clearPlace() is told the new one. On a move from "a" to "b" with compressed atlases, the
// directory of "b" is requested while `_placeId` is still "a".
void Command::doPlace(std::string placeId) {
    enterLoadingState();
    Log::info(fmt::format("place switch from {} to {}", _placeId, placeId));
    // The closed windows of the place left are not seen in the next: their pictures go before its own are
    // made, rather than at the sweep. Not at the first load, whose pictures were made for what follows.
    if (!_isFirstLoad)
        display::Stage::instance().forgetUnshownPictures();
    clearPlace(placeId);
    Log::info("Leaving the current place.");
    uiLayer().clearWorldSpaceUI();

    _placeId = std::move(placeId);
    _worldDefinition->setCurrentPlaceByTag(_placeId);
    layout().enablePanMode(false);
    layout().resetColorMatrixFilter();
    LayerManager::CURSOR().clear();
    game::BlockingTileManager::instance().clearBlockingTiles();
}

void Command::clearPlace(const std::string& nextPlaceId) {
    _sPlace->clearGOBs();
    iso::ExploreGrid::instance().reset();
    gpurenderer::ArtDirectory::instance().clear();
    if (shell::Properties::instance().useCompressedAtlases)
        loadAtlasDirectoryOf(nextPlaceId);
    game::AvatarManager::instance().removeAllAvatars();
    if (auto* map = gpurenderer::World::instance().getMap())
        map->clear();
    _placeView->resetState();
}

// Ends the present session. The address is not opened here; it only decides whether anything
// happens: an empty one, one like "#top" and one containing "//play" leave the game running.
void Command::gotoUrl(std::string_view target) {
    if (target.empty() || target.starts_with('#') || mirel::contains(target, "//play"))
        return;

    if (stage())
        enterLoadingState();
    shell::VindmereParameters::instance().MPPRODUCT.clearValue();
    _placeView->target = nullptr;
    // Keeps updateWorld() from running on a place that is being left; the end of the next load
    // turns it on again.
    _runUpdateLoop = false;
    _placeView->resetState();
    Network::instance().closeGameSocket();
    reset();
}

void Command::setPlayerObjId(std::string objectId) {
    _playerObjectId = std::move(objectId);
    // Outside a load there is no model to tell, and the id is just kept for doCameraTarget().
    if (_worldLoadingModel)
        _worldLoadingModel->playerIsSet();
}

void Command::doUIWorldSpace(std::uint32_t elementId, std::string_view objectId, int index) {
    auto* element = uiLayer().getUIElement(elementId);
    if (!element)
        return Log::warn(fmt::format("Attempt to position nonexistant UI {}", elementId));

    // Left alone it would stay in the corner of the screen for good.
    auto* object = _sPlace->getGOBByID(objectId);
    if (!object)
        return uiLayer().doUIDelete(elementId);

    element->setAttachType(UIElement::AT_OBJECT);
    uiLayer().attachUIE(*element, object, index);
}

void Command::setSize(double width, double height) {
    Log::info("set size: " + toText(width) + "," + toText(height));
    // A size with a zero side is dropped and the last one stays. Other small sides are raised, so
    // 4 by 600 becomes 10 by 600.
    if (width == 0 || height == 0)
        return;

    width = std::max(width, MIN_SIDE);
    height = std::max(height, MIN_SIDE);
    LayerManager::setSize(width, height);
    layout().setSize(width, height);
}

void Command::addZoom(double amount, bool toolsOverride) {
    // Zooming is ignored until `lockZoomProcessed` is on, and while the lock is set. The amount is
    // relative: -0.25 at a zoom of 1.5 asks for 1.25.
    if (const auto& camera = _universum->camera; camera.lockZoomProcessed && !camera.lockZoom.isSet())
        _placeView->setZoom(_placeView->zoom() + amount, toolsOverride);
}

void Command::toggleFullScreen(bool exit) {
    if (stage())
        stage()->setFullScreen(!exit && !stage()->isFullScreen());
}

bool Command::hideUI() {
    return !uiLayer().active();
}

void Command::setHideUI(bool hidden) {
    // The layer's active state is the one record of this, so hideUI() and this setter cannot
    // disagree.
    uiLayer().setActive(!hidden);
}

void Command::focusWorld() {
    UserInput::resetFocus();
}

void Command::restoreKeyListeners() {
    for (const auto type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
        addEventListener(type, this, &Command::onKeyboard);
}

void Command::clearKeyListeners() {
    for (const auto type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
        removeEventListener(type, this, &Command::onKeyboard);
}

void Command::clearKeys() {
    KeyboardManager::clearKeys();
}

// Records which keys are held. A held key can repeat KEY_DOWN; only the first is recorded, so its
// state stays what it was when the key went down.
void Command::onKeyboard(KeyboardEvent& event) {
    if (event.type() == KeyboardEvent::KEY_UP)
        return KeyboardManager::delKeyState(event.keyCode);
    if (KeyboardManager::getKeyState(event.keyCode))
        return;

    const auto* field = dynamic_cast<display::TextField*>(event.targetObject());
    // Relies on the codes of the four arrows lying together, from LEFT to DOWN.
    const bool isArrow = event.keyCode >= display::Keyboard::LEFT && event.keyCode <= display::Keyboard::DOWN;
    // An arrow pressed in an empty text field counts as meant for the engine, as there is no text
    // to move through. In a field holding "ab" it is recorded under the event's type instead.
    const bool isForEngine = event.targetObject() == this || (field && field->text().empty() && isArrow);
    KeyboardManager::setKeyState(event.keyCode, isForEngine ? "old" : event.type());
}

// A binding with a modifier asks only for that one, while a binding without demands that none is
// held. A click with Shift and Ctrl thus fits both a SHIFT and a CONTROL binding, but not a plain
// one.
bool Command::doesMouseEventMatchBinding(const MouseEvent& event, const MouseBinding& binding) {
    switch (binding.keyModifier) {
    case MouseBinding::Modifier::SHIFT:
        return event.shiftKey;
    case MouseBinding::Modifier::CONTROL:
        return event.ctrlKey;
    case MouseBinding::Modifier::ALT:
        return event.altKey;
    default:
        return !event.shiftKey && !event.ctrlKey && !event.altKey;
    }
}

void Command::doCameraTarget(const std::string& objectId) {
    // An empty id stands for the player's own object.
    _placeView->target = _sPlaceOld->getGOBByID(objectId.empty() ? _playerObjectId : objectId);
}

void Command::getProducts() {
    Log::info("Command.getProduct");
    if (auto* store = nativebridge::NativeBridge::instance().getMonetizationManager())
        store->loadProducts();
}

void Command::buyProduct(const std::string& productId) {
    if (productId.empty())
        return;
    Log::info("Command.buyProduct " + productId);
    if (auto* store = nativebridge::NativeBridge::instance().getMonetizationManager())
        store->buyProduct(productId);
}

void Command::doBrowse(std::string_view address, std::string_view) {
    // Full screen is left first, so that the game does not cover the browser.
    toggleFullScreen(true);
    platform::Application::instance().openInBrowser(address);
}

void Command::onErrorMsg(ErrorMessageEvent& error) {
    // Only the first error is reported, whether it came from the network or from a loading model.
    if (!std::exchange(_errorHasBeenTracked, true))
        services::InGameBITracking::trackError(fmt::format("error_code:{}", error.code), "vindmere_client",
                                               error.title + " - " + error.text);
}

void Command::fromSDeny(const std::string& message) const {
    if (playMode)
        return;
    // A denial about a missing object only warns; others are logged as errors.
    if (mirel::contains(message, "no object"))
        Log::warn(message);
    else
        Log::error(message);
}

std::string Command::destroy() {
    // A second call skips the teardown and gives the same answer.
    if (!std::exchange(_destroyed, true)) {
        UserInput::destroy();
        // uiLayer() makes the layer if it is missing, so the teardown also works before the first
        // frame.
        uiLayer().clearWorldSpaceUI();
        uiLayer().doUIClear();
        uiLayer().destroy();
        _runUpdateLoop = false;
        expire();

        layout().destroy();
        LayerManager::instance().destroy();
        Network::instance().destroy();
        if (_loadingAnimation)
            _loadingAnimation->destroy();
        _sPlaceOld->clearGOBs();
        _placeView->resetState();

        // Its parts go with it, once the code that asked for this has returned.
        removeFromParent();
        releaseAtFrameEnd(releaseInstance());
        Log::clear();
        GameTime::clear();
    }
    return "client instance destroyed";
}

} // namespace mirel::engine
