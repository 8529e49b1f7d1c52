#pragma once

#include "base/Numbers.h"
#include "base/Value.h"
#include "game/module/market/MarketGestureCarousel.h"
#include "game/module/tabs/Tabs.h"
#include "system/ui/IWindow.h"

namespace mirel::hud {
class Currencies;
}

namespace mirel::game {

/// The market window. It opens on its categories; a category shows its cards, under sub-tabs if it has any.
class BasicMarket : public Tracked, public ui::IWindow {
public:
    static constexpr char PREMIUM_TAB[] = "PREMIUM_TAB";
    /// Whether the player has bought a card since the window was built.
    static inline bool itemPurchaseMade = false;

    /// Whether the row is on offer at that moment and in that place.
    static bool isEligible(const MarketItemType& row, EpochMs now, std::string_view place);

    /// `gotoText` is the tag of a tab, or the uid of an item.
    explicit BasicMarket(std::string gotoText = {}) : _gotoText(std::move(gotoText)) {}

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;
    bool isReplaceable() const override { return true; }

    /// Shows the store's products, and then the ways to earn currency.
    void applyPremiumSet(const Value& products);

    IconTabFactory tabFactory;
    GradientSubTabFactory subTabFactory;

private:
    enum ViewState { TAB_STATE, ITEM_STATE };

    void onCreated() override;
    void findMarketSet();
    void onSaleChanged();
    void setUpTabs();
    void showHoldings();
    void setViewState(ViewState state);

    void chooseTab(const TabItem& tab);
    void chooseSubTab(const TabItem& subTab);
    void fillCards();
    void showStoreProducts();
    void onProductsReceived();

    void gotoTab(const std::string& tag);
    void gotoItem(const std::string& uid);

    void pointToTab();
    void guideWithinTab();

    std::string _gotoText;
    std::shared_ptr<display::MovieClip> _skin;
    std::vector<const MarketItemType*> _marketSet;
    StringMap<std::vector<TabItem*>> _subTabsByParent;
    std::optional<Tabs> _tabs;
    std::optional<Tabs> _subTabs;
    const TabItem* _selectedTab = nullptr;
    const TabItem* _selectedSubTab = nullptr;
    ViewState _viewState = TAB_STATE;
    MarketGestureCarousel _carousel;
    std::shared_ptr<hud::Currencies> _currencies;
    /// When it opened.
    EpochMs _timeInMarket = 0;
    /// The tab that the tutorial leads to, if it does.
    const TabItem* _guidedTab = nullptr;
};

} // namespace mirel::game
