/*
 * Draws the rows of a pick list and turns a touch into a tick. The factory's fill() gives a row
 * its person, which redraws it, and then ticks it if that person is selected. The tick is kept in
 * the sprite's frame label, "on" or "off", and a touch hands the new state to the callback without
 * changing the selected list.
 */
#include "game/module/social/util/SocialFriendSelectItem.h"

#include "game/module/social/SocialConnectionManager.h"
#include "game/module/social/pages/BaseSocialWindowPage.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "platform/display/Display.h"

namespace mirel::game {

using namespace display;

bool holdsUser(const UserList* users, const std::shared_ptr<KPLXUser>& user) {
    return users && std::ranges::find(*users, user) != users->end();
}

void SocialFriendSelectItem::onCreated() {
    _setItemSprite(hud::requireSkin("SocialFriendSelectItem_mc"));
}

void SocialFriendSelectItem::setData(const std::shared_ptr<KPLXUser>& user, bool stranger) {
    _user = user;
    _stranger = stranger;
    redraw();
}

bool SocialFriendSelectItem::ticked() const {
    return _sprite->currentLabel() == "on";
}

void SocialFriendSelectItem::select() {
    _sprite->gotoAndStop(std::string_view("on"));
}

void SocialFriendSelectItem::deselect() {
    _sprite->gotoAndStop(std::string_view("off"));
}

void SocialFriendSelectItem::reset() {
    _sprite->removeEventListeners(this);
    update();
}

void SocialFriendSelectItem::redraw() {
    // A row is drawn again for its next person, so earlier listeners go first and one touch stays
    // one toggle.
    _sprite->removeEventListeners(this);
    _sprite->addEventListener(MouseEvent::CLICK, this, &SocialFriendSelectItem::onTouch);
    auto* name = _sprite->findText("nameTxt.nameTxt");
    if (name) {
        // -1 marks a y not yet recorded. Later draws start from the recorded one, so a shift made
        // for one name does not carry over to the next.
        if (_nameY < 0)
            _nameY = name->y();
        name->setY(_nameY);
    }
    _network = showPerson(*_sprite, name, _user, _stranger);
    _photo.show(_sprite->findClip("image_mc"), _user, _network);
}

void SocialFriendSelectItem::onTouch() {
    const bool on = _sprite->currentLabel() == "off";
    _sprite->gotoAndStop(std::string_view(on ? "on" : "off"));
    _actionCallback(_user, on);
}

void SocialFriendSelectItemFactory::fill(SocialFriendSelectItem& item,
                                         const std::shared_ptr<KPLXUser>& user) {
    item.setActionCallback(_actionCallback);
    const bool unknownOnFacebook = _facebookFriends && user && !isFacebookFriend(_facebookFriends, *user);
    item.setData(user, holdsUser(_strangers, user) || unknownOnFacebook);
    // fill() can tick but not untick: the tick of a row's previous person goes in reset(), by way
    // of update().
    if (holdsUser(_selected, user))
        item.select();
}

} // namespace mirel::game
