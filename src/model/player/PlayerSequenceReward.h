#pragma once

#include "base/Tracked.h"

#include <string>
#include <string_view>

namespace mirel::model {

/// Paces a sequenced reward: the server pays one step a command, and the client asks for the next one when
/// the last has been shown.
class PlayerSequenceReward : public Tracked {
public:
    /// The client data key of the server's queue of sequenced rewards.
    static constexpr const char* USER_SEQUENCE_REWARDS = "userSequenceRewards";

    /// Ignored while a sequence is running.
    void setCurrent(std::string_view rewardUid);
    /// Empty when no sequence is running.
    const std::string& getCurrent() const { return _currentRewardUID; }
    bool isRunning() const { return !_currentRewardUID.empty(); }
    /// Asks for the next step of the running sequence, if there is one.
    void advance();
    /// Goes on with a sequence that was running when the game last ended.
    void resume();

private:
    std::string _currentRewardUID;
};

} // namespace mirel::model
