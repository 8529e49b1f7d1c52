#include "Session.h"

#include "core/CommandCallManager.h"
#include "core/localserver/CommandFactory.h"
#include "core/localserver/CommandQueue.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/Http.h"
#include "platform/LocalConnection.h"
#include "platform/Random.h"
#include "platform/Signing.h"
#include "platform/Window.h"
#include "platform/native/StandInStore.h"
#include "shell/AuthenticationManager.h"
#include "shell/Mirel_Mobile.h"
#include "standin/OfferNetwork.h"
#include "standin/PushService.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

namespace mirel::drive {

using platform::FrameLoop;
using platform::Time;
using vexlin::ServerCommunicationManager;

namespace {

constexpr const char* APPLICATION_FOLDER = MIREL_BAKED_DIR "/app";
constexpr Millis START_LIMIT = 120s;
constexpr Millis REPLY_LIMIT = 60s;
constexpr const char* SHARED_STORE_KEY = MIREL_SHARED_STORE_KEY;
/// How the stand-in's game server answers an action that it does not have.
constexpr int UNKNOWN_AT_THE_SERVER = 404;

/// Analytics logs this in ordinary play, after a command that failed. A phone logs a lost install-attribution
/// record and goes on, as it must; on a loaded machine the stand-in drops a connection now and then.
constexpr std::string_view HARMLESS_ERRORS[] = {"Timing as already started for ",
                                                "An error occured while running uatracker.record.create"};

/// What the game logs, as it must, of a write that found no room on a disk that the driver keeps full.
constexpr std::string_view NO_ROOM_ERRORS[] = {"database or disk is full", "disk I/O error"};

/// The signal that asked the run to stop; 0 while none has.
volatile std::sig_atomic_t stopSignal = 0;

/// The stand-in's accounts and the other players' games lie in the first player's folder, and are not this
/// game's. Nor is the folder's lock, which the kernel lets go of with a killed copy, and which reading would
/// let go of here.
bool isGames(const std::string& name) {
    return !name.starts_with("standin/") && !name.starts_with("players/") &&
           name != platform::DataFolder::LOCK_FILE;
}

void orThrow(const Result<void>& outcome) {
    if (!outcome)
        throw std::runtime_error(outcome.error());
}

/// The key that the fresh games of this build share, made by the first run that needed one.
std::string sharedStoreKey() {
    auto kept = platform::readFile(SHARED_STORE_KEY);
    return kept && platform::publicKeyOf(*kept) ? std::move(*kept) : std::string();
}

/// Making the device store's signing key takes a good part of a start, so the fresh games of one build share
/// one key: the first program keeps the key that it made beside the build, and each program keeps it in
/// memory. A saved game keeps the key that it has.
void provideStoreKey(const std::string& dataFolder) {
    static std::string shared = sharedStoreKey();
    if (!shared.empty())
        return orThrow(platform::native::StandInStore::provideKey(dataFolder, shared));
    auto key = platform::native::StandInStore::privateKey(dataFolder);
    orThrow(key ? Result<void>() : key.failure());
    shared = std::move(*key);
    // Runs side by side may each make one; the last to finish writing stays for the runs after them.
    if (const auto kept = platform::writeFile(SHARED_STORE_KEY, shared, platform::Durability::DISPOSABLE); !kept)
        Log::warn("cannot keep the store's key for the next runs: " + kept.error());
}

/// How far a file of the process may grow; a write past it fails, as on a disk with no room.
void limitFileSizes(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error(fmt::format("cannot limit the size of files: {}", std::strerror(errno)));
}

/// Opens the data folder as the game does, and tells of one that cannot be used as the game does: what is
/// wrong, where, and what to do.
void openDataFolder(const std::string& folder) {
    auto& data = platform::DataFolder::instance();
    if (const auto opened = data.open(folder); !opened) {
        const std::string& reason = data.unusableReason();
        throw std::runtime_error(reason.empty() ? opened.error()
                                                : shell::Mirel_Mobile::unusableFolderMessage(folder, reason).text);
    }
}

} // namespace

void Session::stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = [](int signal) { stopSignal = signal; };
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
}

Session::Session(Options options) : _options(std::move(options)) {
    if (_options.dataDir.empty()) {
        _temporaryData = std::make_unique<platform::TemporaryFolder>();
        _options.dataDir = _temporaryData->path();
    }
    openDataFolder(_options.dataDir);
    provideStoreKey(_options.dataDir);
    auto settings = standin::installationSettings(_options.dataDir);
    orThrow(settings ? Result<void>() : settings.failure());
    _installation = std::move(*settings);
    Value configs = shippedConfiguration();
    standin::mergeSettings(configs, _installation);
    _standIn = std::make_unique<standin::StandIn>(
        standin::Options{.contentRoot = MIREL_BAKED_DIR "/content",
                         .accountsFolder = _options.dataDir + "/standin",
                         .storePublicKey = _installation["googleLicenseKey"].toText(),
                         .pushApplications = standin::pushApplications(configs),
                         .offerWallApplications = standin::OfferNetwork::applicationsOf(configs)});
    orThrow(_standIn->start());
}

