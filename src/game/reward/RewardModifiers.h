#pragma once

namespace mirel::model {

class RewardHandler;

/// Gives the handler the entries for the keys that announce an effect, each for its prefix.
void registerRewardModifiers(RewardHandler& handler);

} // namespace mirel::model
