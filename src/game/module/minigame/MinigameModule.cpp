#include "game/module/minigame/MinigameModule.h"

#include "engine/EngineEvents.h"
#include "foundation/Log.h"
#include "foundation/SubscribableHashtable.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/hog/HogModule.h"
#include "game/module/minigame/hog/ui/HogScreens.h"
#include "hud/bars/SettingsButtonsSetup.h"
#include "loading/CMS.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "model/content/MinigameType.h"
#include "platform/display/Display.h"
#include "platform/display/Stage.h"
#include "shell/CommandMediator.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

#include <algorithm>
#include <optional>

namespace mirel::game {

using shell::FrontController;
using shell::MinigameMediator;

namespace {

using MakeContainer = std::shared_ptr<MinigameContainer> (*)(Value params);

template <class T>
std::shared_ptr<MinigameContainer> make(Value params) {
    return create<T>(std::move(params));
}

/// The containers that minigame movies may ask for, by the movie's name. Downloaded data names one; it
/// never supplies the code.
struct ContainerClass {
    std::string_view swf;
    MakeContainer make;
};
constexpr ContainerClass CONTAINER_CLASSES[] = {
    {"hog", make<Minigame_HOG>},
};

MakeContainer containerClassOf(std::string_view swf) {
    for (const auto& row : CONTAINER_CLASSES)
        if (row.swf == swf)
            return row.make;
    return make<MinigameContainer>;
}

std::uint32_t masteryOf(const hog::SceneType& scene) {
    return toUint(FrontController::instance().scalarStorage().getScalar(scene.uid + "_mastery"));
}

std::vector<hog::SceneType*> allScenes() {
    const auto* scenes = FrontController::instance().getSceneCodec();
    return scenes ? scenes->getScenes() : std::vector<hog::SceneType*>{};
}

} // namespace

bool MinigameContainer::takeBackKey() {
    MinigameBackKeyEvent event;
    if (_sprite)
        _sprite->dispatchEvent(event);
    return event.isDefaultPrevented();
}

// The hidden-object container.

Minigame_HOG::Minigame_HOG(Value params) : MinigameContainer(std::move(params)) {
    const Strings fields = split(_params["showWindow_hogUID_gotoUID"].toText(), ",");
    if (auto* scenes = FrontController::instance().getSceneCodec(); scenes && fields.size() > 1)
        currentScene = &scenes->getSceneType(fields[1]);
}

void Minigame_HOG::registerUiClientEvents() {
    FrontController::instance().registerUIClientEventHandler(
        "startHOG", {&MinigameModule::instance(), [](const std::string& arguments) { startHOG(arguments); }});
}

void Minigame_HOG::startHOG(const std::string& arguments) {
    Log::info("_startHOG showWindow_hogUID_gotoUID = " + arguments);
    MinigameModule::instance().startGame(HOG_UID, Value::map({{"showWindow_hogUID_gotoUID", arguments}}));
}

bool Minigame_HOG::playScene(const std::string& sceneUid) {
    if (!hog::HogServiceManager::instance().startHogRequest(sceneUid))
        return false;
    FrontController::instance().handleUIClientEvent("startHOG,false," + sceneUid + ",play");
    return true;
}

void Minigame_HOG::doOpen() {
    _masteryAtOpen.clear();
    for (const auto* scene : allScenes())
        _masteryAtOpen[scene->uid] = masteryOf(*scene);
    MinigameMediator::registerForEvent(SetupSettingsButtons::SETUPSETTINGSBUTTONS,
                                       makeListener(this, &Minigame_HOG::onSetupButtons));
    // A play starts once the window is in. The map is built as it comes in, its picture taken already, so
    // that the frames of the entrance make the map's pictures and the frame that shows it is quick.
    const Strings fields = split(_params["showWindow_hogUID_gotoUID"].toText(), ",");
    if (fields.size() < 3 || fields[2] != "play")
        return onWindowComplete();
    MinigameMediator::registerForEvent(engine::TransitionCompleteEvent::TRANSITIONCOMPLETE,
                                       makeListener(this, &Minigame_HOG::onWindowComplete));
}

bool Minigame_HOG::exitPaintedAhead() const {
    const auto* screens = dynamic_cast<const hog::HogScreens*>(_sprite.get());
    return !screens || !screens->isPlaying();
}

void Minigame_HOG::onWindowComplete() {
    if (!_sprite || _params.isNull())
        return;
    MinigameMediator::unregisterForEvent(engine::TransitionCompleteEvent::TRANSITIONCOMPLETE,
                                         makeListener(this, &Minigame_HOG::onWindowComplete));
    MinigameMediator::sendEvent(StartMinigameEvent(_params));
}

void Minigame_HOG::onSetupButtons(SetupSettingsButtons& event) {
    _settingsButtons = create<hud::SettingsButtonsSetup>(event.toggleButton, event.buttonContainer,
                                                         event.animatingContainer, event.anchorY, event.offsetY,
                                                         event.tweenMs);
}

void Minigame_HOG::awardChangedMastery() const {
    // A play changes one scene's mastery at most; of several, the highest level is the one to show.
    std::optional<std::uint32_t> changed;
    for (const auto* scene : allScenes()) {
        const auto before = _masteryAtOpen.find(scene->uid);
        if (const std::uint32_t now = masteryOf(*scene); before != _masteryAtOpen.end() && now != before->second)
            changed = std::max(changed.value_or(0), now);
    }
    if (changed)
        model::Model::instance().gameState().setString("award.stars", std::to_string(*changed));
}

void Minigame_HOG::doClose() {
    awardChangedMastery();
    MinigameMediator::unregisterForEvent(engine::TransitionCompleteEvent::TRANSITIONCOMPLETE,
                                         makeListener(this, &Minigame_HOG::onWindowComplete));
    MinigameMediator::unregisterForEvent(SetupSettingsButtons::SETUPSETTINGSBUTTONS,
                                         makeListener(this, &Minigame_HOG::onSetupButtons));
    chapter.clear();
    currentScene = nullptr;
    scenesInMapChapter.clear();
    _settingsButtons = nullptr;
}

// The launcher.

void MinigameModule::setup() {
    Log::info("MINIGAME SETUP");
    // No rule of the game names the minigames' sheet, so the module routes it itself.
    model::Model::instance().setCastingRule(TABLE, model::Model::instance().minigameCodec());
    Minigame_HOG::registerUiClientEvents();
}

void MinigameModule::startGame(const std::string& uid, Value extraParameters) {
    closeGame();
    auto& minigames = model::Model::instance().minigameCodec();
    if (!minigames.contains(uid))
        return Log::warn("uid [" + uid + "] is not in codec.");
    if (!extraParameters.isNull())
        _params[uid] = std::move(extraParameters);
    _startingUid = uid;
    // The village's closed windows are not seen while the game plays: their pictures go before the game's
    // own are made, rather than at the sweep.
    display::Stage::instance().forgetUnshownPictures();

    const std::string movie = "movies/" + minigames.getMinigame(uid).swf + ".movie";
    const std::uint64_t request = ++_request;
    Log::info("MinigameModule: loading " + movie);
    loading::XResourceLoader::getInstance().loadMovie(
        loading::CMS::getFileUri(movie), {this, [this, request, uid](const loading::XResource& answer) {
            if (!answer.success())
                return Log::info("MinigameModule: the movie of " + uid + " did not load: " + answer.errorMessage());
            onLoaded(request, uid, answer.displayObject());
        }});
}

void MinigameModule::onLoaded(std::uint64_t request, const std::string& uid,
                              const std::shared_ptr<display::DisplayObject>& root) {
    // A later start request has replaced this one; its own answer builds the window.
    if (request != _request || !root)
        return;
    const auto& row = model::Model::instance().minigameCodec().getMinigame(uid);
    const auto kept = _params.find(uid);
    Value params = kept == _params.end() ? Value() : kept->second;
    if (kept != _params.end())
        _params.erase(kept);

    _container = containerClassOf(row.swf)(std::move(params));
    _container->setSprite(root);
    MinigameMediator::setCurrentMinigame(root.get());
    MinigameMediator::registerForEvent(Event::CLOSE, makeListener(this, &MinigameModule::onClose));
    FrontController::instance().openModalWindow(_container, "center");
}

void MinigameModule::finishGame() {
    MinigameMediator::sendEvent(FinishMinigameEvent());
}

void MinigameModule::closeGame() {
    MinigameMediator::sendEvent(Event(Event::CLOSE));
}

void MinigameModule::onClose() {
    MinigameMediator::unregisterForEvent(Event::CLOSE, makeListener(this, &MinigameModule::onClose));
    // A closed minigame is seen no more: its pictures, a backdrop as large as the screen among them, go now
    // rather than at the sweep, while the village's windows are opened beside them. Its window leaves drawn
    // from a picture of its own, and takes the movie's contents out as it begins to.
    if (_container && _container->getSprite())
        display::Stage::instance().forgetPictures(*_container->getSprite());
    // Only the minigame's own window closes, never another that happens to be open.
    auto* manager = FrontController::instance().windowManager();
    if (manager && _container && manager->activeWindow() == _container.get())
        FrontController::instance().closeWindow();
    // A window still waiting its turn behind another goes too: opened later, its movie would hear from nobody,
    // neither its start nor its close.
    else if (manager && _container)
        manager->withdraw(*_container);
    MinigameMediator::setCurrentMinigame(nullptr);
    _container = nullptr;
}

} // namespace mirel::game
