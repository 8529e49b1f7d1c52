/*
 * Holds the server's buckets by place and target, and turns them into indicators, timers and
 * commands. Two pseudo-places share the map with the real ones: one for the delayed reward, one
 * for characters' timed actions. setBuckets just stores; refreshIndicators then marks buildables
 * and avatars and starts the timers. When a timer ends, its bucket is removed on the client and
 * the server may be sent a command.
 */
#include "model/player/PlayerBuckets.h"

#include "foundation/ICommandCall.h"
#include "model/Model.h"
#include "model/Upward.h"
#include "model/player/PlaceModel.h"

namespace mirel::model {

namespace {

constexpr const char* BUCKET_INDICATOR = "BucketsIndicator";
constexpr const char* ACTION_INDICATOR = "NPCBarnRaisingIndicator";

const std::string& currentPlace() {
    return Model::instance().placeModel().currentPlace();
}

} // namespace

bool PlayerBuckets::Deadline::isWithin(double delay) const {
    // A bucket keeps the delay it was announced with while time passes, so without this test each
    // refresh would start the wait afresh. With 4000 ms left, a delay of 6000 keeps the timer and
    // one of 3000 replaces it. With no timer, end is 0 and the result is false.
    const double left = end - Model::instance().time();
    return left > 0 && left <= delay;
}

void PlayerBuckets::Deadline::start(double delay, Callback<> onDue) {
    timerId = Clock::reschedule(timerId, std::move(onDue), Millis(delay));
    end = Model::instance().time() + delay;
}

void PlayerBuckets::Deadline::cancel() {
    Clock::cancel(timerId);
    *this = {};
}

void PlayerBuckets::setBuckets(const std::vector<BucketPlace>& places) {
    for (const auto& place : places) {
        for (const auto& target : place.targets) {
            auto& bucket = _placeBuckets[place.id][target.id];
            // An absent quantity overwrites too, which takes the bucket away while its row stays.
            // Targets that are not named keep what they had.
            bucket.quantity = target.quantity;
            if (target.reward)
                bucket.reward = *target.reward;
        }
    }
}

bool PlayerBuckets::targetHasBucket(std::string_view place, std::string_view target) const {
    return findBucket(place, target) != nullptr;
}

void PlayerBuckets::removeBucket(std::string_view place, std::string_view target) {
    // Testing first keeps operator[] from adding a row for an unknown place.
    if (targetHasBucket(place, target))
        _placeBuckets[place].erase(target);
}

void PlayerBuckets::rewardBucket(std::string_view target, shell::ICommandCall::SuccessCallback onSuccess,
                                 int objectX, int objectY, std::string_view objectId) {
    if (target.empty())
        return;
    // The bucket goes before the server has replied, so the refresh below already clears its
    // indicator.
    removeBucket(currentPlace(), target);
    refreshIndicators();

    shell::playerCommand("player.place.avatar.bucketReward")
        ->param("targetId", target)
        .setObjectPosition(objectX, objectY)
        .setObjectId(std::string(objectId))
        .onSuccess(std::move(onSuccess))
        .call();
}

void PlayerBuckets::refreshIndicators() {
    refreshBuildableIndicators();
    refreshCharacterIndicators();
    refreshDelayedRewardTimer();
    refreshActionTimers();
}

double PlayerBuckets::getBucketActionTimeRemaining(std::string_view action, std::string_view target) const {
    const auto* deadline = action == NPC_BARN_RAISING_STRING ? _actions.find(target) : nullptr;
    return deadline && deadline->end != 0 ? deadline->end - Model::instance().time() : UNTIMED;
}

void PlayerBuckets::applyBucketAction(std::string_view action, std::string_view target) {
    _actions[target].cancel();
    // The bucket has to go before the refresh, which would otherwise find it without a timer and
    // could start one again.
    removeBucket(action, target);
    refreshIndicators();
}

void PlayerBuckets::processBucketAction(std::string_view target) {
    if (const auto* bucket = findBucket(NPC_BARN_RAISING_STRING, target))
        Upward::showBucketMiniMarket(bucket->reward, target);
}

const PlayerBuckets::Bucket* PlayerBuckets::findBucket(std::string_view place,
                                                       std::string_view target) const {
    const auto* targets = _placeBuckets.find(place);
    const auto* bucket = targets ? targets->find(target) : nullptr;
    // The test is whether a quantity is present, so a quantity of 0 is still a bucket.
    return bucket && bucket->quantity ? bucket : nullptr;
}

std::optional<double> PlayerBuckets::delayOf(std::string_view place, std::string_view target) const {
    const auto* bucket = findBucket(place, target);
    return bucket && bucket->quantity != UNTIMED ? bucket->quantity : std::nullopt;
}

void PlayerBuckets::refreshBuildableIndicators() const {
    Upward::markBuildables([this](std::string_view uid) { return targetHasBucket(currentPlace(), uid); },
                           BUCKET_INDICATOR);
}

void PlayerBuckets::refreshCharacterIndicators() const {
    Upward::markAvatars([this](std::string_view uid) -> std::string_view {
        // A bucket in the current place takes precedence over a timed action.
        if (targetHasBucket(currentPlace(), uid))
            return BUCKET_INDICATOR;
        if (delayOf(NPC_BARN_RAISING_STRING, uid))
            return ACTION_INDICATOR;
        return {};
    });
}

void PlayerBuckets::refreshDelayedRewardTimer() {
    const auto delay = delayOf(DELAYED_REWARD_STRING, "");
    if (delay && !_delayedReward.isWithin(*delay))
        _delayedReward.start(*delay, {this, &PlayerBuckets::applyDelayedReward});
}

void PlayerBuckets::refreshActionTimers() {
    for (const auto& character : _placeBuckets[NPC_BARN_RAISING_STRING].keys()) {
        const auto delay = delayOf(NPC_BARN_RAISING_STRING, character);
        auto& deadline = _actions[character];
        if (!delay || deadline.isWithin(*delay))
            continue;
        // The callback holds its own copy of the character's uid, as it runs after this loop has
        // moved on. A delay of 0 or less drops the timer but leaves the bucket.
        if (*delay > 0)
            deadline.start(*delay, {this, [this, character] { endAction(character); }});
        else
            deadline.cancel();
    }
}

void PlayerBuckets::applyDelayedReward() {
    _delayedReward.cancel();
    // Without the removal the next refresh would start the same wait again.
    removeBucket(DELAYED_REWARD_STRING, "");
    shell::playerCommand("player.delayedreward.apply")->call();
}

void PlayerBuckets::endAction(const std::string& character) {
    const auto* bucket = findBucket(NPC_BARN_RAISING_STRING, character);
    // The text is copied because applyBucketAction erases the bucket that it comes from.
    const auto offer = bucket ? bucket->reward : std::string();
    applyBucketAction(NPC_BARN_RAISING_STRING, character);
    if (!offer.empty())
        shell::playerCommand("player.place.avatar.bucketAction.remove")
            ->param("objectUID", character)
            .param("actionId", offer)
            .call();
}

} // namespace mirel::model
