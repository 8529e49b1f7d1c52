#pragma once

#include "uiBase/Skin.h"

/// The skins of markets, the inventory and the travel map.
namespace mirel::ui {

struct MiniMarketCard_mc;
struct NPCMiniMarketCard_mc;
struct NPCMiniMarketRewardCard_mc;

/// The progress of a collection, five items.
struct CollectionIndicator_mc : Skin {
    Slot<TextField> collectionName_txt{this, "collectionName_txt"};
    Slot<> item1_mc{this, "item1_mc"};
    Slot<> item2_mc{this, "item2_mc"};
    Slot<> item3_mc{this, "item3_mc"};
    Slot<> item4_mc{this, "item4_mc"};
    Slot<> item5_mc{this, "item5_mc"};
};

/// The mini-market popup with up to four item cards, named by a mini-market row.
struct MiniMarketPopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> finish_btn{this, "finish_btn"};
    Slot<> buy_btn{this, "buy_btn"};
    Slot<> time_mc{this, "time_mc"};
    Slot<> thumb1_mc{this, "thumb1_mc"};
    Slot<> thumb2_mc{this, "thumb2_mc"};
    Slot<> thumb3_mc{this, "thumb3_mc"};
    Slot<> thumb4_mc{this, "thumb4_mc"};

    /// Counts from 1. Null when there is no such card.
    MiniMarketCard_mc* getThumb(int number) const;
};

/// One item card of a mini-market, the default item art class of mini-market rows.
struct MiniMarketCard_mc : Skin {
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<> info_btn{this, "info_btn"};
    Slot<TextField> quantity_txt{this, "quantity_txt"};
    Slot<> askFriends_btn{this, "askFriends_btn"};
    Slot<> buy_btn{this, "buy_btn"};
};

/// The info popup of a mini-market item.
struct MiniMarketPopupInfo_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> requirements_txt{this, "requirements_txt"};
    Slot<> image{this, "image"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> goto_btn{this, "goto_btn"};
    Slot<> purchase_btn{this, "purchase_btn"};
};

/// The NPC variant of the mini-market popup: one cost card, one reward card and the NPC's picture, named by a
/// mini-market row.
struct NPCMiniMarketPopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> finish_btn{this, "finish_btn"};
    Slot<> buy_btn{this, "buy_btn"};
    Slot<> time_mc{this, "time_mc"};
    Slot<> npcImage_mc{this, "npcImage_mc"};
    Slot<NPCMiniMarketCard_mc> costCard_mc{this, "costCard_mc"};
    Slot<NPCMiniMarketRewardCard_mc> rewardCard_mc{this, "rewardCard_mc"};
};

/// The cost card of the NPC variant.
struct NPCMiniMarketCard_mc : Skin {
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<> info_btn{this, "info_btn"};
    Slot<TextField> quantity_txt{this, "quantity_txt"};
};

/// The reward card of the NPC variant.
struct NPCMiniMarketRewardCard_mc : Skin {
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<TextField> quantity_txt{this, "quantity_txt"};
};

