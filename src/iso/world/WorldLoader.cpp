/*
 * Runs the start of play and later trips between places as a chain of callbacks, in which one
 * step's completion starts the next. The start goes from content version to content, monetization
 * sync, player data and intro, then joins the path that trips use: visitPlace, requestPlace,
 * onPlaceData, buildPlace. _responseData carries the server's reply across the bundle load between
 * the last two. _firstLoad guards work that belongs to the first place alone, and _loadTimed pairs
 * the start and end of the "loadGame" timing. The old place stays the current one in the place
 * model until buildPlace replaces it.
 */
#include "iso/world/WorldLoader.h"

#include "core/CommandCallManager.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/EngineEvents.h"
#include "engine/Network.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/place/SPlace.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/module/ResourceBundleModule.h"
#include "game/module/cutscene/CutsceneModule.h"
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "gpurenderer/art/CompressedAtlasDirectory.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/Constants.h"
#include "iso/world/GameObjectFactory.h"
#include "iso/world/TagGenerator.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"
#include "model/content/LocalizationModel.h"
#include "model/content/Location.h"
#include "model/player/PlaceModel.h"
#include "model/player/PlayerBuckets.h"
#include "model/player/PlayerLoader.h"
#include "platform/FrameLoop.h"
#include "platform/Window.h"
#include "platform/gpu/Renderer.h"
#include "platform/movie/MovieLibrary.h"
#include "services/LoadBITracking.h"
#include "services/PerformanceBITracking.h"
#include "services/QVETrackingFactory.h"
#include "shell/AuthenticationManager.h"
#include "shell/FrontController.h"
#include "shell/QOrvMonetizationModule.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/sound/SoundManager.h"

