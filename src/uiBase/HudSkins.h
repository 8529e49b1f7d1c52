#pragma once

#include "uiBase/Skin.h"

/// The skins of the HUD, its bars and the widgets in the world.
namespace mirel::ui {

/// The HUD's root symbol.
struct HUD_mc : Skin {
    Slot<> questContainer_mc{this, "questContainer_mc"};
    Slot<> bottomBar_mc{this, "bottomBar_mc"};
    Slot<> newspaper_mc{this, "newspaper_mc"};
};

/// The top bar: home, visiting and location panels, energy.
struct TopBar_mc : Skin {
    Slot<> home_mc{this, "home_mc"};
    Slot<> visiting_mc{this, "visiting_mc"};
    Slot<> location_mc{this, "location_mc"};
    Slot<> energy_mc{this, "energy_mc"};
};

/// The bottom bar: friend and toon bars, mode button, town info and button groups for home, visits and other
/// locations.
struct BottomBar_mc : Skin {
    Slot<> friendBar_mc{this, "friendBar_mc"};
    Slot<> bg_mc{this, "bg_mc"};
    Slot<> toonBar_mc{this, "toonBar_mc"};
    Slot<> friendToonToggle_mc{this, "friendToonToggle_mc"};
    Slot<> mode_btn{this, "mode_btn"};
    Slot<> modalWindowButtons_mc{this, "modalWindowButtons_mc"};
    Slot<> pvpInteractionsRemaining_mc{this, "pvpInteractionsRemaining_mc"};
    Slot<> returnHome_btn{this, "returnHome_btn"};
    Slot<> modeChangeMenuPlaceHolder{this, "modeChangeMenuPlaceHolder"};
    Slot<> homeTownInfo_mc{this, "homeTownInfo_mc"};
    Slot<> visitingTownInfo_mc{this, "visitingTownInfo_mc"};
    Slot<> locationInfo_mc{this, "locationInfo_mc"};
    Slot<> homeButtons_mc{this, "homeButtons_mc"};
    Slot<> visitButtons_mc{this, "visitButtons_mc"};
    Slot<> locationButtons_mc{this, "locationButtons_mc"};
};

/// The system bar: menu toggle and settings buttons.
struct SystemBar_mc : Skin {
    Slot<> toggle_btn{this, "toggle_btn"};
    Slot<> settingsButtons_mc{this, "settingsButtons_mc"};
};

/// The bonus-level bar of the reward-grab view.
struct dooberBar_mc : Skin {
    Slot<TextField> bonusLevel_txt{this, "bonusLevel_txt"};
    Slot<> bar_mc{this, "bar_mc"};
};

/// The edit-mode bar.
struct EditMode_mc : Skin {
    Slot<> bg{this, "bg"};
    Slot<> save_btn{this, "save_btn"};
    Slot<TextField> desc_txt{this, "desc_txt"};
};

/// The explore-mode bar, with the player's lantern oil.
struct ExploreMode_mc : Skin {
    Slot<> bg{this, "bg"};
    Slot<> save_btn{this, "save_btn"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> SCALAR_LANTERN_OIL{this, "SCALAR_LANTERN_OIL"};
};

/// A reward drop in the world.
struct Doober_mc : Skin {
    Slot<> doober_mc{this, "doober_mc"};
    Slot<> reward_mc{this, "reward_mc"};
};

/// The indicator over a building, for the buildable and the buckets indicators.
struct BuildableIndicator_mc : Skin {
    Slot<> indicator_mc{this, "indicator_mc"};
};

/// The rewards-ready indicator over a building.
struct RewardsIndicator_mc : Skin {
    Slot<> hit_mc{this, "hit_mc"};
    Slot<> indicator_mc{this, "indicator_mc"};
};

/// The progress dial over a working object.
struct ProgressDial_mc : Skin {
    Slot<> dial_mc{this, "dial_mc"};
    Slot<> icon_mc{this, "icon_mc"};
};

/// The building tooltip.
struct ActionToolTip_mc : Skin {
    Slot<> bg_mc{this, "bg_mc"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> pvpScore_mc{this, "pvpScore_mc"};
    Slot<> indicator_mc{this, "indicator_mc"};
    Slot<> allyPic_mc{this, "allyPic_mc"};
};

/// A context-menu strip of up to five entries.
struct ContextMenu_mc : Skin {
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<TextField> status_txt{this, "status_txt"};
    Slot<> menuButton{this, "menuButton"};
    Slot<> menuItem_1{this, "menuItem_1"};
    Slot<> menuItem_2{this, "menuItem_2"};
    Slot<> menuItem_3{this, "menuItem_3"};
    Slot<> menuItem_4{this, "menuItem_4"};
    Slot<> menuItem_5{this, "menuItem_5"};
};

/// One context-menu entry.
struct ContextMenuItem_mc : Skin {
    Slot<> item{this, "item"};
};

/// The hidden-object scene unlock popup.
struct PopupHogUnlock_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> sceneName_txt{this, "sceneName_txt"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> share_btn{this, "share_btn"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> ok_btn{this, "ok_btn"};
};

} // namespace mirel::ui
