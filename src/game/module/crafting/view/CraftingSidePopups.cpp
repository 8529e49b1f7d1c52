/*
 * Drives two popups of the crafting window: one sells a chosen number of an ingredient, the other
 * describes an ingredient and can lead to the market. Both let BasePopupInfo::_init() run before
 * their own set-up, and both close through CraftingModule. In the sale, taps on plus and minus go
 * through choose(), which redraws the amounts and re-arms the buttons, until sell() passes the
 * chosen number to CraftingService.
 */
#include "game/module/crafting/view/CraftingSidePopups.h"

#include "game/module/crafting/CraftingModule.h"
#include "game/module/crafting/CraftingService.h"
#include "game/module/market/BasicMarketModule.h"
#include "hud/HUD.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"

namespace mirel::game {

// The recipe needs at least one ingredient, as at(0) throws on an empty list. CraftingView::sell()
// tests for that before it asks for this window.
CraftingSellItemPopup::CraftingSellItemPopup(const CraftingRecipeType& recipe, std::string_view sellAmount)
    : BasePopupInfo(shop::Amount(recipe.ingredients.at(0)).uid), _recipeUid(recipe.uid),
      _unitValue(sellAmount) {}

void CraftingSellItemPopup::_init() {
    BasePopupInfo::_init();
    // The floor of 0 keeps the range in choose() valid, because std::clamp needs a lower bound
    // that is not above the upper one.
    _most = std::max(toInt(model::player().getScalar(_uid)), 0);
    shop::showPrice(_skin->findClip("sellAmount_mc"), {_unitValue.toString()});
    choose(0);
}

void CraftingSellItemPopup::_handleClose() {
    CraftingModule::instance().closeSellItemWindow();
}

void CraftingSellItemPopup::choose(int amount) {
    // With 5 owned and a unit price of 15, choosing 3 shows x2 left and proceeds of 45, with both
    // quantity buttons armed. At 0 minus and sell have no callback, at 5 plus has none.
    _chosen = std::clamp(amount, 0, _most);
    const auto arm = [this](const char* button, bool enabled, auto action) {
        shop::armButton(_skin->findClip(button), this, enabled ? Callback<>(this, action) : nullptr);
    };
    arm("quantity_mc.minus_btn", _chosen > 0, [this] { choose(_chosen - 1); });
    arm("quantity_mc.plus_btn", _chosen < _most, [this] { choose(_chosen + 1); });
    arm("sell_btn", _chosen > 0, &CraftingSellItemPopup::sell);

    _skin->setChildHtml("quantity_mc.amount_txt", toText(_chosen));
    _skin->setChildHtml("amount_txt", "x" + toText(_most - _chosen));
    const shop::Amount proceeds(toInt(1.0 * _unitValue.count * _chosen), _unitValue.uid);
    shop::showPrice(_skin->findClip("getAmount_mc"), {proceeds.toString()});
}

void CraftingSellItemPopup::sell() {
    // _most dates from the opening of the popup, so the holding is tested again at the tap.
    if (!shop::affords({shop::Amount(_chosen, _uid).toString()}))
        return;
    // The tap goes before the request is sent, so that a second one cannot sell twice.
    shop::setTap(_skin->find("sell_btn"), this);
    CraftingService::instance().sellCraftingItem(_chosen, _recipeUid);
    _handleClose();
}

CraftingPopupInfo::CraftingPopupInfo(const std::string& itemUid, int requiredAmount, std::string recipeUid,
                                     std::string stationId)
    : BasePopupInfo(itemUid), craftingUid(std::move(recipeUid)), buildingId(std::move(stationId)),
      _required(requiredAmount, itemUid) {}

void CraftingPopupInfo::_init() {
    BasePopupInfo::_init();
    showProgress();
    model::player().addEventListener(Event::CHANGE, this, &CraftingPopupInfo::showProgress);
    shop::offerButton(_skin->findClip("goto_btn"), this,
                      _psItem->hasTag("@MARKET") ? Callback<>(this, &CraftingPopupInfo::gotoMarket)
                                                 : nullptr);
}

void CraftingPopupInfo::_handleClose() {
    CraftingModule::instance().closeCraftingItemMoreInfo();
}

void CraftingPopupInfo::_onPurchase() {
    BasePopupInfo::_onPurchase();
    // The log entry needs the station's uid, so a purchase whose station is gone goes unlogged.
    if (const auto* station = iso::BuildableObject::find(buildingId)) {
        services::QVETrackingFactory::getTracker().logGameAction(
            "crafting_" + station->buildableUID(), craftingUid + "_crafting_buyOne", "item" + _uid);
    }
}

void CraftingPopupInfo::showProgress() {
    _skin->setChildHtml("requirements_txt", _required.progress());
}

/// The market waits in the queue until the crafting window has closed.
void CraftingPopupInfo::gotoMarket() {
    shop::setTap(_skin->find("goto_btn"), this);
    hud::HUD::instance().openModalWindow(BasicMarketModule::MARKET, _uid);
    _handleClose();
    hud::HUD::instance().closeWindow();
}

} // namespace mirel::game