/// The market window.
struct BasicMarket_mc : Skin {
    Slot<> toolTip{this, "toolTip"};
    Slot<> tabFactory_mc{this, "tabFactory_mc"};
    Slot<TextField> plantFiber_txt{this, "plantFiber_txt"};
    Slot<TextField> food_txt{this, "food_txt"};
    Slot<> marketCarousel_mc{this, "marketCarousel_mc"};
    Slot<> marketCurrencies_mc{this, "marketCurrencies_mc"};
    Slot<> marketCurrencyBack_mc{this, "marketCurrencyBack_mc"};
    Slot<> subTabFactory_mc{this, "subTabFactory_mc"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> prevPage_btn{this, "prevPage_btn"};
    Slot<> nextPage_btn{this, "nextPage_btn"};
    Slot<> carouselFootprint_mc{this, "carouselFootprint_mc"};
    Slot<TextField> paging_txt{this, "paging_txt"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> bg{this, "bg"};
    Slot<> back_btn{this, "back_btn"};
};

/// One market card.
struct MarketItem_mc : Skin {
    Slot<> image{this, "image"};
    Slot<> text_title{this, "text_title"};
    Slot<> rewards{this, "rewards"};
    Slot<TextField> details_txt{this, "details_txt"};
    Slot<TextField> unlockReqs_txt{this, "unlockReqs_txt"};
    Slot<> purchase_btn{this, "purchase_btn"};
    Slot<> earn_btn{this, "earn_btn"};
    Slot<TextField> note_txt{this, "note_txt"};
    Slot<> note_txt_bg{this, "note_txt_bg"};
    /// A sale's offer: its saving (`sale_txt`), and the usual price struck out (`cost`).
    Slot<> sale_mc{this, "sale_mc"};
    Slot<> regularPrice_mc{this, "regularPrice_mc"};
    Slot<> unlock_btn{this, "unlock_btn"};
    Slot<TextField> amt1_txt{this, "amt1_txt"};
    Slot<TextField> label1_txt{this, "label1_txt"};
    Slot<TextField> amt2_txt{this, "amt2_txt"};
    Slot<TextField> label2_txt{this, "label2_txt"};
    Slot<TextField> amt3_txt{this, "amt3_txt"};
    Slot<TextField> label3_txt{this, "label3_txt"};
    std::string uid;
    std::string description;
    Slot<> cost{this, "cost"};
    Slot<> harvestTime_mc{this, "harvestTime_mc"};
    Slot<> hitArea_mc{this, "hitArea_mc"};
    Slot<> btn_info{this, "btn_info"};
    Slot<> market_info{this, "market_info"};
};

/// A buy button with a cost display.
struct BuyButton_mc : Skin {
    Slot<> cost{this, "cost"};
};

/// A strip of plain tab buttons.
struct TabFactory_mc : Skin {
    Slot<> tab1_btn{this, "tab1_btn"};
    Slot<> tab2_btn{this, "tab2_btn"};
    Slot<> tab3_btn{this, "tab3_btn"};
    Slot<> tab4_btn{this, "tab4_btn"};
    Slot<> tab5_btn{this, "tab5_btn"};
    Slot<> tab6_btn{this, "tab6_btn"};
    Slot<> tab7_btn{this, "tab7_btn"};
};

/// The shape of the icon tab strips of the market, inventory, settings and social windows: up to eight icon
/// tabs.
struct IconTabFactory_mc : Skin {
    Slot<> tab1_btn{this, "tab1_btn"};
    Slot<> tab2_btn{this, "tab2_btn"};
    Slot<> tab3_btn{this, "tab3_btn"};
    Slot<> tab4_btn{this, "tab4_btn"};
    Slot<> tab5_btn{this, "tab5_btn"};
    Slot<> tab6_btn{this, "tab6_btn"};
    Slot<> tab7_btn{this, "tab7_btn"};
    Slot<> tab8_btn{this, "tab8_btn"};
};

/// One icon tab of those strips.
struct IconTabButton_mc : Skin {
    Slot<TextField> tab_txt{this, "tab_txt"};
    Slot<> image{this, "image"};
};

/// The market's strip of four sub-tabs.
struct SubTabFactory_mc : Skin {
    Slot<> tab1_btn{this, "tab1_btn"};
    Slot<> tab2_btn{this, "tab2_btn"};
    Slot<> tab3_btn{this, "tab3_btn"};
    Slot<> tab4_btn{this, "tab4_btn"};
};

/// The gradient variant of the sub-tab strip.
struct GradientSubTabFactory_mc : Skin {
    Slot<> tab1_btn{this, "tab1_btn"};
    Slot<> tab2_btn{this, "tab2_btn"};
    Slot<> tab3_btn{this, "tab3_btn"};
    Slot<> tab4_btn{this, "tab4_btn"};
};

/// One sub-tab button.
struct SubTabButton_mc : Skin {
    Slot<TextField> tab_txt{this, "tab_txt"};
};

/// The crop choice window.
struct Farming_mc : Skin {
    Slot<> marketCarousel_mc{this, "marketCarousel_mc"};
    Slot<> toolTip{this, "toolTip"};
    Slot<> close_btn{this, "close_btn"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> paging_txt{this, "paging_txt"};
};

/// The inventory window with its item and collection carousels.
struct InventoryWindow_mc : Skin {
    Slot<> inventoryCarousel_mc{this, "inventoryCarousel_mc"};
    Slot<> collectionCarousel_mc{this, "collectionCarousel_mc"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> back_btn{this, "back_btn"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> bg{this, "bg"};
    Slot<> tabFactory_mc{this, "tabFactory_mc"};
    Slot<> reward_mc{this, "reward_mc"};
    Slot<> complete_mc{this, "complete_mc"};
    Slot<TextField> paging_txt{this, "paging_txt"};
    Slot<> placeReward_mc{this, "placeReward_mc"};
};

/// One inventory card.
struct InventoryItem_mc : Skin {
    Slot<TextField> quantity_txt{this, "quantity_txt"};
    Slot<> image{this, "image"};
    Slot<> txt_title{this, "txt_title"};
    Slot<> use_btn{this, "use_btn"};
    Slot<> hit_area{this, "hit_area"};
    Slot<> bg{this, "bg"};
    Slot<> info_btn{this, "info_btn"};
    Slot<> inventory_info{this, "inventory_info"};
};

/// One collection card of five ingredients.
struct CollectionItem_mc : Skin {
    Slot<TextField> collectionName_txt{this, "collectionName_txt"};
    Slot<> ingredient1{this, "ingredient1"};
    Slot<> ingredient2{this, "ingredient2"};
    Slot<> ingredient3{this, "ingredient3"};
    Slot<> ingredient4{this, "ingredient4"};
    Slot<> ingredient5{this, "ingredient5"};
    Slot<> endCollection_mc{this, "endCollection_mc"};
    Slot<> buy_btn{this, "buy_btn"};
};

/// The info popup of a collection item.
struct CollectionPopupInfo_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> image{this, "image"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> goto_btn{this, "goto_btn"};
    Slot<> purchase_btn{this, "purchase_btn"};
};

/// The travel map: the list of locations.
struct LocationListPopup_mc : Skin {
    Slot<> locationCarousel_mc{this, "locationCarousel_mc"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> bar_mc{this, "bar_mc"};
};

/// One location card of the travel map.
struct LocationListPopupView_mc : Skin {
    Slot<> titleTxt{this, "titleTxt"};
    Slot<> descTxt{this, "descTxt"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> gotoBtn{this, "gotoBtn"};
};

} // namespace mirel::ui
