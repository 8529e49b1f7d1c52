/*
 * Gathers the rows on offer into one shared set, builds the tabs from it, and filters it into the
 * carousel as tabs and sub-tabs are chosen. Creation must find the rows before the tabs, since a
 * main tab is shown only if some row carries its tag, and must set up the carousel before jumping
 * to a requested tab or item. Choosing a tab settles the sub-tab, fills the cards and swaps the
 * tab list for the card view. A running tutorial is consulted on opening and again after a tab is
 * chosen, and may send the player back to the list.
 */
#include "game/module/market/BasicMarket.h"

#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "game/module/sales/SaleOffers.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/bars/Currencies.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/InAppPurchaseType.h"
#include "model/player/PlaceModel.h"
#include "model/player/PlayerSaleModel.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/sound/SoundUtils.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UseArtPopulateList.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using hud::HUD;
using model::Model;

// Both bounds are strict: a row revealed at 1000 that expires at 2000 is eligible from 1001 to
// 1999. An empty expiration date never ends the offer, and an empty list of locations admits any
// place.
bool BasicMarket::isEligible(const MarketItemType& row, EpochMs now, std::string_view place) {
    return Utilities::convertTimeArrayToMs(row.revealDate) < now &&
           (row.expirationDate.empty() || now < Utilities::convertTimeArrayToMs(row.expirationDate)) &&
           (row.locations.empty() || contains(row.locations, place));
}

void BasicMarket::onCreated() {
    _skin = hud::requireSkin("BasicMarket_mc");
    shop::trackPopupShown("market");
    // The flag is static and outlives the window, so it is cleared here to keep an earlier
    // window's purchase out of this one's closing report.
    itemPurchaseMade = false;
    _timeInMarket = Model::instance().time();

    _skin->require<TextField>("title_txt").setHtmlText("<b>" + hud::textOf("MARKET_TITLE") + "</b>");
    Utilities::setDynamicText(*_skin, true);
    hud::onClick(*_skin, "close_btn", &HUD::instance(), &HUD::closeWindow);
    hud::onClick(*_skin, "back_btn", this, [this] { setViewState(TAB_STATE); });
    sound::SoundUtils::addSoundsToClipButtons(*_skin);
    // The rows were chosen for the place the player was in, so a change of place closes the
    // window. closeWindow is not told which window to close, hence the check that this skin is on
    // the stage.
    Model::instance().placeModel().addEventListener(Event::CHANGE, this, [this] {
        if (_skin->stage())
            HUD::instance().closeWindow();
    });
    Model::instance().saleModel().addEventListener(Event::CHANGE, this, &BasicMarket::onSaleChanged);

    findMarketSet();
    setUpTabs();
    _carousel.init(_skin->require<MovieClip>("marketCarousel_mc.carouselFootprint_mc"));
    _carousel.setToolTip(_skin->findClip("marketTooltip_mc"));
    _carousel.setupScrollBar(*_skin);
    setViewState(TAB_STATE);
    showHoldings();

    // An "@" anywhere makes the text a tag: "@CROP" goes to gotoTab, "LANTERN_OIL" to gotoItem. An
    // empty text leaves the list of tabs showing.
    if (contains(_gotoText, "@"))
        gotoTab(_gotoText);
    else if (!_gotoText.empty())
        gotoItem(_gotoText);
    ui::RepeatingBackgroundMaker::autoFillPattern(_skin.get());
}

// Appends without clearing, so a caller that gathers the rows again has to empty _marketSet first,
// as onSaleChanged does. Rows that are not a MarketItemType fail the cast and are passed over.
void BasicMarket::findMarketSet() {
    Model& model = Model::instance();
    // Without a store (the desktop) neither its packs nor the offer wall's earnings can be had, and a tab of
    // them would stay empty.
    const bool sells = nativebridge::NativeBridge::instance().hasStore();
    for (const auto* row : model.playerScalarCodec().getListByTag("@MARKET")) {
        const auto* item = dynamic_cast<const MarketItemType*>(row);
        if (item && (sells || !dynamic_cast<const InAppPurchaseType*>(item)) &&
            isEligible(*item, model.time(), model.placeModel().currentPlace()))
            _marketSet.push_back(item);
    }
    sales::keepOffered(_marketSet);
}

/// A sale that starts or ends while the window is open changes the cards at once, so that a card never
/// shows a price that is no longer asked.
void BasicMarket::onSaleChanged() {
    _marketSet.clear();
    findMarketSet();
    // In the list of tabs no card shows, and chooseTab will fill the cards from the new set
    // anyway.
    if (_selectedTab && _viewState == ITEM_STATE)
        fillCards();
}

