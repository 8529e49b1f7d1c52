/*
 * Carries out reward tokens that begin with a known prefix, such as "P(" or "AVATAR:".
 * `findRewardModifier` picks the modifier by that prefix, and its `processReward` cuts the
 * argument out of the whole token. Depending on the kind, it then grants another reward, changes
 * scalars, buckets, client storage or avatars, or only passes the token on. Mock scalars are the
 * way to tell the client, since they reach the reply and are not stored. The modifiers are shared
 * and hold nothing but their prefix.
 */
#include "core/localserver/service/reward/RewardModifiers.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/reward/TimedRecord.h"
#include "core/localserver/service/rules/AvatarService.h"
#include "core/localserver/service/rules/BehaviorService.h"
#include "core/localserver/service/rules/QuestService.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "model/Model.h"
#include "model/content/Consumable.h"
#include "model/content/Location.h"
#include "model/content/MiniMarketType.h"
#include "model/content/QuestType.h"
#include "platform/Random.h"

namespace mirel::localserver {
namespace {

class Modifier : public IModifyRewards, protected AbstractService {
public:
    // The view does not copy the text, so the prefix must outlive the modifier; the table at the
    // end passes string literals.
    explicit Modifier(std::string_view prefix) : _prefix(prefix) {}
    std::string_view getPrefix() const final { return _prefix; }

protected:
    static constexpr auto NOWHERE = std::string::npos;

    /// What stands between the prefix and a further ":".
    static std::string argumentOf(const std::string& token) { return pieceAt(split(token, ":"), 1); }

    /// What stands between the prefix and the last ")". Problems are logged under `name`.
    std::optional<std::string> bodyOf(const std::string& token, const std::string& name) const {
        // A mismatch is logged but does not stop the cut, which needs only some ")" to end at:
        // "P(A=50))" yields "A=50)".
        if (!Utilities::parenthesesMatch(token))
            Log::error(name + " processReward() Parentheses mismatch. you may be missing a ) or a ( in " +
                       token);
        if (const auto end = token.rfind(')'); end != NOWHERE)
            return token.substr(_prefix.size(), end - _prefix.size());
        Log::error(name + " processReward, missing ) in " + token);
        return std::nullopt;
    }

    /// Cuts at each "|" outside an alternative's parentheses; nothing when those are not closed.
    static Strings alternativesOf(std::string_view body, const std::string& culprit) {
        Strings alternatives;
        while (!body.empty()) {
            // "A|R(B|C)|D" gives "A", "R(B|C)" and "D": in the second round the "(" stands before
            // the next "|", so the search for the cut starts again from the ")".
            auto end = body.find('|');
            if (end != NOWHERE && body.find('(') < end) {
                if (!contains(body, ")")) {
                    Log::error(culprit + " has incorrect data, you might be missing a )");
                    return {};
                }
                end = body.find('|', body.find(')'));
            }
            // An empty alternative is left out, so "A||B" gives two.
            if (end != 0)
                alternatives.emplace_back(body.substr(0, end));
            // Without a further "|" the whole rest goes, which ends the loop; removing more than
            // the view holds would be undefined.
            body.remove_prefix(end == NOWHERE ? body.size() : end + 1);
        }
        return alternatives;
    }

private:
    std::string_view _prefix;
};

/// "P(3*WOOD=70|GEMSTONE=30)". What the player cannot hold more of gives its chance to the others.
struct PercentChanceReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        const std::string culprit = "PercentChanceReward " + token;
        Strings alternatives = alternativesOf(bodyOf(token, "PercentChance").value_or(""), culprit);
        // Added up before the full alternatives are erased, then shared equally among those left.
        // With "A=50|B=30|C=20" and A full, 50 is freed, so B has 55 and C has 45.
        double freed = 0;
        for (const std::string& alternative : alternatives)
            freed += isFull(alternative) ? toInt(after(alternative, "=")) : 0;
        std::erase_if(alternatives, isFull);

        const int roll = platform::Random::below(101);
        // The threshold falls from 100 by each chance in turn. With "3*WOOD=70|GEMSTONE=30" it is
        // 30 and then 0, so a roll of 30 or more takes the wood and a lower one the gemstone. When
        // the chances add up to less than 100, a low roll passes them all and grants nothing.
        double threshold = 100;
        for (const std::string& alternative : alternatives) {
            const Strings parts = split(alternative, "=");
            if (parts.size() != 2)
                return Log::error(culprit + " has incorrect data, you might be missing an =percent");
            threshold -= toNumber(parts[1]) + freed / static_cast<double>(alternatives.size());
            if (roll >= threshold)
                return choose(parts[0]);
        }
    }

