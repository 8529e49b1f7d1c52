/*
 * Draws one market card and carries out its taps. setData binds a row, works out its gate and
 * paints; the gate decides the frame, whether a lock or an offer is drawn, and which button gets
 * the action. When the player's holdings change, the card is painted anew only if its gate
 * differs. A tap starts a placement, a store purchase, an ordinary purchase or an unlock, or opens
 * the offer wall. Cards are pooled, so painting also has to clear what the row before left behind.
 */
#include "game/module/market/MarketItem.h"

#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "game/module/market/BasicMarket.h"
#include "game/module/sales/SaleOffers.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Display.h"
#include "shell/CommandMediator.h"
#include "shell/PurchaseCommands.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/UseArtPopulateList.h"
#include "system/ui/views/ScalarViews.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using shell::GeneralPurchaseCommand;

namespace {

// Searched in this order by details(), so a row with two of these tags gets the text of the
// earlier one.
constexpr std::pair<const char*, const char*> DETAILS_BY_TAG[] = {
    {"@CROP", "Market_CropDetails"},
    {"@BUSH", "Market_BushDetails"},
    {"@CREATURE", "Market_CreatureDetails"},
};

/// In seconds; -1 for what is never collected.
int collectionTimeOf(const MarketItemType& row) {
    const auto* buildable = dynamic_cast<const Buildable*>(&row);
    return buildable ? buildable->getCollectionTime() : -1;
}

} // namespace

void MarketItem::onCreated() {
    _setItemSprite(hud::requireSkin("MarketItem_mc"));
    _sprite->gotoAndStop(1);
    model::player().addEventListener(Event::CHANGE, this, &MarketItem::onPlayerChanged);
    // The dispatcher is shared by all purchases, so a card also hears of failures that are not its
    // own. The exchange clears the flag and lets only a card that was unlocking get its taps back.
    GeneralPurchaseCommand::eventDispatcher().addEventListener(GeneralPurchaseCommand::PURCHASE_FAIL, this,
                                                               [this] {
                                                                   if (std::exchange(_isUnlocking, false))
                                                                       attachActions();
                                                               });
}

void MarketItem::setData(const MarketItemType& row) {
    _data = &row;
    _gate = MarketGate::of(row);
    _sprite->setName(row.uid);
    paint();
    // A card that spends gems at a tap may show under the finger that opened its page.
    if (ui::HeldTaps::asksForGems(row.cost) || (offersUnlock() && ui::HeldTaps::asksForGems(row.requirementUnlockCost)))
        _held.hold(*_sprite);
}

// The listeners from onCreated stay on a pooled card; the null _data is what makes onPlayerChanged
// ignore events until the next setData.
void MarketItem::reset() {
    detachActions();
    _data = nullptr;
    _isUnlocking = false;
}

void MarketItem::decideIfIShouldHighlightStuff() {
    auto* tutorial = shop::tutorial();
    if (!tutorial || !_data || tutorial->pointToMarketItemUID() != _data->uid)
        return;
    // The arrow over the buy button leaves the card's picture readable too.
    tutorial->stealUIAtPart(*_sprite, "purchase_btn", {double(toInt(_sprite->width() / 2)), -5});
}

void MarketItem::onPlayerChanged() {
    if (!_data)
        return;
    // The comparison covers the lock text and isFull as well as the result. An unlock that
    // succeeds arrives here too: the scalar it raises opens the gate, and the repaint brings the
    // purchase button.
    if (MarketGate gate = MarketGate::of(*_data); gate != _gate) {
        _gate = std::move(gate);
        paint();
    } else {
        paintSaleNote();
    }
}

void MarketItem::paint() {
    _isUnlocking = false;
    // Taps come off before the frame changes, because buttons are looked up by name and those of
    // the old frame may not be found in the new one.
    detachActions();
    _sprite->gotoAndStop(_gate.frameLabel());
    // Made transparent, not removed from view, since attachActions puts the card's main action on
    // it.
    if (auto* hitArea = _sprite->find("hitArea_mc"))
        hitArea->setAlpha(0);

    shop::showName(_sprite->findText("text_title.label_txt"), title());
    hud::UIHelper::setFittedText(_sprite->findText("market_info.details_txt"), _data->desc->toString());
    _sprite->setChildVisible("market_info", false);
    shop::setTap(_sprite->find("btn_info"), this,
                 {this, [this] { shop::toggleVisible(_sprite->find("market_info")); }});
    paintRewards();
    if (_gate.isLocked())
        paintLock();
    else
        paintOffer();
    paintSaleNote();
    paintSaleMarks();

    Utilities::setDynamicText(*_sprite, true);
    hud::UIHelper::refactorCarouselItemElements(_sprite.get());
    _picture.show(_sprite->findClip("image"), _data->getIconURN());
    // Comes last, when the buttons of the new frame are in place and the lock or offer has been
    // drawn.
    attachActions();
}

