/*
 * Breaks reward strings into tokens and sends each one to a modifier, to the bucket of a place or
 * to `grant`, which ends in a handler or a scalar. A token for the current place feeds its inner
 * reward back into `reward`, so nesting is counted in `_depth`. Bucket contents are taken out
 * before they are paid, because paying can fill the same bucket again. Sequences and pending
 * conversations live as comma lists in client storage, and a sequence's progress lives in a
 * scalar, so both are read afresh on each call.
 */
#include "core/localserver/service/reward/RewardService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardHandlers.h"
#include "core/localserver/service/reward/RewardModifiers.h"
#include "core/localserver/service/reward/TimedRecord.h"
#include "core/localserver/service/rules/AvatarService.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/Consumable.h"
#include "model/reward/RewardModule.h"

#include <cmath>
#include <ranges>

namespace mirel::localserver {
namespace {

constexpr const char* SEQUENCE_QUEUE = "userSequenceRewards";
constexpr const char* PENDING_CONVERSATIONS = "conversationPending";

/// Deeper than this, a reward is granting itself.
constexpr int MAX_REWARD_DEPTH = 40;

// A missing key and an empty text both give an empty list. `removePendingConversation` relies on
// this, since taking out the last entry stores an empty text instead of deleting the key.
Strings storedList(const char* key) {
    const auto& storage = AbstractService::clientStorage();
    const std::string text = storage.has(key) ? storage.getClientStorage(key).toText() : "";
    return text.empty() ? Strings() : split(text, ",");
}

// Entries without a bar are no timed records, so they are passed over and stay in the bucket.
std::vector<TimedRecord> timedRecords(const std::string& bucket, const std::string& target) {
    std::vector<TimedRecord> records;
    for (const std::string& text : AbstractService::player().buckets().getTargetBucket(bucket, target)) {
        if (contains(text, "|"))
            records.emplace_back(text);
    }
    return records;
}

/// Takes the records whose time has come out of their bucket, newest first.
std::vector<TimedRecord> takeDue(const std::string& bucket, const std::string& target) {
    // An endless record is pending at any time, so it is not taken. The stored text identifies a
    // record for removal, which is why it is kept beside the parsed fields.
    auto due = timedRecords(bucket, target);
    std::erase_if(due, [](const TimedRecord& record) { return record.isPending(AbstractService::now()); });
    std::ranges::reverse(due);
    for (const TimedRecord& record : due)
        AbstractService::player().buckets().removeTargetBucketReward(bucket, target, record.text);
    return due;
}

/// The first of those that end soonest. An endless one comes before all others.
std::optional<TimedRecord> soonest(const auto& records) {
    // Compares end times, not starts: 1000|500 ends at 1500 and 1200|100 at 1300, so the second
    // wins. Among equal ends the first in the given order wins, and a caller can turn the range
    // round to prefer the last.
    const auto order = [](const TimedRecord& record) {
        return record.length == TimedRecord::ENDLESS ? -INFINITE : record.start + record.length;
    };
    return records.empty() ? std::nullopt : std::optional(*std::ranges::min_element(records, {}, order));
}

// Offers that have run out are still considered here, so callers must test the time themselves. An
// empty `actionId` lets the offers of all actions compete.
std::optional<TimedRecord> soonestOffer(const std::string& avatarUid, const std::string& actionId) {
    auto offers = timedRecords(RewardService::NPC_BARN_RAISING_STRING, avatarUid);
    std::erase_if(offers,
                  [&](const TimedRecord& offer) { return !actionId.empty() && offer.payload != actionId; });
    return soonest(offers);
}

} // namespace

void RewardService::reward(const Strings& texts) {
    for (const std::string& text : texts)
        reward(text);
}

void RewardService::reward(const std::string& text) {
    // The destructor lowers the depth on every way out, including the throw below. Otherwise one
    // aborted reward would leave the singleton's count raised for later ones. Forty nested calls
    // run, and the forty-first throws.
    struct Nesting {
        int& depth;
        ~Nesting() { --depth; }
    } nesting{++_depth};
    if (_depth > MAX_REWARD_DEPTH)
        throw CommandAborted(GameStatus::ERROR, "reward grants itself: " + text);

    // Two blanks in a row give an empty token, which is skipped.
    for (const std::string& token : split(text, " ")) {
        if (!token.empty())
            rewardToken(token);
    }
}

void RewardService::rewardToken(const std::string& token) {
    // Modifiers must be tried first: a prefix such as "GOTO:" holds a colon, and the token would
    // otherwise be read as a reward for a place. The colon is tested before the star for a like
    // reason, as "place2:5*GOLD" has both.
    if (const IModifyRewards* modifier = findRewardModifier(token))
        return modifier->processReward(token);
    if (contains(token, ":"))
        return rewardForPlace(token);
    if (!contains(token, "*"))
        return grant(1, token, false);

    // "MAX(5*WOOD)" has 11 characters, so 6 are cut out from index 4, leaving "5*WOOD" and then
    // the pieces 5 and WOOD.
    const bool exceedsLimit = token.starts_with("MAX(") && token.ends_with(")");
    const Strings pieces = split(exceedsLimit ? token.substr(4, token.size() - 5) : token, "*");
    grant(toNumber(pieces[0]), pieceAt(pieces, 1), exceedsLimit);
}

// "place2:5*GOLD" holds 5*GOLD for the place, and "place2:npc1:5*GOLD" holds it for npc1 there. In
// "place2:GOTO:place3" the middle is a modifier's prefix and no target, so the two last pieces are
// joined again and GOTO:place3 is held.
void RewardService::rewardForPlace(const std::string& token) {
    const Strings pieces = split(token, ":");
    const std::string placeId = pieces[0] == "start" ? "place1" : pieces[0];
    const std::string middle = pieces.size() > 2 ? pieces[1] : "";
    const bool modified = findRewardModifier(middle + ":") != nullptr;
    const bool targeted = pieces.size() > 2 && !modified;
    const std::string held = modified ? middle + ":" + pieces[2] : pieces[targeted ? 2 : 1];
    // A targeted reward waits even when its place is the current one, until `processBucketReward`
    // is called for that target.
    if (!targeted && placeId == currentPlaceId())
        return reward(held);

    PlayerService::instance().addRewardToBucket(targeted ? placeId + ":" + middle : placeId, held);
    // Tells the client what was put away. Without a middle its field stays empty, as in
    // "bucket:place2::5*GOLD".
    scalars().addMockScalar(join({"bucket", placeId, middle, held}, ":"));
}

void RewardService::grant(double amount, const std::string& uid, bool exceedsLimit) {
    // A uid with a handler leaves here with the uid alone: neither the amount nor the room check
    // nor the scalar below applies to it.
    if (const IHandleRewards* handler = findRewardHandler(uid))
        return handler->processReward(uid);
    // A NaN added to a scalar would make every later sum NaN too, so such an amount is logged and
    // dropped.
    if (!std::isfinite(amount) || uid.empty())
        return Log::error("RewardService: skipped a reward of " + toText(amount) + "*" + uid);

    // The limit only holds gains back: a payment takes exactly its amount.
    if (!exceedsLimit)
        amount = std::min(amount, inventory().roomFor(uid));

    // A conversation is also noted as pending, besides being counted as a scalar. Granting it
    // twice lists it twice, and each call of `removePendingConversation` takes out one entry.
    if (const auto* conversations = contentTable<model::BaseCodec>("Conversation");
        conversations && conversations->contains(uid)) {
        Strings pending = storedList(PENDING_CONVERSATIONS);
        pending.push_back(uid);
        clientStorage().setClientStorageString(PENDING_CONVERSATIONS, join(pending, ","));
    }
    scalars().addScalar(uid, amount);
    // Runs after the scalar is raised, so the unit to be used is already counted. Payments, and
    // gains that the limit cut to zero, use nothing.
    if (amount > 0 && model::Model::instance().consumableCodec().isItemTagged(uid, "@USE_SELF"))
        inventory().useInventoryItem(uid);
}

void RewardService::removePendingConversation(const std::string& uid) {
    Strings pending = storedList(PENDING_CONVERSATIONS);
    if (const auto entry = std::ranges::find(pending, uid); entry != pending.end()) {
        pending.erase(entry);
        clientStorage().setClientStorageString(PENDING_CONVERSATIONS, join(pending, ","));
    }
}

// The front of the queue is the running sequence. With "A,B" stored, a null row drops A, stores
// "B" and begins B. A row added behind a running one only waits, because `begin` has no effect on
// a sequence whose counter is not zero.
void RewardService::rewardInSequence(const model::Reward* row) {
    Strings queue = storedList(SEQUENCE_QUEUE);
    if (row)
        queue.push_back(row->uid);
    else if (!queue.empty())
        queue.erase(queue.begin());

    if (queue.empty())
        return clientStorage().deleteClientStorage(SEQUENCE_QUEUE);
    // Must be stored before the front is processed: its first token is paid at once, and a reward
    // that queues another sequence reads this list from storage.
    clientStorage().setClientStorageString(SEQUENCE_QUEUE, join(queue, ","));
    processSequenceReward(queue.front(), true);
}

// The counter holds the number of steps not yet acknowledged. For two steps the first call sets it
// to 2 and pays index 0. The second finds 2, lowers it to 1 and pays index 2 - (2 - 1) = 1. The
// third finds 1, pays nothing and ends the sequence, so a reward takes one call more than it has
// steps.
void RewardService::processSequenceReward(const std::string& uid, bool begin) {
    const auto* row = model::RewardModule::instance().rewardCodec().find(uid);
    const std::string counter = "SEQ:" + uid;
    const double left = scalars().getScalar(counter);
    if (!row || (begin && left != 0))
        return;

    const Strings steps = split(row->reward, " ");
    const auto count = static_cast<double>(steps.size());
    if (left == 0) {
        // Set before paying, so that a reward which reaches this sequence again finds it running
        // and does not begin it anew.
        scalars().addScalar(counter, count);
        reward(steps.front());
    } else if (left > 1) {
        scalars().addScalar(counter, -1);
        reward(pieceAt(steps, toUint(count - (left - 1))));
    } else {
        // Cleared before the queue moves on. If the same uid is next in line, a counter left over
        // would keep it from beginning.
        scalars().removeScalar(counter);
        rewardInSequence(nullptr);
    }
}

// Records due are out of the bucket before the first is paid. At time 1500 a record 1000|500 is
// paid, and one of 1000|800 is announced with 300 left. One that is already due again is announced
// as 1, so the client is given a positive wait.
void RewardService::processDelayedReward() {
    for (const TimedRecord& due : takeDue(DELAYED_REWARD_STRING, BucketsModel::LOCATION_BUCKET_STRING))
        reward(due.payload);

    // Looked up only now, since what was paid may have added to the bucket.
    if (const auto next = soonest(timedRecords(DELAYED_REWARD_STRING, BucketsModel::LOCATION_BUCKET_STRING)))
        scalars().addMockScalar("bucket:_delayed_reward_:",
                                next->isPending(now()) ? next->remaining(now()) : 1);
}

void RewardService::processBucketActions(const std::string& avatarUid, bool fromReward) {
    // The returned records are dropped on purpose: an offer that has run out is not paid.
    takeDue(NPC_BARN_RAISING_STRING, avatarUid);
    const auto offers = timedRecords(NPC_BARN_RAISING_STRING, avatarUid);
    const std::string announcement = "bucket:_npc_barn_raising_:" + avatarUid + ":";
    // The reversed view makes the offer stored last win when several end at the same time. With no
    // offer left, the bare announcement is sent only if a reward caused the call.
    if (const auto next = soonest(offers | std::views::reverse))
        scalars().addMockScalar(announcement + next->payload, next->remaining(now()));
    else if (fromReward)
        scalars().addMockScalar(announcement);
}

// With `expiredOnly`, an offer that ends at 1500 can't be removed at 1400, as 100 milliseconds
// remain.
void RewardService::removeBucketAction(const std::string& avatarUid, const std::string& actionId,
                                       bool expiredOnly) {
    const auto offer = soonestOffer(avatarUid, actionId);
    if (!offer || (expiredOnly && offer->remaining(now()) > 0))
        return fail(GameStatus::ERROR, "Can't find bucket action");
    player().buckets().removeTargetBucketReward(NPC_BARN_RAISING_STRING, avatarUid, offer->text);
}

bool RewardService::hasCurrentBucketActionExpired(const std::string& avatarUid,
                                                  const std::string& actionId) const {
    const auto offer = soonestOffer(avatarUid, actionId);
    return actionId.empty() || !offer || !offer->isPending(now());
}

void RewardService::processBucketReward(const std::string& targetUid) {
    if (!targetUid.empty()) {
        // A target that does not stand in the current place is not paid, and its bucket stays as
        // it is.
        if (avatars().getAvatarObjectByUID(targetUid) ||
            buildables().getBuildableObjectByBuildableUID(targetUid))
            payBucket(currentPlaceId(), targetUid);
        return;
    }

    // The order matters: the delayed rewards and the list of characters with offers are read after
    // the place's bucket is paid, so what that payment adds is seen in the same call.
    payBucket(currentPlaceId(), BucketsModel::LOCATION_BUCKET_STRING);
    processDelayedReward();
    for (const std::string& avatarUid : player().buckets().getLocationBucketTargets(NPC_BARN_RAISING_STRING))
        processBucketActions(avatarUid, false);
}

void RewardService::payBucket(const std::string& placeId, const std::string& target) {
    // Emptied first: what its rewards put back into it waits for the next time.
    const Strings held = player().buckets().getTargetBucket(placeId, target);
    // `held` is a list of its own, so removing the bucket doesn't touch it.
    player().buckets().removeTargetBucket(placeId, target);
    reward(held);
}

} // namespace mirel::localserver
