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

/// The social window: frame 1 is the home screen with its tabs, and each page has a frame of its own,
/// labelled with the page's tab uid, whose `content` is the page's clip.
struct Social_mc : Skin {
    Slot<> close_btn{this, "close_btn"};
    Slot<> back_btn{this, "back_btn"};
    Slot<> tabFactory_mc{this, "tabFactory_mc"};
    Slot<> uiContent{this, "uiContent"};
    Slot<> content{this, "content"};
};

/// One network's filter checkbox: frames "on", "off" and "login".
struct SocialCheckbox_mc : Skin {
    Slot<> icon_mc{this, "icon_mc"};
    Slot<> fbLogin_mc{this, "fbLogin_mc"};
    Slot<> gcLogin_mc{this, "gcLogin_mc"};
};

/// The strip of network filters. Code finds its checkboxes as `checkbox1` to `checkbox3`.
struct SocialFilter_mc : Skin {
    Slot<> checkbox_facebook{this, "checkbox_facebook"};
    Slot<> checkbox_gamecenter{this, "checkbox_gamecenter"};
    Slot<> checkbox_game{this, "checkbox_game"};
    Slot<> checkbox1{this, "checkbox1"};
    Slot<> checkbox2{this, "checkbox2"};
    Slot<> checkbox3{this, "checkbox3"};
};

