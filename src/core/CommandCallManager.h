#pragma once

#include "base/Instances.h"
#include "foundation/ICommandCall.h"

namespace mirel::shell {

/// Routes named commands to the local or the remote executor, and keeps the remote session alive.
class CommandCallManager : public Tracked, public Singleton<CommandCallManager> {
public:
    /// Null when "serverMode" names no executor, which start-up does not let pass. Throws for an action that
    /// the local executor does not know.
    std::shared_ptr<ICommandCall> init(const ServerApiCall& apiCall);

    /// The server has shown that the session is alive.
    void resetLivenessCountdown();

    /// Lets a test make the calls in place of both executors, for as long as the callback lives.
    using Executor = Callback<std::shared_ptr<ICommandCall>(const ServerApiCall&)>;
    void setExecutor(Executor executor) { _executor = std::move(executor); }

private:
    friend class mirel::Factory;
    CommandCallManager() = default;

    void keepAlive();
    void onLogin(const Reply& reply);
    bool onLoginFailed(const Reply& reply);

    Executor _executor;
    bool _livenessValid = false;
    bool _keepAliveInProgress = false;
};

} // namespace mirel::shell
