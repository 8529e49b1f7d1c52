#pragma once

#include "model/reward/IRewardHandler.h"
#include "model/reward/RewardContext.h"

#include <unordered_map>

namespace mirel::model {

/// Applies the delta of a successful reply on the client, key by key in the order in which it was written.
///
/// A key is "scalars." followed by a content row's uid, a prefixed effect or a bucket entry. The server has
/// already committed the delta, so a key that cannot be applied is logged and the others go on.
class RewardHandler : public vexlin::IRewardHandler {
public:
    RewardHandler();

    void registerRewardProcessor(const BaseCodec& codec, std::shared_ptr<IProcessReward> processor);
    void registerRewardModifier(std::shared_ptr<IModifyReward> modifier);

    void handleReward(shell::ICommandCall& call, const Value& reward) override;

private:
    class Delta;

    std::unordered_map<const BaseCodec*, std::shared_ptr<IProcessReward>> _processors;
    OrderedMap<std::shared_ptr<IModifyReward>> _modifiers;
};

} // namespace mirel::model
