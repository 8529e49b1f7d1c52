#pragma once

#include "base/Instances.h"
#include "model/content/Codec.h"
#include "model/player/PlayerSequenceReward.h"

namespace mirel::model {

/// A named bundle of rewards: a row of the table "Reward".
class Reward : public BaseItem {
public:
    const ColumnTable& columns() const override;

    /// Reward strings separated by blanks. In a row tagged "@SEQUENTIAL" each is one step.
    std::string reward;
};

class RewardCodec : public Codec<Reward> {
public:
    Reward& getItemType(std::string_view uid) { return getItem(uid); }
};

/// Owns the table "Reward" and the player's running sequenced reward. The shell sets it up with the game's modules,
/// in their order.
class RewardModule : public Singleton<RewardModule> {
public:
    /// How an emitter tag names playerSequenceReward().advance() as its completion callback.
    static constexpr const char* ADVANCE_CALLBACK = "RewardModule..instance.playerSequenceReward.advance";

    /// Registers the table "Reward": once, before any content is read.
    void setup();

    RewardCodec& rewardCodec() { return _rewardCodec; }
    PlayerSequenceReward& playerSequenceReward() { return _playerSequenceReward; }

private:
    friend class mirel::Factory;
    RewardModule() = default;

    RewardCodec _rewardCodec;
    PlayerSequenceReward _playerSequenceReward;
};

} // namespace mirel::model