    // For "3*WOOD=70" this looks up WOOD, the part after the count. The item is full once the
    // player holds `invMax` of it; the count to be granted plays no part, and an `invMax` of 0 or
    // less sets no limit.
    static bool isFull(const std::string& alternative) {
        const Strings parts = split(alternative, "=");
        const auto* item = model::Model::instance().consumableCodec().find(split(parts[0], "*").back());
        return parts.size() == 2 && item && item->invMax > 0 &&
               model::player().getScalar(item->uid) >= item->invMax;
    }

    static void choose(const std::string& chosen) {
        // The choice is added to a copy of the data already in the result, so that what the
        // command has answered so far is kept.
        reply(Value(commandContext().getResult().getData()).set("percentChanceReward", chosen));
        rewards().reward(chosen);
    }
};

/// "R(WOOD|2*STONE)", with equal chances.
struct RandomReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        const Strings alternatives =
            alternativesOf(bodyOf(token, "RandomReward").value_or(""), "RandomReward " + token);
        // Each position has the same chance, so a reward listed twice has two:
        // "R(WOOD|WOOD|STONE)" gives wood in two cases of three.
        rewards().reward(pieceAt(alternatives, platform::Random::below(std::ssize(alternatives))));
    }
};

/// "DELAYED_REWARD(seconds|reward)"
struct DelayedReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        const std::string body = bodyOf(token, "DelayedReward").value_or("");
        if (!contains(body, "|"))
            return;
        // The seconds in the token become milliseconds: "30|WOOD" waits 30000.
        const double delay = toNumber(before(body, "|")) * 1000;
        // The reward is not granted here. It goes into a bucket with its start and delay, and the
        // client hears only the delay.
        PlayerService::instance().addRewardToBucket(RewardService::DELAYED_REWARD_STRING,
                                                    TimedRecord::format(now(), delay, after(body, "|")));
        scalars().addMockScalar("bucket:_delayed_reward_:", delay);
    }
};

/// For what only the client can carry out: it hears the token as it is.
struct EchoReward : Modifier {
    using Modifier::Modifier;
    void processReward(const std::string& token) const override { scalars().addMockScalar(token); }
};

/// The same for "PANTO:uid(...)" and "EMIT:uid(...)", whose target must stand in the place.
struct TargetedReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        // `argumentOf` stops at a second ":", which does no harm here: "EMIT:uid(a:b)" is first
        // cut to "uid(a" and then to "uid".
        const std::string target = before(argumentOf(token), "(");
        const auto kind = BehaviorService::kindOf(target);
        if (!kind)
            return fail(GameStatus::INVALID_BEHAVIOR_COMMAND);
        // The kind decides which error is reported: what is not an avatar counts as a buildable.
        if (!BehaviorService::findPlaced(target))
            return fail(kind == ObjectKind::AVATAR ? GameStatus::AVATAR_NOT_FOUND
                                                   : GameStatus::BUILDABLE_NOT_FOUND);
        scalars().addMockScalar(token);
    }
};

/// "FINISH_QUEST:quest" ends a quest without paying it.
struct FinishQuestReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        const auto* quest = QuestService::getQuest(argumentOf(token));
        if (!quest)
            return;
        // A set stays out of the reply's delta, so the token sent at the end is what tells the
        // client. The scalars of the steps go as well, so that no progress remains on a finished
        // quest.
        scalars().setScalar(quest->uid, GameConstants::QUEST_STATE_COLLECTED);
        for (const auto* step : quest->steps)
            scalars().removeScalar(step->uid);
        scalars().addMockScalar(token);
    }
};

/// "PERSISTED_GOTO:place" is a journey that a restart does not cut short.
struct PersistedGoToReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        const std::string placeId = after(token, ":");
        // Checked before anything is stored, so that an id unknown to the content never gets into
        // the save through this token.
        if (!model::Model::instance().locationCodec().contains(placeId))
            return;
        clientStorage().setClientStorageString(GameConstants::PERSISTED_GOTO, placeId);
        // The client gets the same text as for a plain "GOTO:" token; only the stored entry sets
        // the two apart.
        scalars().addMockScalar("GOTO:" + placeId);
    }
};

