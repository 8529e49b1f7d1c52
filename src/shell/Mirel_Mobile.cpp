#include "shell/Mirel_Mobile.h"

#include "core/localserver/CommandQueue.h"
#include "core/localserver/service/log/LogService.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Signing.h"
#include "platform/Window.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Renderer.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/native/StandInStore.h"
#include "shell/AuthenticationManager.h"
#include "shell/HeldFolderNotice.h"
#include "shell/NativeShell.h"
#include "shell/PreloadText.h"

#include <fmt/format.h>

namespace mirel::shell {

using platform::Application;

namespace {

/// When, within the settling, a returning user's login begins: after the first picture has been shown.
constexpr Millis LOGIN_AHEAD_TIME = 100ms;

struct Settling : Singleton<Settling> {
    /// The uptime at which the shell has settled.
    double endsAtMs = 0;
};

/// The movies that ship with the application hold what must show before any content has loaded.
Result<void> loadBuiltInMovies(const std::string& folder) {
    if (const auto checked = platform::readFile(folder + "/" + std::string(display::Movie::CHECKED_FILE)))
        display::Movie::trustChecked(*checked);
    for (const std::string& file : platform::listFiles(folder)) {
        if (!file.ends_with(".movie"))
            continue;
        const std::string path = folder + "/" + file;
        const auto bytes = platform::readFile(path);
        const auto movie = bytes ? display::MovieLibrary::instance().load(*bytes) : bytes.failure();
        if (!movie)
            return Failure{fmt::format("The movie {} cannot be used: {}", path, movie.error())};
    }
    return {};
}

/// A game attached to a stand-in that several games share pays in a store whose key is that stand-in's, which
/// the configuration names; any other keeps the key of its own installation.
Result<void> useSharedStoreKey(const Value& configs) {
    const std::string file = configs["storeKeyFile"].toText();
    if (file.empty())
        return {};
    const auto key = platform::readFile(file);
    if (!key || !platform::publicKeyOf(*key))
        return Failure{fmt::format("The store's key {} cannot be used: {}", file,
                                   key ? "it is no private key" : key.error())};
    platform::native::StandInStore::instance().useKey(*key);
    return {};
}

/// The application's texts and the movies built into it, which show before any content has loaded.
Result<void> loadBuiltIns() {
    const auto& application = Application::instance();
    if (auto texts = PreloadText::instance().load(application.folder() + "/" + PreloadText::FILE_NAME);
        !texts)
        return texts;
    return loadBuiltInMovies(application.folder());
}

} // namespace

Result<void> Mirel_Mobile::launch(Value configs) {
    const auto& application = Application::instance();
    if (auto builtIns = loadBuiltIns(); !builtIns)
        return builtIns;
    if (auto login = AuthenticationManager::checkStoredLogin(); !login)
        return login;
    if (auto storeKey = useSharedStoreKey(configs); !storeKey)
        return storeKey;

    auto& properties = Properties::instance();
    properties.version = application.versionNumber;
    properties.applicationId = application.applicationId;
    properties.setAppConfig(std::move(configs));

    display::Stage::instance().addNew<Mirel_Mobile>();
    return {};
}

Result<void> Mirel_Mobile::launchBesideAnotherCopy(const std::string& folder) {
    if (auto builtIns = loadBuiltIns(); !builtIns)
        return builtIns;
    HeldFolderNotice::instance().show(folder);
    return {};
}

platform::Message Mirel_Mobile::unusableFolderMessage(const std::string& folder, const std::string& reason) {
    const std::string texts = Application::instance().folder() + "/" + PreloadText::FILE_NAME;
    if (!PreloadText::instance().load(texts))
        return {
            fmt::format("The game cannot use its folder {} ({}). Make the folder writable, then start the "
                        "game again.",
                        folder, reason),
            "Mirel", "Quit"};
    // The reason goes in first, so that a folder whose name holds a placeholder stays as it is.
    return {
        replaceFirst(replaceFirst(PreloadText::getText("unsavedAtStartDesc"), "{1}", reason), "{0}", folder),
        PreloadText::getText("unsavedProgressTitle"), PreloadText::getText("btn_quit")};
}

bool Mirel_Mobile::settling() {
    return platform::Time::uptimeMs() < Settling::instance().endsAtMs;
}

bool Mirel_Mobile::hasUnsavedWork() {
    const auto& queue = localserver::CommandQueue::instance();
    return !queue.isIdle() && !queue.isStopped();
}

void Mirel_Mobile::saveWhatIsLeft() {
    auto* journal = localserver::LogService::existing();
    if (!journal || hasUnsavedWork() || !journal->hasUnsaved())
        return;
    journal->trySavingUnsaved();
    if (!journal->hasUnsaved())
        return;
    // The game is over, and nothing reads the caches again; what they hold can be fetched again at the next
    // start, and the player's changes cannot.
    if (const auto removed = platform::DataFolder::instance().removeCaches(); !removed)
        Log::warn("The caches could not be removed to make room for the save: " + removed.error());
    journal->trySavingUnsaved();
    if (journal->hasUnsaved())
        Log::warn("The game quits with changes that could not be saved");
    else
        Log::info("The caches made room for the changes that could not be saved");
}

void Mirel_Mobile::init() {
    const auto& properties = Properties::instance();
    if (properties.oniOS())
        _shell = create<IOSShell>();
    else if (properties.onAndroid())
        _shell = create<AndroidShell>();
    else
        _shell = create<DesktopShell>();
    _shell->init();
    // The title screen's largest picture is painted on a thread of its own while the shell settles.
    Clock::schedule({this, [] { AuthenticationManager::instance().loginAhead(); }}, LOGIN_AHEAD_TIME);
    Settling::instance().endsAtMs = platform::Time::uptimeMs() + SETTLING_TIME.count();
    Clock::schedule({this, [this] { uiLayer::init(); }}, SETTLING_TIME);
}

} // namespace mirel::shell
