#pragma once

#include "uiBase/Skin.h"

/// The skins of friends and challenges.
namespace mirel::ui {

/// The friend bar.
struct FriendBar_mc : Skin {
    Slot<> carouselFootprint_mc{this, "carouselFootprint_mc"};
    Slot<> nextPage_btn{this, "nextPage_btn"};
    Slot<> prevPage_btn{this, "prevPage_btn"};
};

/// One friend-bar entry.
struct FriendBarItemView_mc : Skin {
    Slot<> gift_mc{this, "gift_mc"};
    Slot<TextField> level_txt{this, "level_txt"};
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<> picRect{this, "picRect"};
};

/// The social window.
struct Social_mc : Skin {
    Slot<> close_btn{this, "close_btn"};
    Slot<> back_btn{this, "back_btn"};
    Slot<> tabFactory_mc{this, "tabFactory_mc"};
    Slot<> uiContent{this, "uiContent"};
    Slot<> content{this, "content"};
};

/// The staffing window with up to twelve staff cards.
struct Staffing_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> hire_btn{this, "hire_btn"};
    Slot<> buy_btn{this, "buy_btn"};
    Slot<> thumb1_mc{this, "thumb1_mc"};
    Slot<> thumb2_mc{this, "thumb2_mc"};
    Slot<> thumb3_mc{this, "thumb3_mc"};
    Slot<> thumb4_mc{this, "thumb4_mc"};
    Slot<> thumb5_mc{this, "thumb5_mc"};
    Slot<> thumb6_mc{this, "thumb6_mc"};
    Slot<> thumb7_mc{this, "thumb7_mc"};
    Slot<> thumb8_mc{this, "thumb8_mc"};
    Slot<> thumb9_mc{this, "thumb9_mc"};
    Slot<> thumb10_mc{this, "thumb10_mc"};
    Slot<> thumb11_mc{this, "thumb11_mc"};
    Slot<> thumb12_mc{this, "thumb12_mc"};
    Slot<> image_mc{this, "image_mc"};

    /// Counts from 0. Null when there is no such card.
    MovieClip* getThumb(int index) const;
};

/// One staff card of the staffing window.
struct StaffingCard_mc : Skin {
    Slot<> buy_btn{this, "buy_btn"};
    Slot<TextField> jobtitle_txt{this, "jobtitle_txt"};
    Slot<TextField> friendName_txt{this, "friendName_txt"};
    Slot<> allyPic_mc{this, "allyPic_mc"};
};

/// The PvP window: targets, match and result.
struct PVP_mc : Skin {
    Slot<TextField> wins_txt{this, "wins_txt"};
    Slot<TextField> losses_txt{this, "losses_txt"};
    Slot<TextField> interactions_txt{this, "interactions_txt"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> more_btn{this, "more_btn"};
    Slot<TextField> advice_txt{this, "advice_txt"};
    Slot<> carouselFootprint_mc{this, "carouselFootprint_mc"};
    Slot<> leaderboard_btn{this, "leaderboard_btn"};
    Slot<TextField> neighbors_txt{this, "neighbors_txt"};
    Slot<TextField> chance_txt{this, "chance_txt"};
    Slot<TextField> helpers_txt{this, "helpers_txt"};
    Slot<> party_btn{this, "party_btn"};
    Slot<> raid_btn{this, "raid_btn"};
    Slot<> trade_btn{this, "trade_btn"};
    Slot<> backToList_btn{this, "backToList_btn"};
    Slot<TextField> targetName_txt{this, "targetName_txt"};
    Slot<> statIcon_mc{this, "statIcon_mc"};
    Slot<TextField> statName_txt{this, "statName_txt"};
    Slot<TextField> score_txt{this, "score_txt"};
    Slot<> stats_them_mc{this, "stats_them_mc"};
    Slot<> stats_you_mc{this, "stats_you_mc"};
    Slot<> playerQuimble_mc{this, "playerQuimble_mc"};
    Slot<> opponentQuimble_mc{this, "opponentQuimble_mc"};
    Slot<> result_mc{this, "result_mc"};
    Slot<> reward_mc{this, "reward_mc"};
    Slot<> inviteFriends_btn{this, "inviteFriends_btn"};
    Slot<> share_btn{this, "share_btn"};
    Slot<> resultMovieContainer_mc{this, "resultMovieContainer_mc"};
};

/// One PvP target row.
struct PVP_target_mc : Skin {
    std::string uid;
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<TextField> wins_txt{this, "wins_txt"};
    Slot<TextField> losses_txt{this, "losses_txt"};
    Slot<TextField> level_txt{this, "level_txt"};
    Slot<> interact_btn{this, "interact_btn"};
};

/// The blitz challenge offer popup.
struct BlitzOfferChallengePopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<TextField> wins_txt{this, "wins_txt"};
    Slot<TextField> losses_txt{this, "losses_txt"};
    Slot<> myPic_mc{this, "myPic_mc"};
    Slot<> friendPic_mc{this, "friendPic_mc"};
    Slot<> ok_btn{this, "ok_btn"};
    Slot<> close_btn{this, "close_btn"};
};

/// The blitz challenge start popup.
struct BlitzStartChallengePopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> score_txt{this, "score_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<> myPic_mc{this, "myPic_mc"};
    Slot<> friendPic_mc{this, "friendPic_mc"};
    Slot<> ok_btn{this, "ok_btn"};
    Slot<> close_btn{this, "close_btn"};
};

/// The blitz challenge accept popup.
struct BlitzAcceptChallengePopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<> myPic_mc{this, "myPic_mc"};
    Slot<TextField> wins_txt{this, "wins_txt"};
    Slot<TextField> losses_txt{this, "losses_txt"};
    Slot<> friendPic_mc{this, "friendPic_mc"};
    Slot<> ok_btn{this, "ok_btn"};
    Slot<> forfeit_btn{this, "forfeit_btn"};
};

/// The blitz challenge finish popup.
struct BlitzFinishChallengePopup_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> score_txt{this, "score_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<TextField> wins_txt{this, "wins_txt"};
    Slot<TextField> losses_txt{this, "losses_txt"};
    Slot<> myPic_mc{this, "myPic_mc"};
    Slot<> friendPic_mc{this, "friendPic_mc"};
    Slot<> ok_btn{this, "ok_btn"};
    Slot<> close_btn{this, "close_btn"};
};

} // namespace mirel::ui