/// "AVATAR:1*uid|x|y" brings a character, where count and position may be left out; "AVATAR:-1*uid" removes
/// it.
struct AvatarReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        // "1*uid|4|7" splits into "1" and "uid|4|7", and the latter into the uid and its position.
        // Without a count there is one piece, which then holds the fields itself.
        const Strings counted = split(argumentOf(token), "*");
        const Strings fields = split(counted[counted.size() > 1 ? 1 : 0], "|");
        if (contains(counted[0], "-1"))
            return dismiss(fields[0]);

        // The position counts only when both coordinates are given: "uid|4" has two fields, so x
        // and y are both -1.
        const auto coordinate = [&](int index) { return fields.size() == 3 ? toInt(fields[index]) : -1; };
        PlayerAvatarModel* avatar = avatars().createAvatar(fields[0]);
        avatars().placeAvatar(avatar, coordinate(1), coordinate(2));
        // Announced after placing, so that the JSON is taken from the avatar as it stands by then.
        if (avatar)
            BehaviorService::announceNew(avatar->toJSON());
    }

    static void dismiss(const std::string& avatarUid) {
        // A character who is not there is passed over without an error. The announcement comes
        // before the removal, while the model can still give its uid.
        if (const auto* avatar = avatars().getAvatarObjectByUID(avatarUid)) {
            BehaviorService::announceGone(avatar->uid());
            avatars().remove(avatar->uid());
        }
    }
};

/// "SCALE_AVATAR:uid(scale)"
struct AvatarScaleReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        const std::string argument = argumentOf(token);
        // For "uid(1.5)" the text to parse is "1.5)", with the parenthesis still on it. A result
        // that is not finite ends the work before the avatar is scaled or the client told.
        const double scale = parseFloat(after(argument, "("));
        if (!std::isfinite(scale))
            return;
        avatars().scaleAvatar(before(argument, "("), scale);
        scalars().addMockScalar(token);
    }
};

/// "NPC_BARN_RAISING:uid(miniMarket)" opens a character's timed offer; without the mini-market it ends one.
struct NPCBarnRaisingReward : Modifier {
    using Modifier::Modifier;

    void processReward(const std::string& token) const override {
        const Strings parts = split(argumentOf(token), "(");
        const std::string& avatarUid = parts[0];
        const std::string& rest = pieceAt(parts, 1);
        // "uid" and "uid()" both leave this empty, which selects the branch that ends the offer.
        const std::string marketUid = contains(rest, ")") ? rest.substr(0, rest.rfind(')')) : "";
        if (BehaviorService::kindOf(avatarUid) != ObjectKind::AVATAR)
            return fail(GameStatus::INVALID_BEHAVIOR_COMMAND);
        if (marketUid.empty()) {
            rewards().removeBucketAction(avatarUid, "", false);
            return rewards().processBucketActions(avatarUid, true);
        }

        const auto* market = findRow<game::MiniMarketType>("MiniMarket", marketUid);
        if (!market)
            return fail(GameStatus::INVALID_BEHAVIOR_COMMAND);
        // A positive duration is turned from seconds into milliseconds, 60 into 60000; zero or
        // less makes the offer endless.
        const double duration = market->duration > 0 ? market->duration * 1000.0 : TimedRecord::ENDLESS;
        // The character's uid is part of the bucket's name, which keeps the offers of different
        // characters apart.
        const std::string bucket = join({RewardService::NPC_BARN_RAISING_STRING, avatarUid}, ":");
        PlayerService::instance().addRewardToBucket(bucket, TimedRecord::format(now(), duration, marketUid));
        scalars().addMockScalar(join({"bucket", bucket, marketUid}, ":"), duration);
    }
};

template <class Kind>
std::shared_ptr<const IModifyRewards> modifier(std::string_view prefix) {
    return std::make_shared<Kind>(prefix);
}

} // namespace

// The modifiers are made at the first call and live until the program ends, so the plain pointer
// stays valid and the caller must not delete it. Null means that no prefix fits the token.
const IModifyRewards* findRewardModifier(std::string_view token) {
    // No prefix begins another.
    static const std::shared_ptr<const IModifyRewards> MODIFIERS[] = {
        modifier<PercentChanceReward>("P("),
        modifier<RandomReward>("R("),
        modifier<DelayedReward>("DELAYED_REWARD("),
        modifier<EchoReward>("GOTO:"),
        modifier<FinishQuestReward>("FINISH_QUEST:"),
        modifier<PersistedGoToReward>("PERSISTED_GOTO:"),
        modifier<EchoReward>("ANIM:"),
        modifier<AvatarReward>("AVATAR:"),
        modifier<AvatarScaleReward>("SCALE_AVATAR:"),
        modifier<TargetedReward>("PANTO:"),
        modifier<TargetedReward>("EMIT:"),
        modifier<NPCBarnRaisingReward>("NPC_BARN_RAISING:"),
        modifier<EchoReward>("NPC_REWARD:"),
        modifier<EchoReward>("UI("),
        modifier<EchoReward>("ZOOM:"),
    };
    for (const auto& candidate : MODIFIERS) {
        if (token.starts_with(candidate->getPrefix()))
            return candidate.get();
    }
    return nullptr;
}

} // namespace mirel::localserver
