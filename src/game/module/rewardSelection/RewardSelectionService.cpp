/*
 * Sends a choice as a player command with its uid, and tells the module to finish the selection
 * only when the reply's text is exactly "success".
 */
#include "game/module/rewardSelection/RewardSelectionService.h"

#include "core/CommandCallManager.h"
#include "game/module/rewardSelection/RewardSelectionModule.h"

namespace mirel::game {

void RewardSelectionService::send(const char* action, const std::string& uid) {
    const auto onConfirmed = [](const shell::Reply& reply) {
        if (reply.result.text() == "success")
            RewardSelectionModule::instance().rewardSuccess();
    };
    shell::playerCommand(action)->param("uid", uid).onSuccess(this, onConfirmed).call();
}

} // namespace mirel::game