void MarketItem::paintLock() {
    _sprite->setChildHtml("unlockReqs_txt", "<b>" + _gate.lockText + "</b>");
    _sprite->setChildVisible("unlock_btn", offersUnlock());
    // Both holders are set even when no unlock is offered, with an empty price, so that a reused
    // card does not keep the cost of its previous row.
    for (const char* holder : {"unlock_btn.cost", "cost"})
        shop::showPrice(_sprite->findClip(holder), offersUnlock() ? _data->requirementUnlockCost : Strings());
}

void MarketItem::paintOffer() {
    _sprite->setChildHtml("details_txt", details());
    const int seconds = collectionTimeOf(*_data);
    // Hides the time for 0 as well as for the -1 of what is never collected.
    _sprite->setChildVisible("harvestTime_mc", seconds > 0);
    if (seconds > 0)
        hud::UIHelper::setFittedText(_sprite->findText("harvestTime_mc.harvestTime_txt"),
                                     Utilities::convertTimeSec(seconds, true));

    auto* price = _sprite->findClip("purchase_btn.cost");
    const auto* product = dynamic_cast<const InAppPurchaseType*>(_data);
    // A store product with a premium price has its amount cleared and its button filled from the
    // store's price. Other rows show their own cost in the button, or in the card's "cost" clip
    // when the button has no price and there is no earn button.
    if (price && product && product->premiumPrice > 0) {
        price->setVisible(true);
        price->setChildHtml("amount_txt", "");
        create<ui::AutoPopulatePremiumCost>(*product, *_sprite->findClip("purchase_btn"));
    } else if (price) {
        price->setChildVisible("icon_mc", true);
        shop::showPrice(price, _data->cost);
    } else if (!_sprite->find("earn_btn")) {
        shop::showPrice(_sprite->findClip("cost"), _data->cost);
    }
}

void MarketItem::paintRewards() {
    const auto* buildable = dynamic_cast<const Buildable*>(_data);
    Strings rewards = buildable ? buildable->getRewards() : Strings();
    // Dropping empty entries first closes the gaps: of "", X and Y, X takes slot 1, Y slot 2, and
    // slot 3 gets an empty price. Rewards past the third are not shown.
    std::erase(rewards, "");
    _sprite->setChildVisible("rewards", buildable != nullptr);
    for (std::size_t slot = 0; slot < 3; ++slot) {
        shop::showPrice(_sprite->findClip(fmt::format("rewards.reward{}", slot + 1)),
                        slot < rewards.size() ? Strings{rewards[slot]} : Strings(), false);
    }
}

void MarketItem::paintSaleNote() {
    // The number left is worked out from the item count and both dates, so the note needs all
    // three.
    const bool isLimited = _gate.result == MarketGate::FEATURED && _data->itemNumber > 0 &&
                           !_data->revealDate.empty() && !_data->expirationDate.empty();
    _sprite->setChildVisible("note_txt", isLimited);
    _sprite->setChildVisible("note_txt_bg", isLimited);
    if (isLimited) {
        const double left =
            Utilities::saleItemsRemaining(_data->itemNumber, _data->revealDate, _data->expirationDate);
        _sprite->setChildHtml("note_txt", hud::stringOf("Market_SaleItemsLeft").format({{"amount", left}}));
    }
}

/// A sale's offer says so on its card, with the usual price struck out beside its own.
void MarketItem::paintSaleMarks() {
    // Null for a row that is no offer, for a locked card, and when no usual row is found. Both
    // marks are then hidden, which also clears them from a reused card.
    const MarketItemType* usual =
        sales::isOffer(*_data) && !_gate.isLocked() ? sales::usualRowOf(*_data) : nullptr;
    _sprite->setChildVisible("sale_mc", usual != nullptr);
    _sprite->setChildVisible("regularPrice_mc", usual != nullptr);
    if (!usual)
        return;

    // Without a percentage the card carries the plain sale text.
    const auto percent = sales::discountPercent(*_data, *usual);
    _sprite->setChildHtml("sale_mc.sale_txt",
                          percent
                              ? hud::stringOf("Market_SaleDiscount").format({{"percent", double(*percent)}})
                              : hud::textOf("Market_Sale"));
    auto* price = _sprite->findClip("regularPrice_mc.cost");
    const auto* product = dynamic_cast<const InAppPurchaseType*>(usual);
    if (!price || !product || !(product->premiumPrice > 0))
        return shop::showPrice(price, usual->cost);
    // What the store asks for the usual product, in the device's currency, as the offer's own price shows.
    const std::string storePrice = ui::AutoPopulatePremiumCost::priceOf(*product);
    // An empty store price hides the struck-out price altogether. The icon goes too, as the text
    // is an amount in real money.
    price->setVisible(!storePrice.empty());
    price->setChildVisible("icon_mc", false);
    hud::UIHelper::setFittedText(price->findText("amount_txt"), escapeHtml(storePrice));
}

