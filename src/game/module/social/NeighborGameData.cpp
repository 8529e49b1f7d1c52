/*
 * Asks the game server for the game records of other players and hands them to the caller's
 * callback. Only a successful reply reaches the callback; a failure is logged.
 */
#include "game/module/social/NeighborGameData.h"

#include "base/Value.h"
#include "core/CommandCallManager.h"
#include "foundation/Log.h"

#include <fmt/format.h>

namespace mirel::game {

void NeighborGameData::request(const Strings& gameAccountIds, Callback<void(const Value& byId)> onAnswer) {
    // With no ids, or no call object below, onAnswer is never called, so a caller must not wait
    // for it.
    if (gameAccountIds.empty())
        return;
    // Only a server that keeps every player's game can tell, whatever runs this player's rules.
    const auto call = shell::CommandCallManager::instance().init(vexlin::ServerApiCall::remote(ACTION));
    if (!call)
        return;
    call->addPlayerId()
        .param("gameAccountIds", Value(gameAccountIds))
        .onSuccess(shell::ICommandCall::SuccessCallback::unowned(
            [onAnswer](shell::ICommandCall&, const shell::Reply& reply) {
                const Value& known = reply.result["neighbors"];
                // A reply without a map of neighbours becomes an empty map, so onAnswer receives a
                // map either way.
                onAnswer(known.isMap() ? known : Value::map());
            }))
        .onFailure(shell::ICommandCall::FailureCallback::unowned([](shell::ICommandCall&, const shell::Reply& reply) {
            Log::info(fmt::format("{}: the game server tells no neighbours' games, status {}", ACTION, reply.status));
            return true;
        }))
        .call();
}

} // namespace mirel::game
