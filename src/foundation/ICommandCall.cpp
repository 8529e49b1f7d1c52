#include "foundation/ICommandCall.h"

#include "foundation/Upward.h"

namespace mirel::shell {

Value Reply::toValue() const {
    return Value::map({{"status", status}, {"result", result}, {"messages", messages}});
}

ICommandCall& ICommandCall::param(std::string_view name, Value value) {
    _args.set(name, std::move(value));
    return *this;
}

ICommandCall& ICommandCall::onSuccess(SuccessCallback callback) {
    _successCallbacks.push_back(std::move(callback));
    return *this;
}

ICommandCall& ICommandCall::onFailure(FailureCallback callback) {
    _failureCallbacks.push_back(std::move(callback));
    return *this;
}

ICommandCall& ICommandCall::claimFailure() {
    return onFailure(this, [] { return true; });
}

ICommandCall& ICommandCall::setObjectId(std::string id) {
    _objectId = std::move(id);
    return *this;
}

ICommandCall& ICommandCall::setObjectX(double x) {
    _objectX = x;
    return *this;
}

ICommandCall& ICommandCall::setObjectY(double y) {
    _objectY = y;
    return *this;
}

ICommandCall& ICommandCall::setIsHandleReward(bool handle) {
    _isHandleReward = handle;
    return *this;
}

Value ICommandCall::asObject() const {
    return Value::map({{"action", getAction()},
                       {"args", _args},
                       {"token", _token.empty() ? Value() : Value(_token)},
                       {"time", _time}});
}

void ICommandCall::setToken(std::string token) {
    if (!_token.empty())
        throw std::logic_error(
            "AbstractCommandCall.Assert()! Token already set => call already sent or queued.");
    _token = std::move(token);
}

ICommandCall& ICommandCall::time(std::int64_t seconds) {
    _time = seconds;
    return *this;
}

void ICommandCall::successWrapper(const Reply& reply) {
    for (const auto& callback : std::vector(_successCallbacks))
        callback(*this, reply);
}

bool ICommandCall::failureWrapper(const Reply& reply) {
    bool claimed = false;
    for (const auto& callback : std::vector(_failureCallbacks))
        claimed |= callback(*this, reply);
    return !claimed;
}

std::shared_ptr<ICommandCall> playerCommand(const ServerApiCall& apiCall) {
    auto call = Upward::commandCall(apiCall);
    if (!call)
        throw std::logic_error("No command server for " + apiCall.getAction());
    call->addPlayerId();
    return call;
}

} // namespace mirel::shell
