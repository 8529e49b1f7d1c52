#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::model {
class Reward;
}

namespace mirel::localserver {

/// Carries out reward strings, and pays what they held back for later.
///
/// A reward string is tokens parted by blanks. A token is "5*GOLD", a bare uid for one, "MAX(5*WOOD)" to pass
/// the inventory's limit, "place:reward" or "place:target:reward" to wait in a bucket, or it begins with the
/// prefix of a modifier.
class RewardService : public AbstractService, public Singleton<RewardService> {
public:
    /// The buckets of rewards that wait for a time, and of the characters' timed offers.
    static constexpr const char* DELAYED_REWARD_STRING = "_delayed_reward_";
    static constexpr const char* NPC_BARN_RAISING_STRING = "_npc_barn_raising_";

    /// A token that fails records its status, and the others still run.
    void reward(const std::string& text);
    void reward(const Strings& texts);

    void removePendingConversation(const std::string& uid);

    /// Queues a reward that is paid a token at a time. Without one, the running one gives way to the next.
    void rewardInSequence(const model::Reward* row);

    /// Pays the next token. With `begin` it does so only for a sequence that is not running yet.
    void processSequenceReward(const std::string& uid, bool begin = false);

    /// Pays what is due, and tells the client when to ask again.
    void processDelayedReward();

    /// Drops a character's offers that have run out, and announces the one that ends next.
    void processBucketActions(const std::string& avatarUid, bool fromReward);

    /// Removes the offer that ends first, among those of that mini-market when `actionId` is not empty.
    void removeBucketAction(const std::string& avatarUid, const std::string& actionId, bool expiredOnly);

    /// An offer that is not there counts as expired.
    bool hasCurrentBucketActionExpired(const std::string& avatarUid, const std::string& actionId) const;

    /// Pays the bucket of a buildable or character of the current place; without a target, the place's own.
    void processBucketReward(const std::string& targetUid);
    void processLocationBucketReward() { processBucketReward(""); }

private:
    void rewardToken(const std::string& token);
    void rewardForPlace(const std::string& token);
    void grant(double amount, const std::string& uid, bool exceedsLimit);
    void payBucket(const std::string& placeId, const std::string& target);

    int _depth = 0;
};

} // namespace mirel::localserver
