#pragma once

#include "foundation/ICommandCall.h"

namespace mirel::vexlin {

/// A call that travels to the remote game server in a batch.
class CommandCall : public shell::ICommandCall {
public:
    explicit CommandCall(ServerApiCall apiCall) : ICommandCall(std::move(apiCall)) {}

    ICommandCall& addPlayerId() override;
    ICommandCall& addAuthKey() override;
    ICommandCall& call() override;
    ICommandCall& batch() override;
};

} // namespace mirel::vexlin
