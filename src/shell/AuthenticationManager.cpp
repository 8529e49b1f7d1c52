#include "shell/AuthenticationManager.h"

#include "core/CommandCallManager.h"
#include "core/localserver/CommandQueue.h"
#include "core/localserver/persistence/PersistenceManager.h"
#include "core/localserver/persistence/Sqlite.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"
#include "platform/Codecs.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/LocalStorage.h"
#include "services/BITrack.h"
#include "services/InGameBITracking.h"
#include "services/LoadBITracking.h"
#include "system/ui/ErrorPopup.h"

#include <fmt/format.h>

namespace mirel::shell {

using vexlin::VexlinContext;
namespace LocalStorage = platform::LocalStorage;

namespace {

constexpr const char* GENERATE_USER = "auth.preauth.generateUser";
constexpr const char* GET_AUTH_TOKEN = "auth.getAuthToken";
/// Makes anew the server's record of the stored user, whose secret the device gives back.
constexpr const char* REMAKE_USER = "auth.preauth.remakeUser";
/// The server's answer to a login whose user it made once and whose record it has lost.
constexpr int ACCOUNT_LOST = 410;
constexpr const char* CONNECTION_LOST = "CONNECTION_LOST";
constexpr const char* SAVE_FILE = "mirel.db";
/// Of the stored login: a save was begun for it.
constexpr const char* HAS_SAVE = "worldwide";
/// Of the stored login: the save begun for it has not had its first commit, so nothing was played in it.
constexpr const char* SAVE_UNMADE = "saveUnmade";
constexpr std::uint32_t BI_FLUSH_INTERVAL_MS = 30'000;

Value storedLogin() {
    return LocalStorage::read(AuthenticationManager::STORAGE_KEY).valueOr({});
}

bool isWhole(const Value& login) {
    return !login["id"].text().empty() && !login["secret"].text().empty();
}

/// Proves that the device holds the user's secret, without sending it.
std::string requestToken(const std::string& id, const std::string& secret) {
    const std::string claim = id + ":" + platform::toHex(platform::secureRandomBytes(16));
    return claim + ":" + platform::toHex(platform::hmacSha256(secret, claim));
}

} // namespace

Result<void> AuthenticationManager::checkStoredLogin() {
    auto& folder = platform::DataFolder::instance();
    const auto login = LocalStorage::read(STORAGE_KEY);
    const bool absent = login && login->isNull();
    if (absent ? !platform::fileExists(folder.path(SAVE_FILE)) : login && isWhole(*login))
        return {};

    // A file that is there and that the system keeps from the game is whole as far as anyone knows.
    const std::string file = LocalStorage::pathOf(STORAGE_KEY);
    if (platform::accessTo(file) == platform::Access::FORBIDDEN)
        return Failure{
            fmt::format("The system does not let the game read its stored login ({}), and the saved "
                        "game cannot be opened without it. Nothing has been changed.\nLet the game "
                        "read the file, then start it again.",
                        file)};
    return Failure{
        fmt::format("The stored login ({0}) is {1}, and the saved game cannot be opened without it. "
                    "Nothing has been deleted.\nRestore {2} from a backup, or move that folder away "
                    "to begin a new game.",
                    STORAGE_KEY, absent ? "missing" : "damaged", folder.path())};
}

std::string AuthenticationManager::userId() const {
    return storedLogin()["id"].toText();
}

std::string AuthenticationManager::secret() const {
    return storedLogin()["secret"].toText();
}

void AuthenticationManager::addGetAuthTokenFinishCallback(ICommandCall::SuccessCallback callback) {
    if (callback)
        _callbacks.push_back(std::move(callback));
}

void AuthenticationManager::loadOrReloadCreds(ICommandCall::SuccessCallback callback) {
    addGetAuthTokenFinishCallback(std::move(callback));
    _everAsked = true;
    if (_inProgress)
        return;

    if (auto* tester = vexlin::ServerCommunicationManager::instance().connectionTester())
        tester->testConnection({this, &AuthenticationManager::onConnectionTested});
    else
        onConnectionTested(true);
}

void AuthenticationManager::onAppActivate() {
    if (_everAsked)
        loadOrReloadCreds();
}

void AuthenticationManager::onConnectionTested(bool connected) {
    if (!connected)
        return tellLoginFailed();
    _inProgress = true;
    if (_newUser && !_userGenerated)
        generateUser();
    else
        getAuthToken();
}

void AuthenticationManager::generateUser() {
    if (_ahead && _ahead->action == GENERATE_USER) {
        _ahead->wanted = true;
        return takeAnswerAhead();
    }
    loginCall(GENERATE_USER)
        ->onSuccess(this, &AuthenticationManager::onUserGenerated)
        .onFailure(this, &AuthenticationManager::onLoginFailed)
        .call();
}

void AuthenticationManager::onUserGenerated(const Reply& reply) {
    const Value login =
        Value::map({{"id", reply.result["userId"].toText()}, {"secret", reply.result["secret"]}});
    if (!isWhole(login))
        return giveUp(GENERATE_USER, "the reply names no user");
    // Only now does an earlier login go: its secret is the key to the save.
    if (const auto stored = LocalStorage::write(STORAGE_KEY, login); !stored)
        return giveUpOnStorage(GENERATE_USER, stored.error());

    _userGenerated = true;
    VexlinContext::AUTHSECRET().set(login["secret"]);
    getAuthToken();
}

void AuthenticationManager::getAuthToken() {
    if (_ahead && _ahead->action == GET_AUTH_TOKEN) {
        _ahead->wanted = true;
        return takeAnswerAhead();
    }
    loginCall(GET_AUTH_TOKEN)
        ->onSuccess(this, &AuthenticationManager::onAuthToken)
        .onFailure(this, &AuthenticationManager::onLoginFailed)
        .call();
}

void AuthenticationManager::onAuthToken(ICommandCall& call, const Reply& reply) {
    if (reply.result.text().empty())
        return giveUp(GET_AUTH_TOKEN, "the reply holds no key");
    VexlinContext::AUTHKEY().set(reply.result);
    startTracking();
    const auto wipe = markLoginWithSave();
    if (!wipe)
        return giveUpOnStorage(GET_AUTH_TOKEN, wipe.error());

    auto& persistence = localserver::PersistenceManager::instance();
    const auto health = !*wipe && persistence.keepsSave() ? examineSave() : localserver::Sqlite::Health{};
    using Fault = localserver::Sqlite::Health::Fault;
    if (health.whole())
        return openDataStore(*wipe, call, reply);
    // What the system does not allow stops the start with the save as it is: once the player has given the
    // game leave, everything in it plays on.
    if (health.fault == Fault::UNWRITABLE && health.file.empty()) {
        create<ui::UnsavedProgressPopup>(health.details, true);
        return;
    }
    if (health.forbidden()) {
        create<ui::ForbiddenSavePopup>(health.fault == Fault::UNWRITABLE, health.file);
        return;
    }

    // The start waits for the player: nothing is written to the save before they choose.
    const bool beginAnew =
        !health.copyMadeAt && !platform::fileExists(localserver::Sqlite::copyPath()) &&
        platform::fileInfo(localserver::Sqlite::databasePath()).value_or(platform::FileInfo{}).size == 0;
    const auto playOn = [this, call = call.shared_from_this(), reply, beginAnew] {
        if (!beginAnew) {
            if (const auto restored = localserver::Sqlite::instance().restoreCopy(); !restored)
                return giveUp(GET_AUTH_TOKEN, "the copy of the save cannot be restored: " + restored.error());
        }
        openDataStore(beginAnew, *call, reply);
    };
    create<ui::DamagedSavePopup>(health, beginAnew, Callback<>{this, playOn});
}

std::shared_ptr<ICommandCall> AuthenticationManager::loginCall(std::string_view action) {
    if (action == GENERATE_USER)
        return CommandCallManager::instance().init(ServerApiCall::remote(GENERATE_USER));
    VexlinContext::AUTHID().set(userId());
    VexlinContext::AUTHKEY().set(requestToken(userId(), secret()));
    return playerCommand(ServerApiCall::remote(GET_AUTH_TOKEN));
}

void AuthenticationManager::loginAhead() {
    if (_everAsked || _inProgress || _userLoggedIn || Properties::instance().flag("enableLoginPage"))
        return;
    // Without a stored login the player is new; a damaged one keeps the game from starting at all.
    if (userId().empty())
        return askAhead(GENERATE_USER);
    askAhead(GET_AUTH_TOKEN);
    examineSaveAhead();
}

void AuthenticationManager::askAhead(const char* action) {
    bool connected = true;
    if (auto* tester = vexlin::ServerCommunicationManager::instance().connectionTester())
        tester->testConnection({this, [&connected](bool answer) { connected = answer; }});
    if (!connected)
        return;

    _ahead = Ahead{};
    _ahead->action = action;
    _ahead->call = loginCall(action);
    _ahead->call->onSuccess(this, [this](const Reply& reply) { keepAnswerAhead(reply, true); })
        .onFailure(this,
                   [this](const Reply& reply) {
                       keepAnswerAhead(reply, false);
                       return true;
                   })
        .call();
}

void AuthenticationManager::keepAnswerAhead(const Reply& reply, bool succeeded) {
    _ahead->reply = reply;
    _ahead->succeeded = succeeded;
    takeAnswerAhead();
}

void AuthenticationManager::takeAnswerAhead() {
    if (!_ahead->wanted || !_ahead->reply)
        return;
    // In a frame of its own, as an answer that came now would: the login is asked for in the middle of
    // the interface's making.
    platform::FrameLoop::instance().nextFrame({this, [this] {
                                                   if (!_ahead)
                                                       return;
                                                   const auto ahead = *std::exchange(_ahead, std::nullopt);
                                                   if (ahead.succeeded && ahead.action == GENERATE_USER)
                                                       onUserGenerated(*ahead.reply);
                                                   else if (ahead.succeeded)
                                                       onAuthToken(*ahead.call, *ahead.reply);
                                                   else
                                                       onLoginFailed(*ahead.call, *ahead.reply);
                                               }});
}

void AuthenticationManager::examineSaveAhead() {
    if (!localserver::PersistenceManager::instance().keepsSave())
        return;
    // A login that never had a save wipes it unchecked.
    const auto login = LocalStorage::read(STORAGE_KEY);
    if (login && isWhole(*login) && (*login)[HAS_SAVE].truthy() && !(*login)[SAVE_UNMADE].truthy())
        _examinedAhead = localserver::Sqlite::instance().examine();
}

localserver::Sqlite::Health AuthenticationManager::examineSave() {
    if (auto ahead = std::exchange(_examinedAhead, std::nullopt))
        return *ahead;
    return localserver::Sqlite::instance().examine();
}

void AuthenticationManager::openDataStore(bool wipe, ICommandCall& call, const Reply& reply) {
    Callback<> onMade;
    if (wipe)
        onMade = {this, &AuthenticationManager::onSaveMade};
    localserver::PersistenceManager::instance().dataStore().createDataStore(wipe, std::move(onMade));
    _inProgress = false;
    _userLoggedIn = true;
    for (const auto& callback : std::exchange(_callbacks, {}))
        callback(call, reply);
}

bool AuthenticationManager::onLoginFailed(ICommandCall& call, const Reply& reply) {
    if (call.getAction() == GET_AUTH_TOKEN && reply.status == ACCOUNT_LOST) {
        // Another user would not hold the key to the save: the player is asked to register this one again.
        _inProgress = false;
        const std::string reason = reply.messages["reason"].toText();
        Log::warn(fmt::format("The server has lost the player's account: {}", reason));
        create<ui::LostAccountPopup>(reason, Callback<>{this, &AuthenticationManager::remakeUser});
        return true;
    }
    giveUp(call.getAction(),
           reply.webFailure ? reply.webFailure->message : fmt::format("status {}", reply.status));
    return true;
}

void AuthenticationManager::remakeUser() {
    _inProgress = true;
    CommandCallManager::instance()
        .init(ServerApiCall::remote(REMAKE_USER))
        ->param("userId", userId())
        .param("secret", secret())
        .onSuccess(this, [this] { getAuthToken(); })
        .onFailure(this, &AuthenticationManager::onLoginFailed)
        .call();
}

void AuthenticationManager::giveUp(const std::string& action, const std::string& reason) {
    _inProgress = false;
    Log::error(fmt::format("Login failed at {}: {}", action, reason));
    services::InGameBITracking::trackError("login_failed", action, reason);
    tellLoginFailed();
}

void AuthenticationManager::tellLoginFailed() {
    // A phone tries again when the player comes back to the game. A desktop window is seldom minimised and
    // restored, so there the player's closing of the notice tries again; else the start would wait for good.
    Callback<> retry;
    if (Properties::instance().onDesktop())
        retry = {this, [this] {
                     // A login that went through meanwhile, as the window came back, keeps its session.
                     if (!_userLoggedIn)
                         onAppActivate();
                 }};
    loading::WebConnectionTester::instance().showLostConnectionPopup(CONNECTION_LOST, std::move(retry));
}

void AuthenticationManager::giveUpOnStorage(const std::string& action, const std::string& reason) {
    const std::string unwritable = localserver::Sqlite::unwritableReason();
    if (unwritable.empty())
        return giveUp(action, reason);
    _inProgress = false;
    Log::warn(fmt::format("Login stopped at {}: {}", action, reason));
    create<ui::UnsavedProgressPopup>(unwritable, true);
}

void AuthenticationManager::startTracking() {
    const auto& properties = Properties::instance();
    const char* network = properties.oniOS() ? "i" : properties.onAndroid() ? "a" : "www";
    services::BITrack::instance().initialize(
        VexlinContext::AUTHID().stringValue(), properties.setting("biCode"), network, properties.version,
        BI_FLUSH_INTERVAL_MS, network, model::Model::instance().locale());
    if (!properties.onDesktop())
        services::LoadBITracking::trackSystem();
}

Result<bool> AuthenticationManager::markLoginWithSave() {
    auto login = LocalStorage::read(STORAGE_KEY);
    if (!login || !isWhole(*login))
        return Failure{"the stored login can no longer be read"};

    // A login without the mark has never had a save, so whatever file is there is another user's. The mark is
    // written first: were it lost, the next start would wipe this user's own. Until the new save's first
    // commit the login also says that it is unmade, so that a start cut off before then begins anew as well,
    // rather than finding the save of a played game missing or empty.
    const bool unmade = (*login)[SAVE_UNMADE].truthy();
    const bool wipe = !(*login)[HAS_SAVE].truthy() || unmade;
    if (wipe && !unmade) {
        login->set(HAS_SAVE, true);
        if (const auto marked = LocalStorage::write(STORAGE_KEY, login->set(SAVE_UNMADE, true)); !marked)
            return marked.failure();
    }
    return wipe;
}

void AuthenticationManager::onSaveMade() {
    auto login = LocalStorage::read(STORAGE_KEY);
    Result<void> kept = login ? Result<void>() : Result<void>(login.failure());
    if (login && login->erase(SAVE_UNMADE))
        kept = LocalStorage::write(STORAGE_KEY, *login);
    if (kept)
        return;
    // Still marked unmade, the save would be made anew at the next start: nothing may be played in it.
    Log::warn("The login cannot be marked as having a save: " + kept.error());
    localserver::CommandQueue::instance().stop();
    const std::string unwritable = localserver::Sqlite::unwritableReason();
    create<ui::UnsavedProgressPopup>(unwritable.empty() ? kept.error() : unwritable, true);
}

} // namespace mirel::shell
