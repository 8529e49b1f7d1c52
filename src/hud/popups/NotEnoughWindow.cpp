/*
 * Tells the player what is lacking and offers a purchase, shows a picture or leads to a quest.
 * Filling waits until both the skin and the item are there; then `chooseLayout` picks the frame of
 * the skin, and one of three methods fills it. For offers, a factory turns uids into rows that can
 * be bought now, orders them by the item's rules and makes the clips for the carousel. The window
 * announces once that it is ready, or that it failed if it was given no uid.
 */
#include "hud/popups/NotEnoughWindow.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "game/module/sales/SaleOffers.h"
#include "game/module/social/Virals.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/Consumable.h"
#include "model/player/MonetizationModel.h"
#include "shell/CommandMediator.h"
#include "system/sound/SoundUtils.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/carousel/CarouselUIController.h"
#include "system/ui/carousel/SlidingTransition.h"
#include "system/ui/views/ScalarViews.h"

#include <cmath>

namespace mirel::hud {

using namespace display;

namespace {

using Offer = game::MarketItemType;

// A premium price above zero means real money. Null for offers paid with goods of the game, and
// for premium rows that are no store product.
const game::InAppPurchaseType* asStorePack(const Offer& offer) {
    return offer.premiumPrice > 0 ? dynamic_cast<const game::InAppPurchaseType*>(&offer) : nullptr;
}

/// What a tap on the offer would run is there: a game without a market or a store cannot sell through them.
bool canBuy(const Offer& offer) {
    if (offer.premiumPrice <= 0)
        return shell::CommandManager::canPurchase();
    // A premium row that is no store pack has no product to ask the store for, so it does not
    // count as buyable.
    return asStorePack(offer) &&
           shell::CommandMediator::instance().hasCommand(game::InAppPurchaseModule::PURCHASE_INAPP_ITEM);
}

void buy(const Offer& offer) {
    // The window goes before the purchase starts, so `offer` must refer to a row of the game's
    // data and not to something that the window owns.
    HUD::instance().closeNotEnoughWindow();
    if (offer.premiumPrice <= 0)
        shell::CommandManager::instance().purchase(offer.uid);
    else if (const auto* pack = asStorePack(offer))
        shell::CommandMediator::instance().runCommand(game::InAppPurchaseModule::PURCHASE_INAPP_ITEM,
                                                      {pack->productId});
}

/// Fills the `cost` of a button or row.
void showPrice(const Offer& offer, MovieClip* holder) {
    auto* cost = holder ? holder->findClip("cost") : nullptr;
    // `setData` tries the button and the row itself, since the price may stand on either; a holder
    // without the field is passed over.
    if (!cost)
        return;
    if (const auto* pack = asStorePack(offer)) {
        // The list price stands where the store gives none.
        cost->setChildHtml("amount_txt", toFixed(pack->premiumPrice, 2));
        ui::AutoPopulatePremiumCost(*pack, *holder);
    } else {
        ui::UseArtPopulateList(offer.cost, {cost});
    }
}

std::string quantityOf(const Offer& offer) {
    if (const auto* pack = asStorePack(offer))
        return toText(pack->currencyAmount);
    // The first piece of the reward gives the number: `500*wood` shows `500`. A piece without a
    // star, or one that does not start with a number, falls back on the offer's `amount`.
    const std::string& reward = pieceAt(offer.reward, 0);
    return contains(reward, "*") && !std::isnan(parseInt(reward)) ? before(reward, "*")
                                                                  : toText(offer.amount);
}

/// Real money outweighs gems, and gems outweigh everything else.
std::array<double, 3> weightOfPrice(const Offer* offer) {
    // The other two places start at zero. Arrays are compared from the front, so a price of 0.99
    // in real money, {0.99, 0, 0}, outweighs 500 gems, {0, 500, 0}.
    std::array<double, 3> weight{offer->premiumPrice};
    for (const auto& entry : offer->cost) {
        const bool isHard = after(entry, "*") == model::MonetizationModel::HARD_CURRENCY;
        // Amounts of different ordinary goods are simply added up: `100*wood` and `50*stone` make
        // 150 in the last place.
        weight[isHard ? 1 : 2] += toUint(before(entry, "*"));
    }
    return weight;
}

/// Null when the rule picks none.
const Offer* pickOffer(std::vector<const Offer*> offers, const std::string& rule, int needAmount) {
    // An offer must exceed the need, not just meet it, and the smallest such offer wins. With 100
    // needed and offers of 100, 250 and 600, the pick is 250. The list is a copy, so removing
    // offers here leaves the caller's list whole.
    if (rule == "@BEST")
        std::erase_if(offers,
                      [&](const Offer* offer) { return std::cmp_less_equal(offer->amount, needAmount); });
    // The searches below return the end of an empty list, which must not be dereferenced. In a
    // list with equal candidates they take the first.
    if (offers.empty())
        return nullptr;
    if (rule == "@BEST")
        return *std::ranges::min_element(offers, {}, &Offer::amount);
    if (rule == "@MOST_EXPENSIVE")
        return *std::ranges::max_element(offers, {}, weightOfPrice);
    if (rule == "@LEAST_EXPENSIVE")
        return *std::ranges::min_element(offers, {}, weightOfPrice);
    return nullptr;
}

/// The row that is sold as `uid`: while a sale runs, its offer in place of the usual row, as the market sells
/// it, so that the price shown is the one that a tap pays. A store's packs come as its list has them.
const Offer* offerOf(const std::string& uid) {
    // An unknown uid and a row that is no market item both come out as null, and no sale is looked
    // up for them.
    const auto* usual = dynamic_cast<const Offer*>(model::Model::instance().playerScalarCodec().find(uid));
    if (usual && usual->premiumPrice <= 0)
        if (const auto* onSale = game::sales::runningOfferFor(uid))
            return onSale;
    return usual;
}

Strings storePacksOf(const std::string& currencyUid) {
    const std::string type = game::InAppPurchaseModule::getCurrencyType(currencyUid);
    Strings uids;
    for (const auto* pack : game::InAppPurchaseModule::instance().getValidInAppPurchaseTypeList())
        if (pack->currencyType == type && !pack->hasTag("@EARN"))
            uids.push_back(pack->uid);
    return uids;
}

bool isCurrency(const model::PlayerScalarItemType& item) {
    return model::Model::instance().monitization().isCurrency(item.uid);
}

/// For a currency, the store's packs where there are any; else the row's own list.
const Strings& offerUidsOf(const model::PlayerScalarItemType& item, Strings& packs) {
    // The result may refer to `packs`, so the caller must keep that alive while it reads the list.
    // Packs that are not empty also tell the caller that the offers come from the store.
    packs = isCurrency(item) ? storePacksOf(item.uid) : Strings();
    return packs.empty() ? item.notEnough : packs;
}

} // namespace

NotEnoughItem::NotEnoughItem(std::shared_ptr<MovieClip> clip)
    : sprite(clip ? std::move(clip) : requireSkin("NotEnoughItem_mc")) {
    sprite->gotoAndStop(1);
    if (auto* area = sprite->find("hit_area"))
        area->setAlpha(0);
}

void NotEnoughItem::setData(const Offer& offer) {
    for (const auto* button : {"buy_btn", "purchase_btn", "hit_area"})
        onClick(*sprite, button, sprite.get(), [&offer] { buy(offer); });

    sprite->setName("offer_" + offer.uid);
    UIHelper::setFittedText(sprite->findText("label_txt"), offer.label->toString());
    sprite->setChildHtml("details_txt", offer.desc->hasValue() ? offer.desc->toString() : "");
    sprite->setChildHtml("amount_txt", "x" + quantityOf(offer));
    showPrice(offer, sprite->findClip("purchase_btn"));
    showPrice(offer, sprite.get());
    sprite->setChildVisible("harvestTime_mc", false);
    sprite->setChildVisible("rewards", false);
    loadIntoHolder(offer.getIconURN(), sprite->findClip("image"));
}

NotEnoughItemFactory::NotEnoughItemFactory(MovieClip& window) {
    if (auto* sample = window.findClip("carouselFootprint_mc.thumbArt")) {
        // The factory takes its own share of the clip before the clip leaves its parent, which may
        // be the only other owner. The clip is then the pattern for the rows and no longer stands
        // in the window itself.
        _itemClass = sample->shared<MovieClip>();
        sample->removeFromParent();
    }
}

void NotEnoughItemFactory::setDataProvider(const Strings& uids) {
    _data.clear();
    for (const auto& uid : uids) {
        if (const auto* offer = offerOf(uid)) {
            // An offer that cannot be bought at present is left out without a message; only a uid
            // that is no market item is logged.
            if (canBuy(*offer))
                _data.push_back(offer);
        } else
            Log::error("NotEnoughItemFactory: the offer " + uid + " is no market item");
    }
}

void NotEnoughItemFactory::orderData(const Strings& rules, int needAmount) {
    // Without rules the offers stay in the order of their uids.
    if (rules.empty())
        return;
    // The rules draw in turn from one pool, so their order is the order on the screen. An offer
    // that is picked leaves the pool, and `@LEAST_EXPENSIVE` after `@BEST` chooses among the
    // others. What no rule takes is not shown.
    auto untaken = std::exchange(_data, {});
    for (const auto& rule : rules) {
        if (rule == "@*") {
            _data.insert(_data.end(), untaken.begin(), untaken.end());
        } else if (const auto* picked = pickOffer(untaken, rule, needAmount)) {
            _data.push_back(picked);
            untaken.erase(std::ranges::find(untaken, picked));
        }
    }
    if (_data.size() != rules.size())
        Log::error("NotEnoughItemFactory.orderData(): Ordered list length does not match rules length");
}

std::shared_ptr<DisplayObject> NotEnoughItemFactory::create(int index) {
    NotEnoughItem row(_itemClass ? _itemClass->newInstance() : nullptr);
    // An index outside the list makes `at` throw.
    row.setData(*_data.at(index));
    Utilities::setDynamicText(*row.sprite, true);
    return row.sprite;
}

bool NotEnoughWindow::offersPurchase(const std::string& uid) {
    const auto* item = model::Model::instance().playerScalarCodec().find(uid);
    if (!item)
        return false;
    Strings packs;
    // The lists and tests are the ones that fill the window, so the answer agrees with what it
    // would show. An empty list gives false.
    return std::ranges::any_of(offerUidsOf(*item, packs), [](const std::string& offerUid) {
        const auto* offer = offerOf(offerUid);
        return offer && canBuy(*offer);
    });
}

void NotEnoughWindow::onCreated() {
    const auto take = [this](const std::shared_ptr<DisplayObject>& skin) {
        _sprite = asClip(skin);
        prepare();
    };
    ui::UIRegistry::instance().autoRetryGetSkin("NotEnoughWindow_mc", {this, take});
}

void NotEnoughWindow::setData(const std::string& uid) {
    if (uid.empty()) {
        Log::error("NotEnoughWindow._prepFrameAssets(): NotEnoughWindow failed to build correctly, will not "
                   "be displayed.");
        // Whoever waits for the window learns here that it will not come.
        dispatchEvent(WINDOW_FAILED);
        return;
    }
    _notEnoughItem = &scalarRow(uid);
    prepare();
}

void NotEnoughWindow::prepare() {
    // Both `setData` and the arrival of the skin call this, and the earlier of the two ends here.
    if (!_sprite || !_notEnoughItem)
        return;
    const Layout layout = chooseLayout();
    // The layout is also the frame number. The frame is set first, because the children are then
    // looked up by name on it.
    _sprite->gotoAndStop(layout);
    onClick(*_sprite, "close_btn", this, &NotEnoughWindow::close);
    onClick(*_sprite, "ok_btn", this, &NotEnoughWindow::close);
    writeTexts(layout);
    ui::RepeatingBackgroundMaker::autoFillPattern(_sprite.get());

    if (layout == OFFERS)
        prepareOffers();
    else if (layout == PICTURE)
        preparePicture();
    else
        prepareGoto();
}

NotEnoughWindow::Layout NotEnoughWindow::chooseLayout() const {
    // The order of the tests decides. A currency shows offers even if its row has a route or a
    // picture, and a route wins over a picture. An item with neither falls back on offers.
    if (isCurrency(*_notEnoughItem) || _notEnoughItem->hasTag("@BUYMORE"))
        return OFFERS;
    if (!_notEnoughItem->notEnoughGoto.empty())
        return GOTO;
    return _notEnoughItem->getNotEnoughImageURN().empty() ? OFFERS : PICTURE;
}

void NotEnoughWindow::writeTexts(Layout layout) {
    const auto& item = *_notEnoughItem;
    if (!item.notEnoughTitle || !item.notEnoughDesc)
        Log::warn("NOT_ENOUGH_TITLE not set in data file for " + item.uid);

    const auto* consumable = dynamic_cast<const game::Consumable*>(&item);
    const auto write = [&](std::string_view field, const model::StringValue* text, const std::string& what) {
        // Where the row has no text, the field shows the item's uid, escaped because the field
        // takes HTML.
        std::string html = escapeHtml(item.uid);
        if (!text)
            Log::warn("no not enough " + what + " defined for: " + item.uid);
        else if (layout == OFFERS)
            html = text->format({{"amount", consumable ? consumable->amount : 1.0}});
        else
            html = text->toString();
        UIHelper::setFittedText(_sprite->findText(field), html);
    };
    write("title_txt", item.notEnoughTitle, "title");
    write("desc_txt", item.notEnoughDesc, "description");
    Utilities::setDynamicText(*_sprite, true);
}

void NotEnoughWindow::prepareOffers() {
    const auto& item = *_notEnoughItem;
    _itemFactory = create<NotEnoughItemFactory>(*_sprite);
    // Where there is no store, a currency is offered like anything else.
    Strings packs;
    // The call fills `packs` before the condition reads it. Store packs keep the store's order,
    // while the row's own list is ordered by the row's rules.
    if (const Strings& offers = offerUidsOf(item, packs); !packs.empty()) {
        _itemFactory->setDataProvider(offers);
    } else if (!offers.empty()) {
        _itemFactory->setDataProvider(offers);
        // With nothing to sell, ordering would only log that the list and the rules differ in
        // length.
        if (_itemFactory->itemAmount() > 0)
            _itemFactory->orderData(item.notEnoughOrderBy);
    } else if (!isCurrency(item)) {
        Log::error("applying bad set to notenough windowon item: " + item.uid);
    }
    buildOfferList();

    // The holder is hidden before the load begins, as `showPicture` makes it visible again. The
    // window does not wait for this picture to be ready.
    _sprite->setChildVisible("image_mc", false);
    loadPicture(item.getIconURN(), {this, &NotEnoughWindow::showPicture});
    reportReady();
}

void NotEnoughWindow::buildOfferList() {
    _carousel = create<ui::Carousel>();
    if (_sprite->find("carouselFootprint_mc.blockingArt"))
        _carousel->setupAuto(*_sprite, _itemFactory, true);
    else
        _carousel->setupManual(*_sprite, 5, itemsPerCarouselPage, _itemFactory, true, 364, 96);

    if (_itemFactory->itemAmount() == 1) {
        // A lone offer stands near the middle of the list.
        auto& footprint = _sprite->require("carouselFootprint_mc");
        // It moves down by a third of the spare height: under a mask 480 high, a footprint of 96
        // moves by 128. The mask's height is read after the carousel has been set up.
        footprint.setY(footprint.y() + (_carousel->maskHeight() - footprint.height()) / 3);
    }

    _controller = create<ui::CarouselUIController>();
    _controller->hookupUI(*_sprite, *_carousel);
    // Offers that fit on one page need neither the buttons nor a sliding transition.
    if (_itemFactory->itemAmount() <= itemsPerCarouselPage)
        _controller->removeAllButtons();
    else
        _carousel->setTransition(create<ui::SlidingTransition>(2000));
    _carousel->refresh();
    sound::SoundUtils::addSoundsToClipButtons(*_sprite);
    holdOffers();
}

void NotEnoughWindow::preparePicture() {
    const std::string& viral = _notEnoughItem->notEnoughViral;
    // One of the two buttons goes: the OK button stays when there is no viral to send, and the
    // viral button takes its place when there is.
    _sprite->removeChild(_sprite->find(viral.empty() ? "viral_btn" : "ok_btn"));
    _sprite->setChildHtml("viral_btn.askFriends_txt", textOf("NOT_ENOUGH_VIRAL_BTN"));
    onClick(*_sprite, "viral_btn", this, [this, viral] {
        game::Virals::instance().sendViral(viral);
        close();
    });
    // The other two layouts report ready by themselves; this one leaves it to `showPicture`, so
    // the window waits for its picture.
    loadPicture(_notEnoughItem->getNotEnoughImageURN(), {this, &NotEnoughWindow::showPicture});
}

void NotEnoughWindow::prepareGoto() {
    // The quest is the piece after the first colon: `QUEST:bridge_q` gives `bridge_q`.
    const std::string questUid = pieceAt(split(_notEnoughItem->notEnoughGoto, ":"), 1);
    onClick(*_sprite, "goto_btn", this, [this, questUid] {
        close();
        HUD::instance().showQuest(questUid);
    });
    loadPicture(_notEnoughItem->getNotEnoughImageURN(), {this, &NotEnoughWindow::showPicture});
    reportReady();
}

void NotEnoughWindow::showPicture(const std::shared_ptr<BitmapData>& picture) {
    if (UIHelper::fillHolder(_sprite->findClip("image_mc"), picture))
        _sprite->setChildVisible("image_mc", true);
    // With or without its picture: a window that stayed pending would block every later one.
    reportReady();
}

void NotEnoughWindow::reportReady() {
    // The offers and quest layouts come here twice, at the end of their set-up and again with the
    // picture. Only the first call sends the event.
    if (!std::exchange(_isReadyDispatched, true))
        dispatchEvent(WINDOW_READY);
}

void NotEnoughWindow::holdOffers() {
    // This runs when the list is built and again when the window opens. Without a skin or a
    // footprint there is nothing to hold.
    if (auto* offers = _sprite ? _sprite->find("carouselFootprint_mc") : nullptr)
        _offersHeld.hold(*offers);
}

void NotEnoughWindow::close() {
    // The pattern is cleared while the window still has its skin, before the HUD is asked to close
    // it.
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_sprite.get());
    HUD::instance().closeNotEnoughWindow();
}

void NotEnoughWindow::doOpen() {
    playSound(sound::SoundConst::POPUP_ENTRANCE);
    // The skin may have come before the window was shown, behind another one.
    if (_carousel)
        holdOffers();
}

void NotEnoughWindow::doClose() {
    // Only the layout with offers builds a carousel.
    if (_carousel)
        _carousel->destroy();
    playSound(sound::SoundConst::POPUP_EXIT);
}

std::shared_ptr<DisplayObject> NotEnoughWindow::getSprite() {
    // There is no sprite until the skin has come. `WINDOW_READY` is sent only after that, so the
    // window can be shown from then on.
    return _sprite;
}

} // namespace mirel::hud