std::string MarketItem::title() const {
    // This one row puts its amount into the title, provided the content has the text for it;
    // others show their label.
    if (_data->uid == "LANTERN_OIL" && _data->notEnoughTitle)
        return _data->notEnoughTitle->format({{"amount", static_cast<double>(_data->amount)}});
    return _data->label->toString();
}

std::string MarketItem::details() const {
    // A pack of the store says on its card what it holds, as a consumable does: the store's sheet comes only
    // after the tap.
    if (dynamic_cast<const Consumable*>(_data) || dynamic_cast<const InAppPurchaseType*>(_data))
        return _data->desc->toString();
    const int seconds = collectionTimeOf(*_data);
    for (const auto& [tag, key] : DETAILS_BY_TAG) {
        // A time of 0 still gets its text here, although paintOffer hides the harvest time for it;
        // only -1 is left out.
        if (seconds >= 0 && _data->hasTag(tag))
            return hud::stringOf(key).format({{"time", Utilities::convertTimeSec(seconds, true)}});
    }
    return {};
}

bool MarketItem::offersUnlock() const {
    // A full row offers no unlock, since paying would not let the player hold more.
    return !_gate.isFull && !_data->requirementUnlockCost.empty();
}

void MarketItem::attachActions() {
    // The button and the hit area get the same action, so a tap on either does the same.
    const auto attach = [this](const char* button, const Callback<>& action) {
        shop::setTap(_sprite->find(button), this, action);
        shop::setTap(_sprite->find("hitArea_mc"), this, action);
    };
    if (_gate.isLocked()) {
        // A locked card without an unlock price gets no action at all.
        if (offersUnlock())
            attach("unlock_btn", {this, &MarketItem::unlock});
    } else if (_sprite->find("earn_btn")) {
        attach("earn_btn", {this, &MarketItem::_handleEarnItem});
    } else {
        attach("purchase_btn", {this, &MarketItem::_handleItemPurchase});
    }
}

void MarketItem::detachActions() {
    // Goes through every button that may hold an action instead of asking the gate, because
    // onPlayerChanged has already replaced _gate by the time paint detaches.
    for (const char* button : {"unlock_btn", "purchase_btn", "earn_btn", "hitArea_mc"})
        shop::setTap(_sprite ? _sprite->find(button) : nullptr, this);
}

void MarketItem::_handleItemPurchase() {
    // Closing the window sends this card back to the pool.
    const MarketItemType& row = *_data;
    BasicMarket::itemPurchaseMade = true;
    // Taken off before the window closes, so that a second tap cannot buy again.
    detachActions();
    hud::HUD::instance().closeWindow();

    // Premium rows go to the store. The comparison by address sends a row to placement only if it
    // is the building itself; a different row that shares a building's uid is bought by command
    // like other goods.
    if (row.premiumPrice > 0) {
        if (const auto* product = dynamic_cast<const InAppPurchaseType*>(&row))
            shell::CommandMediator::instance().runCommand(InAppPurchaseModule::PURCHASE_INAPP_ITEM,
                                                          {product->productId});
    } else if (auto* buildable = model::Model::instance().buildableCodec().find(row.uid); buildable == &row) {
        startPlacing(*buildable);
    } else {
        shell::CommandManager::instance().purchase(row.uid);
    }
}

/// The price is paid when the placement is confirmed.
void MarketItem::startPlacing(Buildable& buildable) {
    // When the player cannot afford the building, no placement starts and the tutorial is not told
    // of a purchase.
    if (!shop::affords(buildable.cost))
        return;
    MobileBuildModeManager::instance().startPlacingNewItem(buildable, 1, iso::PlayMode::PLACE_NEW);
    if (auto* tutorial = shop::tutorial())
        tutorial->userPurchase(buildable.uid);
}

void MarketItem::unlock() {
    // While the unlock is under way the taps stay off, so it cannot be paid for twice. The failure
    // listener restores them, and a repaint attaches those of the new gate.
    _isUnlocking =
        GeneralPurchaseCommand::execute(MarketGate::unlockScalar(*_data), _data->requirementUnlockCost);
    if (_isUnlocking)
        detachActions();
}

void MarketItem::_handleEarnItem() {
    detachActions();
    // The window closes whether or not there is a manager to show the offers.
    if (auto* offers = nativebridge::NativeBridge::instance().getTapjoyManager())
        offers->showOfferwall();
    hud::HUD::instance().closeWindow();
}

} // namespace mirel::game
