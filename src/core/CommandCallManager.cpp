/*
 * Chooses who carries out a call: a set `_executor` comes first, then the remote side if the call
 * forces it or "serverMode" is "server", then the local one for "client". A remote call may first
 * trigger a login, which `keepAlive` skips while `_livenessValid` or `_keepAliveInProgress` is
 * set. A successful login starts a timer whose callback clears `_livenessValid`, so that a later
 * remote call logs in again.
 */
#include "core/CommandCallManager.h"

#include "core/localserver/CommandCall.h"
#include "core/vexlin/CommandCall.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "foundation/Quiesce.h"
#include "foundation/Upward.h"
#include "model/Model.h"

#include <fmt/format.h>

namespace mirel::shell {

namespace {

constexpr const char* LOGIN = "player.login";

bool isPartOfLoggingIn(std::string_view action) {
    return action == LOGIN || action == "auth.getAuthToken" || action == "auth.preauth.generateUser" ||
           action == "auth.preauth.remakeUser";
}

// Answers a reference to the context's own pointer, because `onLogin` fills it in.
std::unique_ptr<Quiesce>& livenessQuiesce() {
    return vexlin::ServerCommunicationManager::instance().context().livenessQuiesce;
}

} // namespace

std::shared_ptr<ICommandCall> CommandCallManager::init(const ServerApiCall& apiCall) {
    if (_executor)
        return _executor(apiCall);

    const std::string serverMode = Properties::instance().setting("serverMode");
    if (apiCall.isForceServer() || serverMode == "server") {
        // A login cannot wait for another login sent ahead of it, so the actions that take part in
        // one skip this step.
        if (!isPartOfLoggingIn(apiCall.getAction()))
            keepAlive();
        return create<vexlin::CommandCall>(apiCall);
    }
    if (serverMode == "client")
        return create<localserver::CommandCall>(apiCall);

    Log::error("No command server specified!");
    return nullptr;
}

void CommandCallManager::resetLivenessCountdown() {
    _livenessValid = true;
    if (const auto& timer = livenessQuiesce())
        timer->reset();
}

void CommandCallManager::keepAlive() {
    if (_livenessValid || _keepAliveInProgress)
        return;

    // Set before the login is built, so that further remote calls do not start a second one while
    // it is under way.
    _keepAliveInProgress = true;
    // It waits for the call that needs it, and goes ahead of it in the same request.
    playerCommand(ServerApiCall::remote(LOGIN))
        ->param("locale", model::Model::instance().locale())
        .param("network", Properties::instance().oniOS() ? "i" : "a")
        .setIsHandleReward(false)
        .onSuccess(this, &CommandCallManager::onLogin)
        .onFailure(this, &CommandCallManager::onLoginFailed)
        .batch();
}

void CommandCallManager::onLogin(const Reply& reply) {
    // The timer is made once per context: later logins restart it but keep the interval of the
    // first reply.
    if (auto& timer = livenessQuiesce(); !timer) {
        const double seconds = reply.messages["delta"]["scalars.livenessInterval"].toNumber();
        timer = std::make_unique<Quiesce>(
            this, [this] { _livenessValid = false; }, seconds * 1s);
    }
    _keepAliveInProgress = false;
    resetLivenessCountdown();
}

// If the timer clears `_livenessValid` afterwards, `keepAlive` still returns early because of the
// other flag.
bool CommandCallManager::onLoginFailed(const Reply& reply) {
    // The keep-alive stays marked as in progress: a server that failed it once is not asked again in this
    // run.
    _livenessValid = true;
    Upward::logError("keepAlive", LOGIN, fmt::format("Code: {}", reply.status));
    return false;
}

} // namespace mirel::shell