namespace mirel::iso {

using engine::Command;
using game::CutsceneModule;
using model::Model;
using nativebridge::NativeBridge;
using shell::playerCommand;

namespace {

// Only the part before the underscore counts, so "8000_12000" gives 8000 ms. A missing or empty
// constant logs an error and gives 10,000 ms.
int ambientSoundInterval() {
    constexpr int DEFAULT_INTERVAL_MS = 10'000;
    const auto text = constantOr("AMBIENT_SOUND_INTERVAL", "");
    if (!text.empty())
        return toInt(before(text, "_"));
    Log::error("AMBIENT_SOUND_INTERVAL needs to be defined in contsants and is not");
    return DEFAULT_INTERVAL_MS;
}

void startSoundsOf(const game::Location& location) {
    auto& sounds = sound::SoundManager::instance();
    const int ambientInterval = ambientSoundInterval();
    // Needs exactly two parts: "30-60" sets 30 and 60. With the constant missing or in another
    // shape, the interval stays as it was.
    if (const auto pause = split(constantOr("DYNAMIC_MUSIC_PAUSE_TIME", ""), "-"); pause.size() == 2)
        sounds.setMinMaxMusicInterval(toInt(pause[0]), toInt(pause[1]));
    // A missing constant reads as empty text, which is not "true", so the requirement is then
    // switched off.
    sounds.requireFilesLoaded(equalsIgnoreCase(constantOr("BG_MUSIC_NEEDSLOAD", ""), "true"));

    // A location without music or ambience makes no call, so nothing here stops what the last
    // place was playing.
    if (location.bgMusic)
        sounds.setBackgroundMusic(location.bgMusic->uid, true);
    if (location.ambSfx)
        sounds.setAmbientSfx(location.ambSfx->uid, ambientInterval);
}

// Sets the exploration state before it creates objects, so that code run during their creation
// already finds this place's values and not the last one's.
void buildWorldData(const Value& place) {
    auto& exploring = game::MobileExploreModeManager::instance();
    exploring.setQuestExploration(place["questExploration"].toText());
    exploring.setQuestExplorationProgress(place["questExplorationProgress"].toInt());
    exploring.setQuestDiscoveriesFound(place["questDiscoveriesFound"].toStrings());
    game::ExplorationManager::instance().tilesRevealed = place["revealedTiles"].toText();

    auto& factory = GameObjectFactory::instance();
    factory.batchCreateDecals(place["decals"]);
    factory.batchCreateObjects(place["objects"]);
    factory.batchCreateObjects(place["avatars"]);
    // Tags take effect in the order written, so this one has to come after all three batches; the
    // baking asked for next then follows the complete set.
    TagGenerator::instance().sendTag("O_OBJECTSCOMPLETE");
    TagGenerator::instance().doPreloading();
}

// New users are spared the interstitial. onFirstWorldLoaded calls this directly or hands it on as
// the movie's completion.
void showInterstitialToReturningPlayer() {
    if (!shell::AuthenticationManager::instance().newUser())
        NativeBridge::instance().getBurstlyManager().showInterstitial();
}

} // namespace

void WorldLoader::visitWorld() {
    playerCommand("player.content.get")->onSuccess(this, &WorldLoader::onContentVersion).call();
}

void WorldLoader::onContentVersion(const shell::Reply& reply) {
    const Value& version = reply.result;
    // The order is that of the setter's name: game code, app id, version, environment, data paths.
    // The app id is fixed at "1".
    const Value fields = Value::list({version["appCode"], "1", version["manifestVersion"],
                                      version["environment"], version["patches"].toText()});
    // Listens before the call below starts the load, so a COMPLETE sent during that call is not
    // missed.
    Model::instance().once(Model::COMPLETE, this, &WorldLoader::onContentLoaded);
    Model::instance().setGameCodeAndAppIDAndVersionAndEnvAndDataPaths(fields.toText());
}

void WorldLoader::onContentLoaded() {
    TagGenerator::instance().showHUD();
    if (_firstLoad)
        TagGenerator::instance().makeWorldTags();
    // Player data is requested from the sync's callback, so the player's load does not begin
    // before the sync has reported back.
    shell::QOrvMonetizationModule::instance().syncQOrvAndMonetization({this, &WorldLoader::loadPlayer});
    NativeBridge::instance().getUATrackingManager().sendUATrackingCommand(
        shell::AuthenticationManager::instance().newUser());
    // Registered with once, so trips after the first place do not bring back the queued movie or
    // the interstitial.
    Command::instance().once(Command::WORLD_LOAD_COMPLETE, this, &WorldLoader::onFirstWorldLoaded);
    Model::instance().performance().start({0.5, 1, 2, 4, 8, 16});
}

void WorldLoader::loadPlayer() {
    vexlin::ServerCommunicationManager::instance().playerLoader().loadPlayerData(
        {this, &WorldLoader::onPlayerLoaded});
}

void WorldLoader::onPlayerLoaded() {
    // Set before the event goes out, so that a listener asking playerLoaded() gets true.
    _playerLoaded = true;
    dispatchEvent(PLAYER_LOADED);

    if (model::player().clientData().hasData(CutsceneModule::INTRO_MOVIE_SHOWN))
        enterFirstPlace();
    else
        CutsceneModule::instance().cutsceneManager().playIntro({this, &WorldLoader::enterFirstPlace});
}

void WorldLoader::enterFirstPlace() {
    if (auto* notifications = NativeBridge::instance().getNotificationsManager())
        notifications->restore();
    auto& places = Model::instance().placeModel();
    // Must precede currentPlace(), whose answer is the place visited next.
    places.initCurrentPlace();
    visitPlace(places.currentPlace());

    // Marked only here, after the intro has ended. A start broken off during the movie leaves the
    // mark unset.
    if (auto& data = model::player().clientData(); !data.hasData(CutsceneModule::INTRO_MOVIE_SHOWN))
        data.setIntData(CutsceneModule::INTRO_MOVIE_SHOWN, 1);
}

void WorldLoader::onFirstWorldLoaded() {
    // The loading screen's last frames drew the place as play will show it; what they did not draw goes
    // before the first frame of play makes its own pictures.
    if (auto& window = platform::Window::instance(); window.isOpen())
        window.renderer().letGoOfUndrawnAhead();
    // Passes on the number of the frame now running, against which announcePlayOnceShown measures
    // what has been drawn.
    announcePlayOnceShown(platform::FrameLoop::instance().frame());
    auto& movies = shell::FrontController::instance().getCutsceneQueue();
    if (movies.empty())
        return showInterstitialToReturningPlayer();

    // Moved out before pop_back destroys the entry. Only the last movie of the queue plays, and
    // the interstitial waits for its end.
    const auto movie = std::move(movies.back());
    movies.pop_back();
    CutsceneModule::instance().cutsceneManager().playMovie(movie, {this, showInterstitialToReturningPlayer});
}

// Registers itself again each frame until one numbered firstFrame or later has been drawn. With
// firstFrame 100 left undrawn, frame 101 finds 99 as the last drawn and waits; if 101 is drawn,
// frame 102 finds 101 and logs.
void WorldLoader::announcePlayOnceShown(std::uint64_t firstFrame) {
    // The first frame of play is drawn before the next begins, unless it ran to catch up after a long frame,
    // undrawn; then play shows with the next frame that is drawn.
    auto& frames = platform::FrameLoop::instance();
    frames.nextFrame({this, [this, &frames, firstFrame] {
                          if (frames.lastDrawnFrame() < firstFrame)
                              return announcePlayOnceShown(firstFrame);
                          Log::info(
                              fmt::format("Playing, {} ms after the start", platform::Time::waitedMs()));
                          // Held back until play is on screen, so these compiles cannot delay its
                          // first picture.
                          if (auto& window = platform::Window::instance(); window.isOpen())
                              window.renderer().compileRestAhead();
                      }});
}

void WorldLoader::visitPlace(const std::string& placeId) {
    auto* tester = vexlin::ServerCommunicationManager::instance().connectionTester();
    if (!tester)
        return requestPlace(placeId);

    // Copies placeId, since the answer may come after the caller's string is gone. A negative
    // answer requests nothing, so the player's place and the travelling flag stay untouched.
    const auto onAnswer = [this, placeId](bool isConnected) {
        if (isConnected)
            requestPlace(placeId);
    };
    tester->testConnection({this, onAnswer}, "CONNECTION_LOST");
}

void WorldLoader::requestPlace(const std::string& placeId) {
    // Stays true until onPlaceData has the reply.
    Model::instance().placeModel().isTravelling = true;
    logTravel(placeId);
    Command::instance().enterLoadingState();

    // They stay on for some frames, but the server would refuse whatever they sent after this request.
    for (const auto& buildable : Command::instance().sPlace().objectsOf<BuildableObject>())
        buildable->retire();

    // The start-up opened the first load's timing; each trip after it times its own.
    if (!std::exchange(_loadTimed, true))
        services::LoadBITracking::trackDataLoadingStart("loadGame");
    // Keeps refreshBucketIndicators idle until the new place's data has arrived.
    _placeLoaded = false;
    playerCommand("player.place.get")
        ->param("placeId", placeId)
        .onSuccess(this, &WorldLoader::onPlaceData)
        .call();
}

// Must run before buildPlace changes the current place, which is still the one being left. Entered
// at 1000 and left at 1090, a place logs 90. The first visit asks for the current place itself, so
// it logs no exit.
void WorldLoader::logTravel(const std::string& placeId) {
    auto& tracker = services::QVETrackingFactory::getTracker();
    const double now = Model::instance().time();
    tracker.logGameAction("location", placeId + "_locEnter");
    if (const auto& left = Model::instance().placeModel().currentPlace(); left != placeId)
        tracker.logGameAction("location", left + "_locExit", "timeInLocLeft_" + toText(now - _enterTime));
    _enterTime = now;
}

void WorldLoader::onPlaceData(const shell::Reply& reply) {
    Model::instance().placeModel().isTravelling = false;
    _placeLoaded = true;
    // Kept in a member because buildPlace runs from a callback that carries no data. The place id
    // is read from this reply, not from the request.
    _responseData = reply.result;

    const auto placeId = _responseData["placeId"].toText();
    Log::info("Starting to load resource bundle for location: " + placeId);
    // The code that ran before, the GL driver's compiler among it (the title's and the loading screen's, 50
    // MB at the start), would stay resident beside the place's sheets going up, its build and its first
    // frame's compiles, the process's peak: that frame brings back what it runs.
    if (auto& window = platform::Window::instance(); window.isOpen())
        window.renderer().giveBackLibraryPages();
    // The first place's sheets come while its bundle loads. On a trip the place left keeps its own until the
    // next one's list is read, and both would be held at once.
    if (_firstLoad && shell::Properties::instance().useCompressedAtlases) {
        auto& atlases = gpurenderer::CompressedAtlasDirectory::instance();
        atlases.loadSheetsAhead(atlases.directoryOf(placeId));
    }
    // An unknown place gives a null bundle here and no error; it is makePlaceTags, called from
    // buildPlace, that throws for it.
    const auto* location = Model::instance().locationCodec().find(placeId);
    loading::ResourceBundleModule::instance().loadResourceBundle(
        location ? location->resourceBundle : nullptr, {this, &WorldLoader::buildPlace});
    // Lets the next requestPlace open a timing of its own, now that this place's is closed. The
    // timing covers the wait for data, and is closed once the bundle has been asked for.
    _loadTimed = false;
    services::LoadBITracking::trackDataLoadingEnd("loadGame");
}

// Tags come first, because they leave the old place and set up the new one in which buildWorldData
// then creates objects. The current place is switched before those objects exist, so their
// creation sees the new id.
void WorldLoader::buildPlace() {
    auto& model = Model::instance();
    const auto placeId = _responseData["placeId"].toText();
    TagGenerator::instance().makePlaceTags(placeId);
    startSoundsOf(model.locationCodec().getLocation(placeId));
    model.placeModel().setCurrentPlace(placeId);
    model.placeModel().setCPScalar();
    buildWorldData(_responseData);

    // The exchange clears the flag as it is read, so the language listener is added once and does
    // not pile up with each trip.
    if (std::exchange(_firstLoad, false)) {
        chooseLoadingScreen();
        model.localization().addEventListener(Event::CHANGE, this, &WorldLoader::chooseLoadingScreen);
    }
    playerCommand("player.place.processCurrentLocationBucket")
        ->onSuccess(this, &WorldLoader::onLocationBucketPaid)
        .call();
}

// Tries the locale's first two letters, then English: "de_DE" looks for "loadingscreen_de" and
// then "loadingscreen_en". With neither movie present, the parameter keeps its value.
void WorldLoader::chooseLoadingScreen() {
    for (const std::string& language : {slice(Model::instance().locale(), 0, 2), std::string("en")})
        if (const auto name = "loadingscreen_" + language; display::MovieLibrary::instance().has(name))
            return engine::Network::instance().params.MOVIE_SPRITE_CLASS.set(name);
}

// The indicators wait for the loading screen to finish. Registering with once, on each place's
// reply, gives one refresh per load; without a loading model there is none.
void WorldLoader::onLocationBucketPaid() {
    if (auto* load = Command::instance().worldLoadingModel())
        load->once(engine::LoadingScreenEvents::LOADCOMPLETE, this, &WorldLoader::refreshBucketIndicators);
}

// Does nothing while a trip's reply is outstanding, as requestPlace has cleared _placeLoaded.
void WorldLoader::refreshBucketIndicators() {
    if (_playerLoaded && _placeLoaded)
        Model::instance().playerBuckets().refreshIndicators();
}

// The patches travel as one parameter: "a" and "b" go as "a,b".
void WorldLoader::addPatches(const Strings& patches) {
    playerCommand("test.player.content.patch.add")->param("patches", join(patches, ",")).call();
}

void WorldLoader::removeAllPatches() {
    playerCommand("test.player.content.reset")->call();
}

} // namespace mirel::iso
