#include "core/localserver/service/RewardService.h"

#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlayerService.h"

namespace mirel::localserver {

void RewardService::reward(const std::string& text) {
    // TODO: modifiers, handlers, buckets, the inventory cap and items that use themselves.
    const Strings grant = split(countedCost(text), "*");
    scalars().addScalar(grant[1], toNumber(grant[0]));
}

void RewardService::reward(const Strings& texts) {
    for (const std::string& text : texts)
        reward(text);
}

} // namespace mirel::localserver