// Sub-tabs are grouped under the uid of their parent, which is the key chooseTab looks them up by.
// They are not tested for rows of their own, unlike the main tabs.
void BasicMarket::setUpTabs() {
    std::vector<TabItem*> mainTabs;
    for (TabItem* tab : Model::instance().tabCodec().calcMarketPlaceItems()) {
        if (!tab->parentTab.empty())
            _subTabsByParent[tab->parentTab].push_back(tab);
        else if (std::ranges::any_of(_marketSet, [tab](const auto* item) { return item->hasTag(tab->tag); }))
            mainTabs.push_back(tab);
    }

    // Without a strip in the skin there is nowhere to put buttons, so the list is emptied. The
    // Tabs objects are still created, because the other methods use them without checking.
    if (auto* strip = _skin->findClip("tabFactory_mc"))
        tabFactory.setClip(*strip);
    else
        mainTabs.clear();
    _tabs.emplace(tabFactory, Tabs::ClickCallback(this, &BasicMarket::chooseTab), "market");
    _tabs->setDataProvider(std::move(mainTabs));

    if (auto* strip = _skin->findClip("subTabFactory_mc"))
        subTabFactory.setClip(*strip);
    else
        _subTabsByParent.clear();
    _subTabs.emplace(subTabFactory, Tabs::ClickCallback(this, &BasicMarket::chooseSubTab), "market");
}

void BasicMarket::showHoldings() {
    _skin->setChildHtml("food_txt", toText(model::player().getScalar("FOOD")));
    _skin->setChildHtml("plantFiber_txt", toText(model::player().getScalar("CAPS")));
    if (_skin->find("marketCurrencyBack_mc"))
        _currencies = create<hud::Currencies>(_skin->require<MovieClip>("marketCurrencies_mc"), false);
    else
        create<ui::AutoPopulateUI>(*_skin);
}

// Changes visibility alone. The selected tab and the carousel's rows stay as they are, so the back
// button has nothing to undo.
void BasicMarket::setViewState(ViewState state) {
    _viewState = state;
    _skin->setChildVisible("tabFactory_mc", state == TAB_STATE);
    for (const char* name : {"back_btn", "marketCarousel_mc", "bar_mc", "slider_mc"})
        _skin->setChildVisible(name, state == ITEM_STATE);
}

// A sub-tab selected earlier is kept if the new tab lists the same uid; otherwise the first
// sub-tab is taken, or none. gotoTab and gotoItem depend on this: they set _selectedSubTab before
// they call here.
void BasicMarket::chooseTab(const TabItem& tab) {
    _selectedTab = &tab;
    // The lookup inserts an empty list for a tab without sub-tabs, which replaces those of the tab
    // shown before.
    _subTabs->setDataProvider(_subTabsByParent[tab.uid]);
    const TabItem* subTab = _selectedSubTab ? _subTabs->getTabItem(_selectedSubTab->uid) : nullptr;
    _selectedSubTab = subTab ? subTab : _subTabs->getTabAtIndex(0);

    if (_selectedSubTab)
        chooseSubTab(*_selectedSubTab);
    else
        fillCards();
    setViewState(ITEM_STATE);
    // Has to follow the switch to the cards: on a tab other than the guided one it goes back to
    // TAB_STATE, which the switch would otherwise override.
    guideWithinTab();
}

void BasicMarket::chooseSubTab(const TabItem& subTab) {
    subTabFactory.tabManager().disableByLabel(subTab.label->toString());
    _selectedSubTab = &subTab;
    fillCards();
}

void BasicMarket::fillCards() {
    if (_selectedTab->uid == PREMIUM_TAB)
        return showStoreProducts();
    // Filters a copy, because _marketSet must stay whole for the next tab. A row needs the tab's
    // tag and, when a sub-tab is selected, that tag as well.
    auto rows = _marketSet;
    std::erase_if(rows, [this](const MarketItemType* row) {
        return !row->hasTag(_selectedTab->tag) || (_selectedSubTab && !row->hasTag(_selectedSubTab->tag));
    });
    _carousel.applySet(std::move(rows));
}

// A product list that is already there is shown at once. Otherwise the listener is added before
// loadProducts, so that an answer given during the call itself is not missed.
void BasicMarket::showStoreProducts() {
    if (const Value products = InAppPurchaseModule::instance().getInAppPurchaseList(); !products.isNull())
        return applyPremiumSet(products);
    if (auto* store = nativebridge::NativeBridge::instance().getMonetizationManager()) {
        store->eventDispatcher().once(InAppPurchaseModule::PRODUCTS_RECEIVED, this,
                                      &BasicMarket::onProductsReceived);
        store->loadProducts();
    }
}

void BasicMarket::onProductsReceived() {
    // The player may have moved to another tab while the store was answering, and its cards must
    // not be replaced.
    if (_selectedTab->uid == PREMIUM_TAB)
        applyPremiumSet(InAppPurchaseModule::instance().getInAppPurchaseList());
}

