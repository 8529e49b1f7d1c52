#pragma once

#include "base/OrderedMap.h"
#include "base/Tracked.h"
#include "foundation/Clock.h"
#include "foundation/ICommandCall.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace mirel::model {

/// What the server announces of one target's bucket.
struct BucketTarget {
    std::string id;
    /// None means that the target has no bucket. For the two pseudo-places, the milliseconds left.
    std::optional<double> quantity;
    /// None leaves an earlier text in place.
    std::optional<std::string> reward;
};

struct BucketPlace {
    std::string id;
    std::vector<BucketTarget> targets;
};

/// Knows which buildables and characters have rewards waiting on the server, shows their indicators, and runs
/// the timers of delayed rewards and of characters' timed actions.
class PlayerBuckets : public Tracked {
public:
    static constexpr const char* DELAYED_REWARD_STRING = "_delayed_reward_";
    static constexpr const char* NPC_BARN_RAISING_STRING = "_npc_barn_raising_";
    /// The quantity of a bucket without a timer, and the time left of an action without one.
    static constexpr double UNTIMED = std::numeric_limits<double>::max();

    void setBuckets(const std::vector<BucketPlace>& places);
    bool targetHasBucket(std::string_view place, std::string_view target) const;
    void removeBucket(std::string_view place, std::string_view target);

    /// Collects a target's bucket in the current place. The rewards fly out from the given object.
    void rewardBucket(std::string_view target, shell::ICommandCall::SuccessCallback onSuccess = {},
                      int objectX = -1, int objectY = -1, std::string_view objectId = {});
    /// Brings indicators and timers in line with the buckets.
    void refreshIndicators();

    /// The milliseconds left of a character's timed action, or UNTIMED.
    double getBucketActionTimeRemaining(std::string_view action, std::string_view target) const;
    /// Ends a timed action on the client.
    void applyBucketAction(std::string_view action, std::string_view target);
    /// Opens the offer of a character's timed action.
    void processBucketAction(std::string_view target);

private:
    struct Bucket {
        std::optional<double> quantity;
        std::string reward;
    };

    struct Deadline {
        /// Whether the timer that is running goes off within `delay` anyway.
        bool isWithin(double delay) const;
        void start(double delay, Callback<> onDue);
        void cancel();

        /// Server time; 0 when no timer runs.
        double end = 0;
        Clock::Id timerId = 0;
    };

    const Bucket* findBucket(std::string_view place, std::string_view target) const;
    /// The milliseconds announced for a bucket; none when there is no bucket or it has no timing.
    std::optional<double> delayOf(std::string_view place, std::string_view target) const;
    void refreshBuildableIndicators() const;
    void refreshCharacterIndicators() const;
    void refreshDelayedRewardTimer();
    void refreshActionTimers();
    void applyDelayedReward();
    void endAction(const std::string& character);

    OrderedMap<OrderedMap<Bucket>> _placeBuckets;
    Deadline _delayedReward;
    OrderedMap<Deadline> _actions;
};

} // namespace mirel::model
