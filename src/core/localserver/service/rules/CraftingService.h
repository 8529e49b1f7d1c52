#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::game {
class CraftingRecipeType;
class MiniMarketItemType;
} // namespace mirel::game

namespace mirel::localserver {

/// Turns ingredients into a recipe's reward: as the timed action of a station, or at once.
class CraftingService : public AbstractService, public Singleton<CraftingService> {
public:
    /// These succeed without a change for a station that the place does not hold.
    void craft(ObjectId stationId, const std::string& recipeUid) {
        craftAt(stationId, recipeUid, Payment::OWN);
    }
    void purchaseCrafting(ObjectId stationId, const std::string& recipeUid) {
        craftAt(stationId, recipeUid, Payment::USE_UP_AND_BUY);
    }

    void craftWithoutBuildable(const std::string& recipeUid) { craftAtOnce(recipeUid, Payment::OWN); }
    void purchaseWithoutBuildable(const std::string& recipeUid) {
        craftAtOnce(recipeUid, Payment::KEEP_AND_BUY);
    }

    /// Sells the recipe's first ingredient, each unit for the recipe's reward. More than is held sells
    /// nothing.
    void sellCraftingItem(double quantity, const std::string& recipeUid);

private:
    /// When what is missing is bought, the units that the player does hold of it are used up or kept.
    enum class Payment { OWN, USE_UP_AND_BUY, KEEP_AND_BUY };

    void craftAt(ObjectId stationId, const std::string& recipeUid, Payment payment);
    void craftAtOnce(const std::string& recipeUid, Payment payment);

    /// The recipe once it is paid for; otherwise null, and the reason is recorded.
    const game::CraftingRecipeType* payFor(const std::string& recipeUid, Payment payment);
    Strings priceWithPurchase(const Strings& ingredients, Payment payment) const;
};

/// Orders: goods delivered to a building, which then works on them, or to a character while its offer lasts.
class MiniMarketService : public AbstractService, public Singleton<MiniMarketService> {
public:
    void startItem(ObjectId objectId, const std::string& objectUid, const std::string& itemUid);
    void finishItem(ObjectId objectId, const std::string& objectUid, const std::string& itemUid,
                    const std::string& miniMarketUid);

    /// Buys the goods that are missing, in whole packs.
    void purchaseRequiredItems(const std::string& itemUid);
};

} // namespace mirel::localserver
