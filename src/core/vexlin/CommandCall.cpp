/*
 * Connects a call with the server context: it fills in the stored credentials and hands the call
 * to the command queue.
 */
#include "core/vexlin/CommandCall.h"

#include "core/vexlin/CommandQueue.h"
#include "core/vexlin/ServerCommunicationManager.h"

namespace mirel::vexlin {

using shell::ICommandCall;

ICommandCall& CommandCall::addPlayerId() {
    const auto& id = VexlinContext::AUTHID();
    // Without an id the call is left unchanged.
    return id.hasValue() ? param("playerId", id.value()) : *this;
}

ICommandCall& CommandCall::addAuthKey() {
    const auto& key = VexlinContext::AUTHKEY();
    return key.hasValue() ? param("authKey", key.value()) : *this;
}

ICommandCall& CommandCall::call() {
    // The queue shares ownership, so the call must already be held by a shared_ptr.
    ServerCommunicationManager::instance().commandQueue().callCommand(shared_from_this());
    return *this;
}

ICommandCall& CommandCall::batch() {
    ServerCommunicationManager::instance().commandQueue().queueCommand(shared_from_this());
    return *this;
}

} // namespace mirel::vexlin
