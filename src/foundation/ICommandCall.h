#pragma once

#include "base/Callback.h"
#include "base/Value.h"
#include "foundation/ServerApiCall.h"

namespace mirel::shell {

using vexlin::ServerApiCall;

/// Why a remote call got no answer.
struct WebFailure {
    int code = 0;
    std::string message;
};

/// The answer to a named command, in the same shape from either executor.
struct Reply {
    /// The status of a call that the server never answered.
    static constexpr int NO_ANSWER = -1;

    /// 0 is success.
    int status = 0;
    Value result = {};
    /// On success a map that may hold "delta"; on failure the reason.
    Value messages = {};
    std::optional<WebFailure> webFailure = {};

    /// {"status", "result", "messages"}
    Value toValue() const;
};

/// One call of a named command. The executors differ only in how they send it.
///
///     playerCommand("player.purchase")->param("scalar", uid).onSuccess(this, &Shop::onBought).call();
///
/// A callback takes `(ICommandCall&, const Reply&)`, either of the two, or nothing, and is dropped when its
/// owner dies. It never runs inside `call`. The queue keeps the call alive, so the sender need not.
class ICommandCall : public Tracked, public std::enable_shared_from_this<ICommandCall> {
public:
    using SuccessCallback = Callback<void(ICommandCall&, const Reply&)>;
    /// Answers true to claim the failure. One that nobody claims stops the game with the desync notice.
    using FailureCallback = Callback<bool(ICommandCall&, const Reply&)>;

    const std::string& getAction() const { return _apiCall.getAction(); }

    virtual ICommandCall& addPlayerId() = 0;
    virtual ICommandCall& addAuthKey() = 0;
    ICommandCall& param(std::string_view name, Value value);
    const Value& args() const { return _args; }
    const Value& getArgs() const { return _args; }

    /// Runs after the reply's delta has been applied.
    ICommandCall& onSuccess(SuccessCallback callback);
    template <class Owner, class Function>
    ICommandCall& onSuccess(Owner* owner, Function function) {
        return onSuccess(bind<void>(owner, std::move(function)));
    }

    ICommandCall& onFailure(FailureCallback callback);
    template <class Owner, class Function>
    ICommandCall& onFailure(Owner* owner, Function function) {
        return onFailure(bind<bool>(owner, std::move(function)));
    }

    /// Claims any failure and does nothing about it.
    ICommandCall& claimFailure();

    /// Sends the call now.
    virtual ICommandCall& call() = 0;
    /// Lets a remote call wait for company. A local one goes now.
    virtual ICommandCall& batch() = 0;

    /// The world object and the tile from which the reply's rewards spring.
    const std::string& objectId() const { return _objectId; }
    double objectX() const { return _objectX; }
    double objectY() const { return _objectY; }
    ICommandCall& setObjectId(std::string id);
    ICommandCall& setObjectX(double x);
    ICommandCall& setObjectY(double y);
    ICommandCall& setObjectPosition(double x, double y) { return setObjectX(x).setObjectY(y); }

    /// Whether the reply's delta is applied.
    bool isHandleReward() const { return _isHandleReward; }
    ICommandCall& setIsHandleReward(bool handle);

    // The rest is for the executors.

    /// {"action", "args", "token", "time"}
    Value asObject() const;
    /// Empty until the call is queued.
    const std::string& getToken() const { return _token; }
    /// The remote queue's name for the call. Throws when the call has a token already.
    void setToken(std::string token);
    /// Stamps the call with the server's time in seconds.
    ICommandCall& time(std::int64_t seconds);

    void successWrapper(const Reply& reply);
    /// Runs every failure callback, and answers true when none of them claimed the failure.
    bool failureWrapper(const Reply& reply);

protected:
    explicit ICommandCall(ServerApiCall apiCall) : _apiCall(std::move(apiCall)) {}

private:
    template <class Return, class Owner, class Function>
    static Callback<Return(ICommandCall&, const Reply&)> bind(Owner* owner, Function function) {
        if constexpr (std::is_invocable_v<Function&, const Reply&> ||
                      std::is_invocable_v<Function&, Owner*, const Reply&>) {
            const Callback<Return(const Reply&)> takesReply(owner, std::move(function));
            return {owner, [takesReply](ICommandCall&, const Reply& reply) { return takesReply(reply); }};
        } else {
            return {owner, std::move(function)};
        }
    }

    ServerApiCall _apiCall;
    Value _args = Value::map();
    std::vector<SuccessCallback> _successCallbacks;
    std::vector<FailureCallback> _failureCallbacks;
    std::string _token;
    std::int64_t _time = 0;
    std::string _objectId;
    double _objectX = -1;
    double _objectY = -1;
    bool _isHandleReward = true;
};

/// A call that carries the player's id, ready for its arguments and callbacks, routed as
/// `Upward::commandCall` routes it. Never null.
std::shared_ptr<ICommandCall> playerCommand(const ServerApiCall& apiCall);

} // namespace mirel::shell
