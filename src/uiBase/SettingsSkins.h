/*
 * Gives code typed access to the named children of the settings screens' drawn symbols. Each
 * struct adds nothing but slots to Skin, and each slot is made with its owner and the name of one
 * child. That quoted name ties the slot to the artwork, so it changes only together with the
 * symbol. The structs hold no logic: what a button does or a text shows is up to the code that
 * uses them.
 */
#pragma once

#include "uiBase/Skin.h"

/// The skins of the settings.
namespace mirel::ui {

/// The settings popup and its pages: settings, profile, about, more games, credits, help.
struct Settings_mc : Skin {
    // Several pages share this one declaration, so test a slot before using it: a child that the
    // symbol lacks leaves it empty.
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> back_btn{this, "back_btn"};
    Slot<> tabFactory_mc{this, "tabFactory_mc"};
    Slot<> onOff_music_btn{this, "onOff_music_btn"};
    Slot<> onOff_sound_btn{this, "onOff_sound_btn"};
    Slot<> onOff_notifications_btn{this, "onOff_notifications_btn"};
    Slot<> facebook_login_btn{this, "facebook_login_btn"};
    Slot<> facebook_container_mc{this, "facebook_container_mc"};
    Slot<> text_fb_connect{this, "text_fb_connect"};
    Slot<> language_mc{this, "language_mc"};
    Slot<> language_container_mc{this, "language_container_mc"};
    Slot<TextField> version_txt{this, "version_txt"};
    Slot<TextField> uid_txt{this, "uid_txt"};
    Slot<TextField> link_txt{this, "link_txt"};
    // Despite the txt in their names these three are clip slots, as a Slot without an argument
    // holds a MovieClip; setting text directly takes a TextField slot.
    Slot<> txt_terms_link{this, "txt_terms_link"};
    Slot<> txt_privacy_link{this, "txt_privacy_link"};
    Slot<> txt_customer_link{this, "txt_customer_link"};
    Slot<> reset_btn{this, "reset_btn"};
    Slot<> changeName_btn{this, "changeName_btn"};
    Slot<> player_portrait_mc{this, "player_portrait_mc"};
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<> profileCarousel_mc{this, "profileCarousel_mc"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> scroll_box{this, "scroll_box"};
};

/// The language choice popup.
struct LanguagePopup_mc : Skin {
    Slot<> close_btn{this, "close_btn"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> bg{this, "bg"};
    // Settings_mc has a slot of this name too, but each is bound to a child of its own symbol.
    Slot<> profileCarousel_mc{this, "profileCarousel_mc"};
};

/// One language row with its selected and unselected looks.
struct LanguageItem_mc : Skin {
    // The two looks are separate children rather than frames of one clip, and nothing here
    // switches between them.
    Slot<> languageUnselected_mc{this, "languageUnselected_mc"};
    Slot<> languageSelected_mc{this, "languageSelected_mc"};
};

/// One statistic row of the profile page.
struct ProfileItem_mc : Skin {
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> amount_txt{this, "amount_txt"};
};

/// The enter-name popup.
struct EnterName_mc : Skin {
    Slot<> enterName_mc{this, "enterName_mc"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> close_btn{this, "close_btn"};
};

/// The player statistics window with the name change.
struct StatsWindow_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<TextField> characterLimit_txt{this, "characterLimit_txt"};
    Slot<> changeName_mc{this, "changeName_mc"};
    Slot<> history_mc{this, "history_mc"};
    Slot<> statistics_mc{this, "statistics_mc"};
    Slot<> close_btn{this, "close_btn"};
};

} // namespace mirel::ui
