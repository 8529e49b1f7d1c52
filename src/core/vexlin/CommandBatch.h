#pragma once

#include "foundation/ICommandCall.h"

namespace mirel::loading {
class WebLoader;
}

namespace mirel::vexlin {

class VexlinContext;

/// One request to the remote game server: it carries several calls and gives each its entry of the reply.
class CommandBatch : public Tracked {
public:
    using Calls = std::vector<std::shared_ptr<shell::ICommandCall>>;

    /// The local queue may be waiting for this answer, so it must not stay away for ever.
    static constexpr int TIMEOUT_MS = 15'000;

    /// `onComplete` runs after the calls' callbacks, however the batch ended.
    CommandBatch(VexlinContext& context, Calls commands, Callback<> onComplete);

    std::uint32_t id() const { return _id; }
    void send();

private:
    void onResponse(loading::WebLoader& loader);
    void failAll(const shell::WebFailure& failure);
    void handleReply(const Value& reply);
    void setClock(const Value& serverTimestamp);
    void succeed(shell::ICommandCall& call, const shell::Reply& reply);
    /// Answers whether the failure was claimed.
    static bool fail(shell::ICommandCall& call, const shell::Reply& reply, const Value& cause);

    VexlinContext& _context;
    Calls _commands;
    Callback<> _onComplete;
    std::uint32_t _id;
};

} // namespace mirel::vexlin
