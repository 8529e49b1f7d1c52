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
    void rewardGift(const std::string& giftUid);
};

} // namespace mirel::localserver
