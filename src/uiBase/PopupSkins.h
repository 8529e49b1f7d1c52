/*
 * Describes the shared popups as structs derived from Skin, one struct for a window, card, button
 * or strip. Each named part is a Slot member, built from the struct that owns it and a string that
 * repeats the member's name. A template argument such as TextField gives a slot a specific type,
 * while Slot<> leaves it at the default. The structs hold no logic of their own, so filling and
 * wiring the parts is left to the code that uses them.
 */
#pragma once

#include "uiBase/Skin.h"

/// The skins of the shared popups.
namespace mirel::ui {

// Declared ahead because RewardSelectionPopup_mc names this type in its slots before the struct is
// defined.
struct RewardSelectionItem_mc;

/// The confirm window.
struct ConfirmWindow_mc : Skin {
    // The Skin base is constructed before any member, so its part of the object already exists
    // when the first slot receives `this`. The string is separate from the identifier: renaming
    // the member alone leaves the slot's name as it was.
    Slot<> carouselFootprint_mc{this, "carouselFootprint_mc"};
    Slot<> prevPage_btn{this, "prevPage_btn"};
    Slot<> nextPage_btn{this, "nextPage_btn"};
    Slot<> close_btn{this, "close_btn"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> ok_btn{this, "ok_btn"};
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<> yes_btn{this, "yes_btn"};
    Slot<> no_btn{this, "no_btn"};
};

/// The not-enough window.
struct NotEnoughWindow_mc : Skin {
    // The twelve slots of ConfirmWindow_mc recur here, but the two structs share only Skin as a
    // base, so a slot added to one does not reach the other.
    Slot<> carouselFootprint_mc{this, "carouselFootprint_mc"};
    Slot<> prevPage_btn{this, "prevPage_btn"};
    Slot<> nextPage_btn{this, "nextPage_btn"};
    Slot<> close_btn{this, "close_btn"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> ok_btn{this, "ok_btn"};
    // This slot and the next three have no counterpart in ConfirmWindow_mc.
    Slot<> goto_btn{this, "goto_btn"};
    Slot<> viral_btn{this, "viral_btn"};
    Slot<> visitFriend_btn{this, "visitFriend_btn"};
    Slot<> returnHome_btn{this, "returnHome_btn"};
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<> yes_btn{this, "yes_btn"};
    Slot<> no_btn{this, "no_btn"};
};

/// One offer card of the not-enough window.
struct NotEnoughItem_mc : Skin {
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<TextField> details_txt{this, "details_txt"};
    Slot<> purchase_btn{this, "purchase_btn"};
    Slot<> image{this, "image"};
    Slot<> hit_area{this, "hit_area"};
    // Plain data, not a slot: both strings start empty and carry no part name.
    std::string uid;
    std::string description;
};

/// The buy button of a consumable offer.
struct BuyConsumableButton_mc : Skin {
    Slot<> cost{this, "cost"};
};

/// The level-up and quest-complete reward popup and the collection trade-in.
struct CompleteReward_mc : Skin {
    Slot<TextField> level_txt{this, "level_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> levelUpRewards_mc{this, "levelUpRewards_mc"};
    Slot<TextField> questTitle_txt{this, "questTitle_txt"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> questReward_mc{this, "questReward_mc"};
    Slot<> hit_mc{this, "hit_mc"};
    // Has the default slot type, unlike desc_txt, which is a separate slot typed as TextField.
    Slot<> txt_description{this, "txt_description"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> share_btn{this, "share_btn"};
    Slot<> blockingArt{this, "blockingArt"};
    Slot<> carouselFootprint_mc{this, "carouselFootprint_mc"};
    Slot<> bg{this, "bg"};
    Slot<> image_avatar{this, "image_avatar"};
    Slot<> image_orlavine{this, "image_orlavine"};
};

/// A big requirement or reward icon card.
struct BigRequirementContainer_mc : Skin {
    Slot<> icon_mc{this, "icon_mc"};
    Slot<TextField> amount_txt{this, "amount_txt"};
    Slot<TextField> rewardType_txt{this, "rewardType_txt"};
    Slot<> unlocked_mc{this, "unlocked_mc"};
};

/// The three-slot scrolling rewards strip.
struct ScrollingRewards_mc : Skin {
    // Numbering starts at 1, so index 0 of a list would pair with rewardItem1 and index 2 with
    // rewardItem3.
    Slot<> rewardItem1{this, "rewardItem1"};
    Slot<> rewardItem2{this, "rewardItem2"};
    Slot<> rewardItem3{this, "rewardItem3"};
    Slot<> bg{this, "bg"};
};

/// The choose-one-reward popup.
struct RewardSelectionPopup_mc : Skin {
    // Typed with the card's own struct, which gives each choice its own image and title_txt, apart
    // from the popup's title_txt.
    Slot<RewardSelectionItem_mc> obj_1{this, "obj_1"};
    Slot<RewardSelectionItem_mc> obj_2{this, "obj_2"};
    Slot<> close_btn{this, "close_btn"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> purchase_btn{this, "purchase_btn"};
};

/// One choice of the reward selection.
struct RewardSelectionItem_mc : Skin {
    Slot<> image{this, "image"};
    Slot<TextField> title_txt{this, "title_txt"};
};

/// The boost window and the timed-quest expired window.
struct BoostWindow_mc : Skin {
    Slot<> close_btn{this, "close_btn"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    // Keeps the default slot type despite its suffix, unlike title_txt and desc_txt above.
    Slot<> or_txt{this, "or_txt"};
    Slot<> boostTarget_mc{this, "boostTarget_mc"};
    Slot<> boost1_mc{this, "boost1_mc"};
    Slot<> boost2_mc{this, "boost2_mc"};
    Slot<> boost3_mc{this, "boost3_mc"};
    Slot<> pause_mc{this, "pause_mc"};
    Slot<> progress_mc{this, "progress_mc"};
    Slot<> image{this, "image"};
    // Speed-ups stop at 2 while boosts run to 3, so one loop bound does not fit both.
    Slot<> speedUp1_mc{this, "speedUp1_mc"};
    Slot<> speedUp2_mc{this, "speedUp2_mc"};
};

/// The intro popup.
struct IntroPopup_mc : Skin {
    Slot<> close_btn{this, "close_btn"};
};

} // namespace mirel::ui
