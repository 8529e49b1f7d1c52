#pragma once

#include "game/module/market/Shop.h"
#include "game/module/social/KPLXManager.h"
#include "game/module/social/pages/BaseSocialWindowPage.h"
#include "system/ui/gesture/CachedGestureItem.h"

#include <set>

namespace mirel::ui {
class GestureCarousel;
}

namespace mirel::game {

class SocialFriendSelectItemFactory;

/// A gift to choose on the send-gift page.
class SocialGiftSelectItem : public ui::CachedGestureItem {
public:
    using ActionCallback = Callback<void(GiftType*)>;

    void setData(GiftType* gift);
    /// Shows the row chosen when its gift is the page's choice.
    void update() override;
    void deselect();
    void reset() override;
    void setActionCallback(ActionCallback callback) { _actionCallback = std::move(callback); }
    /// The page's chosen gift, which outlives the row.
    void setChoice(GiftType* const* choice) { _choice = choice; }

private:
    void onCreated() override;
    void onPress();

    ActionCallback _actionCallback;
    GiftType* _data = nullptr;
    GiftType* const* _choice = nullptr;
    shop::Picture _picture;
};

class SocialGiftSelectItemFactory : public ui::PooledItemFactory<GiftType*, SocialGiftSelectItem> {
public:
    void setActionCallback(SocialGiftSelectItem::ActionCallback callback) {
        _actionCallback = std::move(callback);
    }
    void setChoice(GiftType* const* choice) { _choice = choice; }

private:
    std::shared_ptr<SocialGiftSelectItem> makeItem() override { return create<SocialGiftSelectItem>(); }
    void fill(SocialGiftSelectItem& item, GiftType* const& gift) override;

    SocialGiftSelectItem::ActionCallback _actionCallback;
    GiftType* const* _choice = nullptr;
};

/// The send-gift page, a wizard of three steps: the gift, the people to send it to
/// (all of them unless the page was opened for one), and the confirmation that names them.
class SocialWindowPageSendGift : public BaseSocialWindowPage {
public:
    static constexpr const char* TAB_UID = "SOCIAL_GIFT";
    static constexpr const char* GIFT_STATE_SELECT_GIFT = "GIFT";
    static constexpr const char* GIFT_STATE_SELECT_RECIPIENTS = "FRIEND";
    static constexpr const char* GIFT_STATE_CONFIRMATION = "CONFIRMATION";
    static constexpr const char* SENDGIFT_PRESELECT_MODE_GIFT = "gift";
    static constexpr const char* SENDGIFT_PRESELECT_MODE_USER = "user";
    static constexpr const char* SENDGIFT_PRESELECT_MODE_REQUEST = "request";

    SocialWindowPageSendGift();
    ~SocialWindowPageSendGift() override;

    std::string_view getTabUID() const override { return TAB_UID; }
    void init(const std::shared_ptr<display::MovieClip>& clip) override;
    void onActivate(const std::optional<std::string>& extra = std::nullopt) override;
    void setState(const std::string& state) override;
    void destroy() override;

    /// The gifts tagged "@GIFTPAGE", the highest `sort_order` first.
    static std::vector<GiftType*> giftList();
    /// "A, B, C and 2 more".
    static std::string getGiftRecipientsDescription(const UserList& recipients);

    const GiftType* selectedGift() const { return _selectedGift; }
    const UserList& recipients() const { return _selectedRecipients; }
    const UserList& candidates() const { return _friendsToList; }

private:
    void frameChanging();
    void setupGiftList(display::MovieClip& step);
    void setupFriendList(display::MovieClip& step);
    void setupConfirmation(display::MovieClip& step);
    void setupStepButtons(display::MovieClip& step, const char* backText, const char* nextText);
    void giftSelectItemActionCallback(GiftType* gift);
    void _onGetStrangersComplete(const KPLXStatus& status, const UserList& strangers);
    void friendSelectItemActionCallback(const std::shared_ptr<KPLXUser>& user, bool selected);
    void _onSelectAllClicked();
    void _onUnselectAllClicked();
    void showSelectButtons();
    void _onNextClicked();
    void _onPrevClicked();
    void actuallySendGift();
    void _onNoClicked();
    void _onOkClicked();
    void enableNext(bool enabled);
    display::MovieClip* friendStep() const;

    std::shared_ptr<display::MovieClip> _clip;
    GiftType* _selectedGift = nullptr;
    UserList _selectedRecipients;
    /// Whom the confirmation names: the recipients, or of a send that reached only some, those whose gifts for
    /// the day were not used up.
    UserList _reached;
    UserList _friendsToList;
    UserList _strangers;
    /// Those whom the recipients' rows may show by their Facebook face.
    std::set<std::string> _facebookFriends;
    /// Set by a page switch for one person; lasts as long as the window.
    std::shared_ptr<KPLXUser> _preselectList;
    std::string _sendGiftPreselectMode;
    bool _sending = false;
    std::unique_ptr<ui::GestureCarousel> _giftSelectCarousel;
    std::shared_ptr<SocialGiftSelectItemFactory> _giftSelectItemFactory;
    std::unique_ptr<ui::GestureCarousel> _friendSelectCarousel;
    std::shared_ptr<SocialFriendSelectItemFactory> _friendSelectItemFactory;
};

} // namespace mirel::game
