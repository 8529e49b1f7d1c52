#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// Pays a choice of rewards: one item for free, or all of them for the selection's cost.
class RewardSelectionService : public AbstractService, public Singleton<RewardSelectionService> {
public:
    void rewardItem(const std::string& itemUid);
    void rewardAllItems(const std::string& selectionUid);
};

/// Pays what a friend has sent.
class GiftingService : public AbstractService, public Singleton<GiftingService> {
public:
    /// The latest requests whose gifts were paid are kept with the player, by id: a claim of one of them,
    /// sent again after a kill, succeeds and pays nothing.
    static constexpr std::size_t CLAIMS_KEPT = 200;

    /// `requestId` is the network's id of the request that brought the gift; without one, the gift is paid
    /// each time.
    void rewardGift(const std::string& giftUid, const std::string& requestId = {});
};

} // namespace mirel::localserver