Session::~Session() {
    Instances::clear();
    if (_diskFull)
        fillDisk(false);
    _standIn->clearFaults();
    // A launch made its device the program's; the sessions after this one begin with the program's own.
    platform::Device::setStartingKind(_programsDevice);
}

standin::StandIn& Session::standIn() {
    settleNetwork();
    return *_standIn;
}

void Session::settleNetwork() {
    // Until the game has made its network nothing is in flight; made here, the network would take a place
    // among the frame's work that the game's own would not have had.
    if (auto* http = platform::Http::existing())
        awaitAnswers(*http);
}

void Session::awaitAnswers(platform::Http& http) const {
    http.waitUntilAnswered(_answersHeldBack ? 1s : 30s);
}

void Session::addFault(const std::string& match, standin::Fault fault, int times) {
    settleNetwork();
    _answersHeldBack |= fault == standin::Fault::LATE;
    _standIn->addFault(match, fault, times);
}

void Session::clearFaults() {
    settleNetwork();
    _answersHeldBack = false;
    _standIn->clearFaults();
    // What was held back now comes, and the game's time must stand still for it as for any answer.
    platform::Http::instance().awaitSlowTransfers();
}

Value Session::shippedConfiguration() {
    return *shell::Properties::readConfig(fmt::format("{}/{}", APPLICATION_FOLDER, shell::Properties::CONFIG_FILE));
}

Value Session::configuration() const {
    Value configs = shippedConfiguration();
    standin::mergeSettings(configs, _installation);
    standin::pointAt(configs, _standIn->host());
    for (const auto& [key, value] : _options.config.members())
        configs.set(key, value);
    return configs;
}

const char* Session::noStoryPatch() {
    return MIREL_NO_STORY_PATCH;
}

void Session::servePatches() {
    if (std::exchange(_patched, true))
        return;
    if (!_options.story)
        orThrow(_standIn->addPatch(MIREL_NO_STORY_PATCH));
    for (const std::string& patch : _options.patches)
        orThrow(_standIn->addPatch(patch));
}

void Session::launch() {
    if (_launched)
        return;

    servePatches();
    platform::Device::setStartingKind(_options.device);
    Instances::clear();
    Time::stopAt(_options.epoch);
    platform::Random::seed(_options.seed);
    platform::Device::instance().language = _options.language;
    platform::Application::instance().setFolder(APPLICATION_FOLDER);
    if (_options.secondCopy)
        return launchBesideAnotherCopy();
    openDataFolder(playerFolder());
    // Every player's store signs what the one stand-in checks.
    provideStoreKey(playerFolder());

    openWindow();
    Log::events().addEventListener(Event::CHANGE, this, &Session::onLogEntry);
    shell::Properties::instance().developer = true;
    // Runs side by side must not meet at the console's endpoints, nor take those of a game being played.
    platform::LocalConnection::setDomain(fmt::format("mirel-drive-{}", getpid()));
    orThrow(shell::Mirel_Mobile::launch(configuration()));
    _launched = true;
}

void Session::openWindow() {
    auto& window = platform::Window::instance();
    if (_options.window)
        window.open({.width = _options.width, .height = _options.height, .offscreen = _options.offscreen});
    else
        window.resize(_options.width, _options.height);
}

void Session::launchBesideAnotherCopy() {
    _otherCopy = std::make_unique<platform::DataFolder>();
    orThrow(_otherCopy->open(playerFolder()));
    auto& data = platform::DataFolder::instance();
    if (data.open(playerFolder()) || !data.unusableReason().empty())
        throw std::runtime_error("the second copy was not refused the folder as held by another copy");
    openWindow();
    Log::events().addEventListener(Event::CHANGE, this, &Session::onLogEntry);
    orThrow(shell::Mirel_Mobile::launchBesideAnotherCopy(playerFolder()));
    _launched = true;
}

std::string Session::playerFolder() const {
    return _options.player.empty() ? _options.dataDir : _options.dataDir + "/players/" + _options.player;
}

void Session::quit() {
    if (!_launched)
        return;
    if (!runUntil([] { return !shell::Mirel_Mobile::hasUnsavedWork(); }, REPLY_LIMIT))
        throw std::runtime_error("the game does not finish its commands");
    shell::Mirel_Mobile::saveWhatIsLeft();

    _options.epoch = Time::epochMs();
    _launched = _playing = false;
    Instances::clear();
    _otherCopy.reset();
}

Session::DiskImage Session::diskImage() const {
    const std::string folder = playerFolder();
    DiskImage image;
    // The shared-memory index of the save's journal is made anew by the next opening, as after a kill.
    for (const std::string& name : platform::listFiles(folder)) {
        if (!isGames(name) || name.ends_with("-shm"))
            continue;
        if (auto bytes = platform::readFile(folder + "/" + name))
            image.emplace(name, std::move(*bytes));
    }
    return image;
}