void BasicMarket::applyPremiumSet(const Value& products) {
    const auto rows = InAppPurchaseModule::instance().getInAppPurchaseItemsFromProductList(products);
    _carousel.applySet({rows.begin(), rows.end()});
}

void BasicMarket::gotoTab(const std::string& tag) {
    const TabItem& wanted = Model::instance().tabCodec().getTabByTag(tag);
    // The tag of a sub-tab opens its parent. If that main tab is not shown, the window stays on
    // its list of tabs.
    const TabItem* tab = _tabs->getTabItem(wanted.parentTab.empty() ? wanted.uid : wanted.parentTab);
    if (!tab)
        return;
    // Set ahead of chooseTab, which then keeps the wanted sub-tab. A main tab is not among its own
    // sub-tabs, so there chooseTab falls back to the first one.
    _selectedSubTab = &wanted;
    chooseTab(*tab);
}

void BasicMarket::gotoItem(const std::string& wanted) {
    // While a sale offers the row at another price, its offer is the card to show.
    const auto offer = std::ranges::find(_marketSet, wanted, &MarketItemType::saleOf);
    const std::string& uid = offer == _marketSet.end() ? wanted : (*offer)->uid;
    const auto* item = Model::instance().playerScalarCodec().find(uid);
    const auto& tabs = _tabs->getAllItems();
    const auto tab =
        std::ranges::find_if(tabs, [item](const TabItem* tab) { return item && item->hasTag(tab->tag); });
    // An unknown uid leaves item null, no tab matches, and the list of tabs stays. Otherwise the
    // first shown tab whose tag the item carries is used.
    if (tab == tabs.end())
        return;
    // Preselects the sub-tab "All" so that, where the tab has one, another sub-tab does not filter
    // the wanted card out.
    _selectedSubTab = Model::instance().tabCodec().find("All");
    chooseTab(**tab);
    // A uid that is not among the cards gives -1, which becomes 0, the first card.
    _carousel.gotoIndex(std::max(_carousel.getIndexByID(uid), 0));
}

void BasicMarket::pointToTab() {
    auto* tutorial = shop::tutorial();
    const auto* item = tutorial ? shop::findMarketItem(tutorial->pointToMarketItemUID()) : nullptr;
    if (!item)
        return;
    // The last match wins: an item with the tags of two shown tabs leads to the one whose tag
    // comes later. Once set, _guidedTab makes guideWithinTab check the tabs chosen afterwards and
    // doClose hand back the borrowed UI.
    for (const std::string& tag : item->tags) {
        if (const TabItem* tab = _tabs->getTabItemByTag(tag))
            _guidedTab = tab;
    }
    if (!_guidedTab)
        return;
    setViewState(TAB_STATE);
    if (const TabButton* button = tabFactory.tabManager().pointToByLabel(_guidedTab->label->toString()))
        tutorial->setPointToMarketTab_btn(&button->sprite());
}

/// On the tutorial's tab the card is next; any other sends the player back to that tab.
void BasicMarket::guideWithinTab() {
    if (!_guidedTab)
        return;
    if (_selectedTab != _guidedTab)
        return pointToTab();

    shop::trackTutorialAction("iso_guided_decoration_open");
    const int index = _carousel.getIndexByID(shop::tutorial()->pointToMarketItemUID());
    _carousel.gotoIndex(std::max(index, 0));
    // The lookup takes the unclamped index, so a missing item does not highlight the first card in
    // its stead. The cast holds because the carousel's factory makes nothing but MarketItem cards.
    if (auto* card = static_cast<MarketItem*>(_carousel.getItemOnScreenByIndex(index)))
        card->decideIfIShouldHighlightStuff();
}

void BasicMarket::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
    HUD::instance().revealTopBar();
    services::QVETrackingFactory::getTracker().logGameAction("market", "market_open");
    // Restarts the clock set at creation, so that the reported time counts from the opening.
    _timeInMarket = Model::instance().time();
    pointToTab();
}

void BasicMarket::doClose() {
    // A visit from 5000 to 12000 without a purchase is logged as "timeInMarket_7000
    // purchaseMade_no".
    services::QVETrackingFactory::getTracker().logGameAction(
        "market", "market_close",
        fmt::format("timeInMarket_{} purchaseMade_{}", toInt64(Model::instance().time() - _timeInMarket),
                    itemPurchaseMade ? "yes" : "no"));
    hud::playSound(sound::SoundConst::POPUP_EXIT);
    HUD::instance().replaceTopBar();
    if (_guidedTab)
        shop::tutorial()->restoreStolenUI();

    expire();
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_skin.get());
    _carousel.destroy();
    _currencies = nullptr;
}

std::shared_ptr<DisplayObject> BasicMarket::getSprite() {
    return _skin;
}

} // namespace mirel::game
