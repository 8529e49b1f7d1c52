#pragma once

#include "game/module/social/pages/BaseSocialWindowPage.h"
#include "game/module/social/util/SocialPhoto.h"
#include "system/ui/gesture/CachedGestureItem.h"

#include <set>

namespace mirel::ui {
class GestureCarousel;
}

namespace mirel::game {

class SocialFilterController;

/// A neighbour on the friends page: photo, name, level, and the buttons for a visit and a gift.
class SocialFriendListItem : public ui::CachedGestureItem {
public:
    /// With "visit" or "sendGift" and the neighbour.
    using ActionCallback = Callback<void(const std::string& action, const std::shared_ptr<KPLXUser>&)>;

    void setData(const std::shared_ptr<KPLXUser>& user, bool stranger);
    void reset() override;
    /// Shows the level again, which may come after the row.
    void update() override { showLevel(); }
    void setActionCallback(ActionCallback callback) { _actionCallback = std::move(callback); }

private:
    void onCreated() override;
    void updateUI();
    void showLevel();

    ActionCallback _actionCallback;
    std::shared_ptr<KPLXUser> _user;
    bool _isStranger = false;
    KPLXSocialNetwork _assocSN;
    SocialPhoto _photo;
};

/// The pool of neighbour rows. A neighbour who is not among the Facebook friends is drawn as a stranger.
class SocialFriendListItemFactory
    : public ui::PooledItemFactory<std::shared_ptr<KPLXUser>, SocialFriendListItem> {
public:
    /// The page's set, which outlives the factory.
    void setFBFriendLookup(const std::set<std::string>* kplxIds) { _fbFriendLookup = kplxIds; }
    void setActionCallback(SocialFriendListItem::ActionCallback callback) {
        _actionCallback = std::move(callback);
    }

private:
    std::shared_ptr<SocialFriendListItem> makeItem() override { return create<SocialFriendListItem>(); }
    void fill(SocialFriendListItem& item, const std::shared_ptr<KPLXUser>& user) override;

    const std::set<std::string>* _fbFriendLookup = nullptr;
    SocialFriendListItem::ActionCallback _actionCallback;
};

/// The friends page: the player's neighbours, narrowed by the network filters and a name search, with a
/// gift and a visit on each row, and a way to invite more.
class SocialWindowPageFriends : public BaseSocialWindowPage {
public:
    static constexpr const char* TAB_UID = "SOCIAL_FRIENDS";

    SocialWindowPageFriends();
    ~SocialWindowPageFriends() override;

    std::string_view getTabUID() const override { return TAB_UID; }
    void init(const std::shared_ptr<display::MovieClip>& clip) override;
    void onActivate(const std::optional<std::string>& extra = std::nullopt) override;
    void destroy() override;

    const UserList& shownUsers() const { return _usersToList; }
    /// Refuses with a notice whatever cannot go ahead; see the rules in the source.
    void visit(const std::string& gameAccountId);

protected:
    void setupUI() override;
    display::MovieClip* getSearchMC() const override;
    bool performSearch(const std::string& text) override;

private:
    bool passes(const KPLXUser& neighbour, const std::optional<std::string>& search) const;
    void onChangeFilter();
    void onGameData();
    void friendListItemActionCallback(const std::string& action, const std::shared_ptr<KPLXUser>& user);
    void onInvitePressed();
    void visitError(const std::string& reason);
    void alreadyThere(const std::string& world);

    std::shared_ptr<display::MovieClip> _clip;
    UserList _usersToList;
    /// The neighbours as they were when the list was made; a fresh fetch replaces them.
    UserList _listedNeighbours;
    std::set<std::string> _fbFriendsLookup;
    std::unique_ptr<SocialFilterController> _socialFilterController;
    std::unique_ptr<ui::GestureCarousel> _friendsCarousel;
    std::shared_ptr<SocialFriendListItemFactory> _friendListItemFactory;
};

} // namespace mirel::game
