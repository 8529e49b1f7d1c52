#pragma once

#include "uiBase/Skin.h"

/// The skins of the crafting stations.
namespace mirel::ui {

struct CraftingReward_mc;

/// A crafting indicator card.
struct CraftingIndicatorCard_mc : Skin {
    Slot<> icon_mc{this, "icon_mc"};
    Slot<TextField> quantity_txt{this, "quantity_txt"};
};

/// The crafting station window, named by a crafting row.
struct CraftingPopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> paging_txt{this, "paging_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> slider{this, "slider"};
    Slot<> bg{this, "bg"};
    Slot<> craftingCarousel_mc{this, "craftingCarousel_mc"};
};

/// One recipe card of the crafting station window.
struct CraftingView_mc : Skin {
    Slot<TextField> craftingName_txt{this, "craftingName_txt"};
    Slot<> craftingTime_mc{this, "craftingTime_mc"};
    Slot<> plus_1_mc{this, "plus_1_mc"};
    Slot<> plus_2_mc{this, "plus_2_mc"};
    Slot<> item1_mc{this, "item1_mc"};
    Slot<> item2_mc{this, "item2_mc"};
    Slot<> item3_mc{this, "item3_mc"};
    Slot<CraftingReward_mc> endCraft_mc{this, "endCraft_mc"};
    Slot<> craft_btn{this, "craft_btn"};
    Slot<> buy_btn{this, "buy_btn"};
};

/// The result panel of a recipe card.
struct CraftingReward_mc : Skin {
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<> craft_btn{this, "craft_btn"};
    Slot<> buy_btn{this, "buy_btn"};
};

/// One ingredient card of a recipe.
struct CraftingCard_mc : Skin {
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<TextField> quantity_txt{this, "quantity_txt"};
    Slot<> askFriends_btn{this, "askFriends_btn"};
    Slot<> buy_btn{this, "buy_btn"};
    Slot<> info_btn{this, "info_btn"};
    Slot<> check_mc{this, "check_mc"};
};

/// The info popup of a crafting item.
struct CraftingPopupInfo_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> requirements_txt{this, "requirements_txt"};
    Slot<> image{this, "image"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> goto_btn{this, "goto_btn"};
    Slot<> purchase_btn{this, "purchase_btn"};
};

/// The resource-fountain variant of the station window.
struct ResourceFountainPopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> paging_txt{this, "paging_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> slider{this, "slider"};
    Slot<> craftingCarousel_mc{this, "craftingCarousel_mc"};
};

/// The recipe card of the resource fountain.
struct ResourceFountainView_mc : Skin {
    Slot<TextField> craftingName_txt{this, "craftingName_txt"};
    Slot<> craftingTime_mc{this, "craftingTime_mc"};
    Slot<> buy_btn{this, "buy_btn"};
};

/// The repeatable turn-in variant of the station window.
struct RepeatableTurnInPopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> bg{this, "bg"};
    Slot<> craftingCarousel_mc{this, "craftingCarousel_mc"};
};

/// The turn-in card.
struct RepeatableTurnInView_mc : Skin {
    Slot<TextField> craftingName_txt{this, "craftingName_txt"};
    Slot<> craftingTime_mc{this, "craftingTime_mc"};
    Slot<> plus_1_mc{this, "plus_1_mc"};
    Slot<> plus_2_mc{this, "plus_2_mc"};
    Slot<> item1_mc{this, "item1_mc"};
    Slot<> item2_mc{this, "item2_mc"};
    Slot<> item3_mc{this, "item3_mc"};
    Slot<> endCraft_mc{this, "endCraft_mc"};
    Slot<> craft_btn{this, "craft_btn"};
    Slot<> buy_btn{this, "buy_btn"};
};

/// The wishing-well popup of the repeatable quests.
struct WishingWellPopup_mc : Skin {
    Slot<> txt_wishing_title{this, "txt_wishing_title"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> reward{this, "reward"};
    Slot<> bucket_up{this, "bucket_up"};
    Slot<> bucket_down{this, "bucket_down"};
};

} // namespace mirel::ui
