#pragma once

namespace mirel::model {

class RewardHandler;

/// Gives the handler the entries for the keys that name a content row, each for its tables.
void registerRewardProcessors(RewardHandler& handler);

} // namespace mirel::model
