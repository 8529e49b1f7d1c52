#pragma once

#include "game/module/social/util/SocialPhoto.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::game {

/// One person in a list to choose from: name, network marks, picture, and a tick that a touch toggles.
class SocialFriendSelectItem : public ui::CachedGestureItem {
public:
    using ActionCallback = Callback<void(const std::shared_ptr<KPLXUser>&, bool selected)>;

    void setData(const std::shared_ptr<KPLXUser>& user, bool stranger);
    void select();
    void deselect();
    void update() override { deselect(); }
    void reset() override;
    void setActionCallback(ActionCallback callback) { _actionCallback = std::move(callback); }

    const std::shared_ptr<KPLXUser>& user() const { return _user; }
    bool ticked() const;

private:
    void onCreated() override;
    void redraw();
    void onTouch();

    ActionCallback _actionCallback;
    std::shared_ptr<KPLXUser> _user;
    bool _stranger = false;
    KPLXSocialNetwork _network;
    double _nameY = -1;
    SocialPhoto _photo;
};

/// The pool of selection rows. The lists it is given are the callers', who keep them; the rows show as
/// ticked the people of the selected list, and as strangers those of the stranger list and, once it is given
/// the player's Facebook friends, everyone else whom the player does not know there, as the neighbours' list
/// shows them.
class SocialFriendSelectItemFactory
    : public ui::PooledItemFactory<std::shared_ptr<KPLXUser>, SocialFriendSelectItem> {
public:
    void setSelectedData(const UserList* selected) { _selected = selected; }
    void setStrangerData(const UserList* strangers) { _strangers = strangers; }
    /// As `facebookFriendIds` gives them.
    void setFacebookFriends(const std::set<std::string>* ids) { _facebookFriends = ids; }
    void setActionCallback(SocialFriendSelectItem::ActionCallback callback) {
        _actionCallback = std::move(callback);
    }

private:
    std::shared_ptr<SocialFriendSelectItem> makeItem() override { return create<SocialFriendSelectItem>(); }
    void fill(SocialFriendSelectItem& item, const std::shared_ptr<KPLXUser>& user) override;

    const UserList* _selected = nullptr;
    const UserList* _strangers = nullptr;
    const std::set<std::string>* _facebookFriends = nullptr;
    SocialFriendSelectItem::ActionCallback _actionCallback;
};

/// Whether the list holds that very record.
bool holdsUser(const UserList* users, const std::shared_ptr<KPLXUser>& user);

} // namespace mirel::game