/// A neighbour on the friends page.
struct SocialFriendListItem_mc : Skin {
    Slot<> fbicon_mc{this, "fbicon_mc"};
    Slot<> gcicon_mc{this, "gcicon_mc"};
    Slot<> visit_btn{this, "visit_btn"};
    Slot<> gift_btn{this, "gift_btn"};
    Slot<TextField> name_txt{this, "name_txt"};
    Slot<TextField> level_txt{this, "level_txt"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> imageMask{this, "imageMask"};
};

/// A person to tick in a list of recipients: frames "on" and "off".
struct SocialFriendSelectItem_mc : Skin {
    /// A clip that holds the text field `nameTxt`.
    Slot<> nameTxt{this, "nameTxt"};
    Slot<> checkmark_mc{this, "checkmark_mc"};
    Slot<> fbicon_mc{this, "fbicon_mc"};
    Slot<> gcicon_mc{this, "gcicon_mc"};
    Slot<> imageMask{this, "imageMask"};
    Slot<> image_mc{this, "image_mc"};
};

/// A gift to choose: frames "on" and "off".
struct SocialGiftSelectItem_mc : Skin {
    Slot<> image_mc{this, "image_mc"};
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> tileMask{this, "tileMask"};
    Slot<> selectedBG{this, "selectedBG"};
};

/// A gift, request or invitation on the messages page.
struct SocialRequestListItem_mc : Skin {
    Slot<> accept_btn{this, "accept_btn"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> sendBack_btn{this, "sendBack_btn"};
    Slot<> image{this, "image"};
    /// A clip that holds the text field `description_txt`.
    Slot<> descTxt{this, "descTxt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<TextField> name_txt{this, "name_txt"};
};

struct SocialWindowPageFriends_mc : Skin {
    Slot<TextField> nofriends_txt{this, "nofriends_txt"};
    Slot<> socialFilters_mc{this, "socialFilters_mc"};
    Slot<> search_mc{this, "search_mc"};
    Slot<> add_btn{this, "add_btn"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> friendsListCarousel_mc{this, "friendsListCarousel_mc"};
};

struct SocialWindowPageInviteFriends_mc : Skin {
    Slot<TextField> nofriends_txt{this, "nofriends_txt"};
    Slot<> ok_btn{this, "ok_btn"};
    Slot<> selectAll_btn{this, "selectAll_btn"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> backstep_btn{this, "backstep_btn"};
    Slot<> socialFilters_mc{this, "socialFilters_mc"};
    Slot<TextField> filterByMessage{this, "filterByMessage"};
    Slot<TextField> inviteTitle{this, "inviteTitle"};
    Slot<> search_mc{this, "search_mc"};
    Slot<> InviteCarousel_mc{this, "InviteCarousel_mc"};
};

struct SocialWindowPageMessages_mc : Skin {
    Slot<TextField> nomessages_txt{this, "nomessages_txt"};
    Slot<> requestsCarousel_mc{this, "requestsCarousel_mc"};
    Slot<> acceptAll_btn{this, "acceptAll_btn"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> tab_all{this, "tab_all"};
    Slot<> tab_requests{this, "tab_requests"};
    Slot<> tab_gifts{this, "tab_gifts"};
    Slot<> tab_invitations{this, "tab_invitations"};
    Slot<> giftsLeft_mc{this, "giftsLeft_mc"};
};

/// The first-time connect page: frames "FACEBOOK", "GAMECENTER" and "JASTRELID", in this order.
struct SocialWindowPageNewUserFlow_mc : Skin {
    Slot<> fbLoginBtn{this, "fbLoginBtn"};
    Slot<> gcLoginBtn{this, "gcLoginBtn"};
    Slot<> skipBtn{this, "skipBtn"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> changeName_mc{this, "changeName_mc"};
};

/// The networks page: frames "IOS" and "ANDROID". Its network buttons have the frames "login" and "logout".
struct SocialWindowPageNetworks_mc : Skin {
    Slot<> facebook_login_btn{this, "facebook_login_btn"};
    Slot<> gamecenter_login_btn{this, "gamecenter_login_btn"};
    Slot<> changeName_mc{this, "changeName_mc"};
};

/// The send-gift page: frames "GIFT", "FRIEND" and "CONFIRMATION", in this order.
struct SocialWindowPageSendGift_mc : Skin {
    Slot<> selectGift_mc{this, "selectGift_mc"};
    Slot<> selectFriends_mc{this, "selectFriends_mc"};
    Slot<> confirmation_mc{this, "confirmation_mc"};
};

struct SocialWindowPageSendGiftSelectGift_mc : Skin {
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<> backstep_btn{this, "backstep_btn"};
    Slot<> nextpage_btn{this, "nextpage_btn"};
    Slot<> carousel_mc{this, "carousel_mc"};
    Slot<> slider_mc{this, "slider_mc"};
};

struct SocialWindowPageSendGiftSelectFriends_mc : Skin {
    Slot<TextField> nofriends_txt{this, "nofriends_txt"};
    Slot<> slider_mc{this, "slider_mc"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> nextpage_btn{this, "nextpage_btn"};
    Slot<> carousel_mc{this, "carousel_mc"};
    Slot<TextField> message{this, "message"};
    Slot<> backstep_btn{this, "backstep_btn"};
    Slot<> selectAll_btn{this, "selectAll_btn"};
    Slot<> unselectAll_btn{this, "unselectAll_btn"};
};

struct SocialWindowPageSendGiftConfirmation_mc : Skin {
    Slot<> image_mc{this, "image_mc"};
    Slot<TextField> sentGiftDescription_txt{this, "sentGiftDescription_txt"};
    Slot<TextField> sentGiftTitle_txt{this, "sentGiftTitle_txt"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> subtitle_txt{this, "subtitle_txt"};
    Slot<> no_btn{this, "no_btn"};
    Slot<> ok_btn{this, "ok_btn"};
};

/// A tab button with a caption and an icon. Its children take no pointer input; it shows "on" while selected.
struct SocialTab_mc : Skin {
    SocialTab_mc();

    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};

    const std::string& label() const { return _label; }
    void setLabel(std::string label);
    int iconIndex() const { return _iconIndex; }
    void setIconIndex(int index);
    bool selected() const { return _selected; }
    void setSelected(bool selected);
    bool enabled() const { return _enabled; }
    /// A disabled tab takes no pointer input and is drawn at 0.4.
    void setEnabled(bool enabled);
    std::string toString() const { return _label; }

private:
    void redraw();

    std::string _label = "Friends";
    int _iconIndex = 0;
    bool _selected = false;
    bool _enabled = true;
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
