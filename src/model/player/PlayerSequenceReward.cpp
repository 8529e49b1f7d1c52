/*
 * Remembers which sequenced reward is running and sends the command that asks for its next step.
 */
#include "model/player/PlayerSequenceReward.h"

#include "foundation/ICommandCall.h"
#include "model/Model.h"
#include "model/Upward.h"

namespace mirel::model {

void PlayerSequenceReward::setCurrent(std::string_view rewardUid) {
    if (isRunning())
        return;
    _currentRewardUID = rewardUid;
    Upward::clearUserAvatarQueue();
}

void PlayerSequenceReward::advance() {
    // The uid is taken out while the command is built, so nothing counts as running once it is
    // sent; another step needs setCurrent first.
    if (isRunning())
        shell::playerCommand("player.sequencedreward.apply")
            ->param("rewardUID", std::exchange(_currentRewardUID, {}))
            .call();
}

void PlayerSequenceReward::resume() {
    auto& player = Model::instance().playerData();
    const auto rewardUid = before(player.clientData().getStringData(USER_SEQUENCE_REWARDS), ",");
    if (rewardUid.empty() || player.getScalar("SEQ:" + rewardUid) == 0)
        return;
    setCurrent(rewardUid);
    advance();
}

} // namespace mirel::model
