/*
 * Sends purchases to the rules and leads a player who is short of something to where more can be
 * had. A purchase is checked against the inventory first, then logged and sent, and its outcome
 * reaches listeners as an event of the one GeneralPurchaseCommand. BuyMoreCommand picks between
 * the market and the not-enough window, and leadsAnywhere() repeats its choices without opening
 * anything, so the two must change together.
 */
#include "shell/PurchaseCommands.h"

#include "core/CommandCallManager.h"
#include "core/localserver/config/GameStatus.h"
#include "foundation/Log.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "hud/HUD.h"
#include "hud/popups/NotEnoughWindow.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/player/InventoryChecker.h"
#include "model/player/MonetizationModel.h"
#include "model/player/PlaceModel.h"
#include "services/QVETrackingFactory.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/UIRegistry.h"

namespace mirel::shell {

using hud::HUD;
using model::Model;
using model::MonetizationModel;

namespace {

/// Answers whether there was one.
bool showShortfall(const Strings& cost) {
    const auto missing = model::InventoryChecker::instance().checkHasInventoryList(cost);
    if (missing)
        HUD::instance().notEnough(*missing);
    return missing.has_value();
}

void logPurchase(const model::BaseItem& item, const Strings& cost) {
    const std::string type =
        item.hasTag("@BUILDING") ? "buyBldg" : Model::instance().placeModel().currentPlace() + "_buyItem";
    services::QVETrackingFactory::getTracker().logInAppCurrencyAction("market", type, item.uid, cost, true);
}

// Null both for an unknown uid and for an item that is not of the market's kind.
const game::MarketItemType* findMarketItem(const std::string& uid) {
    return dynamic_cast<const game::MarketItemType*>(Model::instance().playerScalarCodec().find(uid));
}

} // namespace

// The answer tells only that the player was not found short; the outcome of the purchase comes as
// PURCHASE_SUCCESS or PURCHASE_FAIL.
bool GeneralPurchaseCommand::execute(const std::string& uid, const Strings& cost, std::string_view label) {
    if (!label.empty())
        Log::debug(std::string(label));
    if (showShortfall(cost))
        return false;
    const auto* item = Model::instance().playerScalarCodec().find(uid);
    if (!item)
        return true;

    // Logged before the call goes out, so a purchase that the rules then refuse is in the log as
    // well.
    logPurchase(*item, cost);
    // This method is static, so the callbacks need the single instance, both as their owner and to
    // dispatch the events.
    auto* self = &instance();
    playerCommand("player.purchase")
        ->addAuthKey()
        .param("scalar", uid)
        .onSuccess(self, [self] { self->dispatchEvent(PURCHASE_SUCCESS); })
        .onFailure(self, [self, uid](const Reply& reply) { return self->onFailed(uid, reply); })
        .call();
    return true;
}

// For purchases made by other ways than execute(), which logs its own: calling both would count
// one twice. The cost is the item's listed one.
void GeneralPurchaseCommand::purchaseLog(const game::MarketItemType& item) {
    logPurchase(item, item.cost);
}

// Answers true for the failures that are expected and false for the rest; listeners hear of both.
bool GeneralPurchaseCommand::onFailed(const std::string& uid, const Reply& reply) {
    if (!reply.webFailure)
        iso::PlayModeManager::instance().setPlayMode();
    dispatchEvent(PURCHASE_FAIL);

    // Two failures are to be expected: a full inventory, and a purchase that an earlier one made
    // unaffordable.
    if (reply.status == localserver::GameStatus::PURCHASE_LIMIT_REACHED.getCode())
        return true;
    // Measured anew against the item's listed cost, as the inventory may have changed since
    // execute() checked it.
    const auto* item = findMarketItem(uid);
    return item && showShortfall(item->cost);
}

void BuyMoreCommand::execute() const {
    const auto& monetization = Model::instance().monitization();
    if (monetization.mode() != MonetizationModel::SHALLOW)
        return;
    // Currencies are settled first, so a "notEnough" entry on a currency's row counts only where
    // currencyOffer() reads it.
    if (monetization.isCurrency(_uid))
        return HUD::instance().openModalWindow("MARKET", currencyOffer());

    const auto* item = findMarketItem(_uid);
    if (item && !item->notEnough.empty())
        HUD::instance().openModalWindow("MARKET", item->notEnough.front());
    else
        HUD::instance().notEnough(_uid);
}

bool BuyMoreCommand::leadsAnywhere() const {
    const auto& monetization = Model::instance().monitization();
    if (monetization.mode() != MonetizationModel::SHALLOW)
        return false;
    const auto* item = findMarketItem(_uid);
    const bool toMarket = monetization.isCurrency(_uid) || (item && !item->notEnough.empty());
    if (!toMarket)
        return hud::NotEnoughWindow::offersPurchase(_uid);
    // The market is a way out only if the game has registered such a window.
    return ui::UIRegistry::instance().hooks().getWindowed("MARKET") != nullptr;
}

std::string BuyMoreCommand::currencyOffer() const {
    // Without a store (the desktop) the market shows neither packs nor the offer wall, but sells the currency
    // itself where its row lists such offers, as the treasury sells gems for gold.
    if (!nativebridge::NativeBridge::instance().hasStore()) {
        const auto* currency = Model::instance().playerScalarCodec().find(_uid);
        if (currency && !currency->notEnough.empty())
            return currency->notEnough.front();
    }
    auto& store = game::InAppPurchaseModule::instance();
    const std::string type = game::InAppPurchaseModule::getCurrencyType(_uid);

    // An offer tagged "@EARN" goes before the ordinary products, and "@PREMIUM" is the answer when
    // neither has one for this currency.
    const auto earnable = store.getInAppPurchaseByTagAndCurrencyType("@EARN", type);
    if (!earnable.empty())
        return earnable.front()->uid;
    for (const auto* product : store.getValidInAppPurchaseTypeList()) {
        if (product->currencyType == type)
            return product->uid;
    }
    return "@PREMIUM";
}

} // namespace mirel::shell
