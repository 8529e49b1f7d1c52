#pragma once

#include "game/module/market/Shop.h"
#include "hud/popups/BasePopupInfo.h"
#include "model/content/CraftingType.h"

namespace mirel::game {

/// Lets the player choose how many of a sale recipe's ingredient to sell.
class CraftingSellItemPopup : public hud::BasePopupInfo {
public:
    /// `sellAmount` is the price of one unit.
    CraftingSellItemPopup(const CraftingRecipeType& recipe, std::string_view sellAmount);

private:
    std::string skinMC() const override { return "ItemConvertSellPopup_mc"; }
    void _init() override;
    void _handleClose() override;
    void choose(int amount);
    void sell();

    std::string _recipeUid;
    shop::Amount _unitValue;
    int _most = 0;
    int _chosen = 0;
};

/// Describes an ingredient, and sells it or leads to the market.
class CraftingPopupInfo : public hud::BasePopupInfo {
public:
    CraftingPopupInfo(const std::string& itemUid, int requiredAmount, std::string recipeUid,
                      std::string stationId);

    std::string craftingUid;
    std::string buildingId;

private:
    std::string skinMC() const override { return "CraftingPopupInfo_mc"; }
    void _init() override;
    void _handleClose() override;
    void _onPurchase() override;
    void showProgress();
    void gotoMarket();

    shop::Amount _required;
};

} // namespace mirel::game
