/*
 * Finds the code that grants a uid by the content table that the uid belongs to.
 * `findRewardHandler` compares the uid's codec with those of the listed tables and answers a
 * shared handler, which keeps no state of its own. The handler then passes the uid to the quest,
 * behavior or reward service, or records it as a scalar, either stored or for the client alone.
 */
#include "core/localserver/service/reward/RewardHandlers.h"

#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/BehaviorService.h"
#include "core/localserver/service/rules/QuestService.h"
#include "model/Model.h"
#include "model/reward/RewardModule.h"

namespace mirel::localserver {
namespace {

struct Handler : IHandleRewards, protected AbstractService {};

struct QuestHandler : Handler {
    void processReward(const std::string& uid) const override { QuestService::instance().start(uid); }
};

/// Sounds, scenes and particles are the client's to show.
struct EchoHandler : Handler {
    void processReward(const std::string& uid) const override { scalars().addMockScalar(uid); }
};

/// The count is stored, so a cutscene that a restart cut short plays again.
struct CutsceneHandler : Handler {
    void processReward(const std::string& uid) const override { scalars().addScalar(uid, 1); }
};

struct RewardTableHandler : Handler {
    void processReward(const std::string& uid) const override {
        // The uid names a row whose own reward is granted in its place; a uid without a row fails
        // with an error.
        const auto* row = model::RewardModule::instance().rewardCodec().find(uid);
        if (!row)
            fail(GameStatus::META_NOT_FOUND);
        else if (row->hasTag("@SEQUENTIAL"))
            rewards().rewardInSequence(row);
        else
            rewards().reward(row->reward);
    }
};

struct BehaviorHandler : Handler {
    void processReward(const std::string& uid) const override { BehaviorService::instance().announce(uid); }
};

struct RepeatableRewardHandler : Handler {
    void processReward(const std::string& uid) const override {
        RepeatableQuestService::instance().startRepeatableQuest(uid, {});
    }
};

// One object for each kind, made at its first use and kept until the program ends, so the pointer
// stays valid for callers. Tables with the same kind, such as "SoundFile" and "Scene", share it.
template <class Kind>
const IHandleRewards* handler() {
    static const Kind only{};
    return &only;
}

} // namespace

const IHandleRewards* findRewardHandler(const std::string& uid) {
    static constexpr std::pair<std::string_view, const IHandleRewards* (*)()> HANDLERS[] = {
        {"Quest", handler<QuestHandler>},
        {"SoundFile", handler<EchoHandler>},
        {"MovieClip", handler<CutsceneHandler>},
        {"Scene", handler<EchoHandler>},
        {"Reward", handler<RewardTableHandler>},
        {"Behavior", handler<BehaviorHandler>},
        {"RepeatableQuests", handler<RepeatableRewardHandler>},
        {"Particles", handler<EchoHandler>},
        {"ParticlesList", handler<EchoHandler>},
    };
    auto& content = model::Model::instance();
    const model::BaseCodec* codec = content.getItemCodec(uid);
    for (const auto& [table, find] : HANDLERS) {
        // Codecs are compared by address. Without the first check, a uid without a codec would
        // match a table without one, as both would be null.
        if (codec && codec == content.getCastingRule(table))
            return find();
    }
    return nullptr;
}

} // namespace mirel::localserver
