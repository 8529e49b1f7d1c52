#pragma once

namespace mirel {
class Value;
}
namespace mirel::shell {
class ICommandCall;
}

namespace mirel::vexlin {

/// Applies the `delta` of a reply on the client, for either executor.
class IRewardHandler {
public:
    virtual ~IRewardHandler() = default;
    virtual void handleReward(shell::ICommandCall& call, const Value& delta) = 0;
};

} // namespace mirel::vexlin