void Session::kill(const DiskImage& asOnDisk) {
    if (!_launched)
        return;
    _options.epoch = Time::epochMs();
    _launched = _playing = false;
    Instances::clear();
    _otherCopy.reset();

    const std::string folder = playerFolder();
    for (const std::string& name : platform::listFiles(folder)) {
        if (isGames(name) && !asOnDisk.contains(name))
            orThrow(platform::removePath(folder + "/" + name));
    }
    // The files go back as the disk held them, in the room that they took there.
    if (_diskFull)
        limitFileSizes(RLIM_INFINITY);
    for (const auto& [name, bytes] : asOnDisk)
        orThrow(platform::writeFile(folder + "/" + name, bytes, platform::Durability::DISPOSABLE));
    if (_diskFull)
        limitFileSizes(0);
}

void Session::fillDisk(bool full) {
    // A write that finds no room fails with an error, as on a full disk, rather than ending the process.
    if (full)
        std::signal(SIGXFSZ, SIG_IGN);
    _diskFull = full;
    limitFileSizes(full ? 0 : RLIM_INFINITY);
}

void Session::step(bool draw) {
    if (const int signal = stopSignal)
        throw std::runtime_error(fmt::format("stopped by signal {} ({})", signal, strsignal(signal)));
    launch();
    if (auto* engine = engine::Command::existing(); engine && !_playing)
        engine->addEventListener(engine::Command::WORLD_LOAD_COMPLETE, this, &Session::onWorldLoaded);

    // The game's time stands still while the network works, which makes a run repeatable.
    awaitAnswers(platform::Http::instance());
    Time::advance(FrameLoop::FRAME_TIME);
    _standIn->setTime(Time::epochMs() - _options.deviceClockAheadMs);
    FrameLoop::instance().step(draw);
}

void Session::moveDeviceClock(Millis by) {
    _options.deviceClockAheadMs += by.count();
    // Stopping the clocks again leaves the uptime where it stands.
    if (_launched)
        Time::stopAt(Time::epochMs() + by.count());
    else
        _options.epoch += by.count();
}

void Session::runFor(Millis duration) {
    [[maybe_unused]] const bool never = runUntil([] { return false; }, duration);
}

bool Session::runUntil(const std::function<bool()>& condition, Millis limit) {
    launch();
    for (Millis waited = 0ms; !condition(); waited += FrameLoop::FRAME_TIME) {
        if (waited >= limit)
            return false;
        step();
    }
    return true;
}

void Session::skip(Millis duration) {
    launch();
    awaitAnswers(platform::Http::instance());
    Time::advance(duration);
    step();
}

bool Session::hasReached(Milestone milestone) const {
    switch (milestone) {
    case Milestone::LOGIN:
        return shell::AuthenticationManager::instance().userLoggedIn();
    case Milestone::CONTENT:
        return model::Model::instance().ready();
    case Milestone::PLAYER:
        return ServerCommunicationManager::instance().worldLoader().playerLoaded();
    case Milestone::PLAY:
        break;
    }
    return _playing;
}

void Session::start(Milestone milestone) {
    if (!runUntil([&] { return hasReached(milestone) || isDesynced(); }, START_LIMIT) || isDesynced())
        throw std::runtime_error("the game did not start. Its last words:\n" + Log::getLogAsString(10));
}

shell::Reply Session::call(const std::string& action, const Value& args) {
    launch();
    const auto reply = std::make_shared<std::optional<shell::Reply>>();
    const auto keep = [reply](const shell::Reply& answer) {
        *reply = answer;
        return true;
    };

    const bool onDevice = contains(localserver::CommandFactory::actions(), action);
    const auto command = shell::playerCommand(onDevice ? vexlin::ServerApiCall(action)
                                                       : vexlin::ServerApiCall::remote(action));
    command->addAuthKey();
    for (const auto& [name, value] : args.members())
        command->param(name, value);
    command->onSuccess(this, keep).onFailure(this, keep).call();

    if (!runUntil([&] { return reply->has_value(); }, REPLY_LIMIT))
        throw std::runtime_error(action + " was never answered");
    takeErrors(fmt::format("Error occured running command {} ", action));
    if (!onDevice && (*reply)->status == UNKNOWN_AT_THE_SERVER)
        throw std::runtime_error(
            fmt::format("neither the device nor the game server has the action {}", action));
    return **reply;
}

void Session::onLogEntry() {
    const LogEntry& entry = *Log::getLastLog();
    const auto matches = [&](std::string_view harmless) { return entry.message.starts_with(harmless); };
    const auto noRoom = [&](std::string_view reason) { return contains(entry.message, reason); };
    if (entry.type == Log::ERROR && std::ranges::none_of(HARMLESS_ERRORS, matches) &&
        !(_diskFull && std::ranges::any_of(NO_ROOM_ERRORS, noRoom)))
        _errors.emplace_back(entry.message);
}

bool Session::takeErrors(std::string_view text) {
    return std::erase_if(_errors, [&](const std::string& error) { return contains(error, text); }) > 0;
}

bool Session::isDesynced() const {
    return _launched && (localserver::CommandQueue::instance().isDesynced() ||
                         ServerCommunicationManager::instance().context().isDesynced());
}

} // namespace mirel::drive
