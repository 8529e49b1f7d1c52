#include "model/player/PlayerSequenceReward.h"

#include "game/module/avatar/AvatarManager.h"
#include "model/Model.h"
#include "shell/CommandCallManager.h"

namespace mirel::model {

void PlayerSequenceReward::setCurrent(std::string_view rewardUid) {
    if (isRunning())
        return;
    _currentRewardUID = rewardUid;
    auto& avatars = game::AvatarManager::instance();
    avatars.clearQueue(avatars.getUserAvatar());
}

void PlayerSequenceReward::advance() {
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
