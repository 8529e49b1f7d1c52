#pragma once

#include "game/module/market/Shop.h"
#include "game/module/social/pages/BaseSocialWindowPage.h"
#include "game/module/social/util/SocialPhoto.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::ui {
class GestureCarousel;
}

namespace mirel::game {

/// One gift, request or invitation on the messages page, with accept and decline; a gift that was accepted
/// on this visit of the page comes back as a row that sends a gift back.
class SocialRequestListItem : public ui::CachedGestureItem {
public:
    /// With "accept", "delete" or "sendGift" and the request.
    using ActionCallback = Callback<void(const std::string& action, const std::shared_ptr<KPLXRequest>&)>;

    void setData(const std::shared_ptr<KPLXRequest>& request);
    void setIsUserToGift(bool sendBack) { _isUserToGift = sendBack; }
    /// Only for a gift, and only when it changes.
    void setAcceptGiftEnabled(bool enabled);
    void reset() override;
    void setActionCallback(ActionCallback callback) { _actionCallback = std::move(callback); }

private:
    void onCreated() override;
    void updateUI();
    /// What the request says, with its sender's picture and the icon of a gift.
    void showMessage(const std::string& senderName);
    /// Its buttons: accept and delete, or send a gift back in place of accept where the list says so.
    void attachButtons();
    void removeHandlers();
    void act(const char* action, bool dropAll, const char* button);

    ActionCallback _actionCallback;
    std::shared_ptr<KPLXRequest> _data;
    KPLXSocialNetwork _assocSN;
    bool _isUserToGift = false;
    bool _acceptGiftEnabled = true;
    double _originalY = -1;
    SocialPhoto _photo;
    shop::Picture _icon;
};

class SocialRequestListItemFactory
    : public ui::PooledItemFactory<std::shared_ptr<KPLXRequest>, SocialRequestListItem> {
public:
    /// The page's list, which outlives the factory.
    void setUsersToGift(const RequestList* sendBack) { _usersToGift = sendBack; }
    void setAcceptGiftEnabled(bool enabled) { _acceptGiftEnabled = enabled; }
    void setActionCallback(SocialRequestListItem::ActionCallback callback) {
        _actionCallback = std::move(callback);
    }

private:
    std::shared_ptr<SocialRequestListItem> makeItem() override { return create<SocialRequestListItem>(); }
    void fill(SocialRequestListItem& item, const std::shared_ptr<KPLXRequest>& request) override;

    const RequestList* _usersToGift = nullptr;
    SocialRequestListItem::ActionCallback _actionCallback;
    bool _acceptGiftEnabled = true;
};

/// The messages page: the player's gifts, requests and invitations under four tabs, to accept or decline one
/// by one or all at once within the day's limit of gifts. An accepted gift is claimed from the game server.
class SocialWindowPageMessages : public BaseSocialWindowPage {
public:
    static constexpr const char* TAB_UID = "SOCIAL_MESSAGES";
    static constexpr int TAB_STATE_ALL = 0;
    static constexpr int TAB_STATE_REQUESTS = 1;
    static constexpr int TAB_STATE_GIFTS = 2;
    static constexpr int TAB_STATE_INVITATIONS = 3;

    SocialWindowPageMessages();
    ~SocialWindowPageMessages() override;

    std::string_view getTabUID() const override { return TAB_UID; }
    void init(const std::shared_ptr<display::MovieClip>& clip) override;
    void onActivate(const std::optional<std::string>& extra = std::nullopt) override;
    void destroy() override;

    void selectTab(int state);
    void onAcceptAll();
    /// What the list shows, in order.
    const RequestList& shownRequests() const { return _shown; }

protected:
    void setupUI() override;

private:
    void refreshPage();
    void checkAcceptCount();
    void showGiftsLeft();
    void requestListItemActionCallback(const std::string& action,
                                       const std::shared_ptr<KPLXRequest>& request);
    void reply(bool accept, RequestList requests);
    void onReplyComplete(const KPLXStatus& status, const std::optional<RequestList>& accepted,
                         const RequestList& replied);
    void sendGiftToPerson(const std::shared_ptr<KPLXRequest>& request);
    bool isPending(const std::shared_ptr<KPLXRequest>& request) const;

    std::shared_ptr<display::MovieClip> _clip;
    RequestList _usersToGift;
    RequestList _pendingRequests;
    RequestList _shown;
    int _currentTabState = TAB_STATE_ALL;
    std::unique_ptr<ui::GestureCarousel> _requestsCarousel;
    std::shared_ptr<SocialRequestListItemFactory> _requestListItemFactory;
};

} // namespace mirel::game
