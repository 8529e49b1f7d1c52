/*
 * Draws a person on a list row and loads their picture. showPerson() picks the network that stands
 * for the person, and show() uses such a network to choose between the stranger icon and the
 * network's photo. Each request gets a new frame in the holder, so a late answer can be told from
 * the current one. Facebook friends are matched through a set of prefixed ids.
 */
#include "game/module/social/util/SocialPhoto.h"

#include "game/module/social/SocialConnectionManager.h"
#include "game/module/social/pages/BaseSocialWindowPage.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "loading/CMS.h"
#include "platform/display/Display.h"

namespace mirel::game {

using namespace display;

namespace {

// The prefix keeps two kinds of id apart in one set: "12" becomes "fb:12" here and "kplx:12"
// below, so equal digits do not make two people match.
std::string facebookKey(const std::string& id) {
    return "fb:" + id;
}

std::string kplxKey(const std::string& id) {
    return "kplx:" + id;
}

} // namespace

std::set<std::string> facebookFriendIds() {
    std::set<std::string> ids;
    auto& social = SocialConnectionManager::instance();
    for (const auto& user : social.fbFriends()) {
        if (!user)
            continue;
        // A friend adds up to two keys, and either one is enough for a later match. An empty id
        // adds none, since people without an id would otherwise share a key.
        if (!user->kplxID().empty())
            ids.insert(kplxKey(user->kplxID()));
        if (const auto id = user->getID(social.fbNetwork()))
            ids.insert(facebookKey(*id));
    }
    return ids;
}

bool isFacebookFriend(const std::set<std::string>* lookup, const KPLXUser& user) {
    if (!lookup)
        return false;
    const auto facebookId = user.getID(SocialConnectionManager::instance().fbNetwork());
    return (!user.kplxID().empty() && lookup->contains(kplxKey(user.kplxID()))) ||
           (facebookId && lookup->contains(facebookKey(*facebookId)));
}

KPLXSocialNetwork showPerson(MovieClip& row, TextField* nameField, const std::shared_ptr<KPLXUser>& user,
                             bool stranger) {
    auto& social = SocialConnectionManager::instance();
    const KPLXSocialNetwork network =
        stranger || !user ? social.commNetwork() : social.getPreferredNetwork(*user);
    const struct {
        const char* clip;
        std::string_view frame;
        const KPLXSocialNetwork& network;
    } marks[] = {{"fbicon_mc", "facebook", social.fbNetwork()},
                 {"gcicon_mc", "gamecenter", social.gcNetwork()}};
    for (const auto& mark : marks) {
        if (auto* icon = row.findClip(mark.clip)) {
            icon->gotoAndStop(mark.frame);
            icon->setVisible(!stranger && user && user->getID(mark.network).has_value());
        }
    }
    const std::string name = social.getPreferredName(user.get(), network);
    row.setName(BaseSocialWindowPage::rowName(name));
    hud::UIHelper::setFittedName(nameField, name, [](std::string_view text) { return escapeHtml(text); });
    return network;
}

std::string SocialPhoto::strangerIconAddress() {
    const std::string icon = hud::constantText("STRANGER_ICON");
    return icon.empty() ? std::string() : loading::CMS::getFileUri("icons/" + icon);
}

void SocialPhoto::clear() {
    expire();
    // Letting go of the pointer alone would leave the frame among its parent's children, so it is
    // detached first.
    if (_frame && _frame->parent())
        _frame->parent()->removeChild(_frame.get());
    _frame = nullptr;
}

std::shared_ptr<Sprite> SocialPhoto::newFrame(DisplayObjectContainer& holder) {
    clear();
    // Measured after clear(), so the earlier picture cannot stretch the box. For a box of 50 by 40
    // at (5, 3), the frame sits at (5, 3) and its transparent shape runs from (0, 0) to (50, 40).
    const Rectangle box = holder.localBounds();
    _frame = create<Sprite>();
    _frame->setPosition(box.x, box.y);
    // The frame's first child gives the box that a photo covers.
    _frame->addNew<Shape>().graphics().beginFill(0, 0).drawRect(0, 0, box.width, box.height);
    holder.addChild(_frame);
    return _frame;
}

bool SocialPhoto::show(DisplayObjectContainer* holder, const std::shared_ptr<KPLXUser>& user,
                       const KPLXSocialNetwork& network, Callback<> onLanded) {
    // Having nothing to load is no refusal: the old picture goes and the answer is true, as it is
    // for the community network even without an icon.
    if (!holder || !user) {
        clear();
        return true;
    }
    auto frame = newFrame(*holder);
    auto& social = SocialConnectionManager::instance();
    if (network.value() == social.commNetwork().value()) {
        const std::string address = strangerIconAddress();
        if (!address.empty())
            hud::loadPicture(address, {this, [this, onLanded](const std::shared_ptr<BitmapData>& picture) {
                                           if (_frame && hud::UIHelper::fillHolder(_frame.get(), picture))
                                               onLanded();
                                       }});
        return true;
    }
    const Weak<Sprite> requested = frame.get();
    return social
        .getPhoto(network, user, frame, {this, [this, requested, onLanded] {
                                             // Two null pointers would compare equal, so the
                                             // requested frame must also still exist. A newer
                                             // show() makes the two differ, and onLanded is then
                                             // not called.
                                             if (requested.get() && requested.get() == _frame.get())
                                                 onLanded();
                                         }})
        .isSuccess();
}

} // namespace mirel::game
