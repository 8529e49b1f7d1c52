/*
 * Lets the player pick people from the networks and sends them invitations. rebuild and
 * performSearch gather the candidates and hand them to show, which drops those who may not be
 * invited and fills the carousel. The page and its row factory share one _selection: onRowToggled
 * and selectAll alter it, enableOk follows it, and send takes it. After a successful send the
 * invited people are recorded and the list is rebuilt without them.
 */
#include "game/module/social/pages/SocialWindowPageInviteFriends.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/social/KPLXUtils.h"
#include "game/module/social/SocialConnectionManager.h"
#include "game/module/social/util/SocialFilterController.h"
#include "game/module/social/util/SocialFriendSelectItem.h"
#include "hud/Shortcuts.h"
#include "platform/display/Display.h"
#include "system/ui/gesture/GestureCarousel.h"

namespace mirel::game {

using namespace display;

SocialWindowPageInviteFriends::SocialWindowPageInviteFriends() = default;
SocialWindowPageInviteFriends::~SocialWindowPageInviteFriends() = default;

MovieClip* SocialWindowPageInviteFriends::getSearchMC() const {
    return _clip ? _clip->findClip("search_mc") : nullptr;
}

void SocialWindowPageInviteFriends::init(const std::shared_ptr<MovieClip>& clip) {
    _clip = clip;
    _selection.clear();
    _shown.clear();
    if (_clip)
        setupUI();
}

void SocialWindowPageInviteFriends::setupUI() {
    hud::onClick(*_clip, "ok_btn", this, &SocialWindowPageInviteFriends::send);
    hud::onClick(*_clip, "selectAll_btn", this, &SocialWindowPageInviteFriends::selectAll);
    _factory = std::make_shared<SocialFriendSelectItemFactory>();
    _factory->setActionCallback({this, &SocialWindowPageInviteFriends::onRowToggled});
    // The factory holds the address of _selection, so later changes to it reach the rows without
    // another call.
    _factory->setSelectedData(&_selection);
    auto list = setupPeopleList(*_clip, {this, &SocialWindowPageInviteFriends::rebuild}, "InviteCarousel_mc", _factory);
    _filters = std::move(list.filters);
    _carousel = std::move(list.carousel);
}

void SocialWindowPageInviteFriends::onActivate(const std::optional<std::string>&) {
    if (!_clip)
        return;
    _selection.clear();
    if (_filters)
        _filters->update();
    else
        rebuild();
    setButtonEnabled(_clip->find("ok_btn"), false);
}

bool SocialWindowPageInviteFriends::mayBeInvited(const std::shared_ptr<KPLXUser>& user) {
    auto& social = SocialConnectionManager::instance();
    if (!user || holdsUser(&social.invitedUsers(), user))
        return false;
    return !social.getKPLXUserByKPLXID(user->kplxID(), &social.neighbors());
}

// Community members are left out here and turn up only in a search. With both filters off, or
// without a filter strip, the list is empty and show puts up the sign-in hint.
void SocialWindowPageInviteFriends::rebuild() {
    if (!_clip)
        return;
    auto& social = SocialConnectionManager::instance();
    UserList users;
    if (_filters && _filters->getFBEnabled())
        users.insert(users.end(), social.fbFriends().begin(), social.fbFriends().end());
    if (_filters && _filters->getGCEnabled())
        users.insert(users.end(), social.gcFriends().begin(), social.gcFriends().end());
    show(std::move(users));
    refillTexts();
}

bool SocialWindowPageInviteFriends::performSearch(const std::string& text) {
    if (!BaseSocialWindowPage::performSearch(text)) {
        rebuild();
        return false;
    }
    auto& social = SocialConnectionManager::instance();
    UserList users;
    // Matches the name a person has on that network, so someone on two networks may be added
    // twice; show takes the second out.
    const auto look = [&](bool on, const UserList& list, const KPLXSocialNetwork& network) {
        if (!on)
            return;
        for (const auto& user : list) {
            const std::string name = social.getNameForNetwork(user.get(), network);
            if (!name.empty() && KPLXUtils::nameMatches(name, text))
                users.push_back(user);
        }
    };
    look(_filters && _filters->getFBEnabled(), social.fbFriends(), social.fbNetwork());
    look(_filters && _filters->getGCEnabled(), social.gcFriends(), social.gcNetwork());
    look(_filters && _filters->getCommEnabled(), social.communityMembers(), social.commNetwork());
    show(std::move(users));
    return true;
}

// Takes the list by value because selectAll passes _shown itself, which is overwritten here. The
// page's clip must be set.
void SocialWindowPageInviteFriends::show(UserList users) {
    std::erase_if(users, [this](const auto& user) { return !mayBeInvited(user); });
    SocialConnectionManager::instance().filterOutDuplicates(users);
    _shown = std::move(users);
    const bool networkShown = _filters && (_filters->getFBEnabled() || _filters->getGCEnabled());
    // Only an iPhone has Game Center to sign in to.
    const char* signIn =
        KPLXUtils::is_iOS() ? "socialUI_noInvitesSignIn" : "socialUI_noInvitesSignInFacebook";
    showHint(_clip.get(), "nofriends_txt", networkShown ? "socialUI_noInvites" : signIn, _shown.empty());
    setButtonEnabled(_clip->find("selectAll_btn"), !_shown.empty());
    if (!_carousel)
        return;
    _factory->setData(_shown);
    _carousel->resetData();
    _carousel->update();
}

void SocialWindowPageInviteFriends::refillTexts() {
    // A refill would put the placeholder back into the search box while the player types into it.
    if (!searchBeingEdited())
        Utilities::setDynamicText(*_clip, true);
}

// Changes the selection only when the new state differs, so a repeated event adds no second entry.
void SocialWindowPageInviteFriends::onRowToggled(const std::shared_ptr<KPLXUser>& user, bool selected) {
    const bool held = holdsUser(&_selection, user);
    if (selected && !held)
        _selection.push_back(user);
    else if (!selected && held)
        std::erase(_selection, user);
    enableOk();
}

void SocialWindowPageInviteFriends::selectAll() {
    // Replaces the selection rather than adding to it: with A picked and a search showing B and C,
    // only B and C are selected afterwards. It is set before show, so that the rows made there
    // find themselves selected.
    _selection = _shown;
    show(_shown);
    enableOk();
}

void SocialWindowPageInviteFriends::enableOk() {
    if (_clip)
        setButtonEnabled(_clip->find("ok_btn"), !_selection.empty());
}

void SocialWindowPageInviteFriends::send() {
    if (_selection.empty())
        return;
    // The player may change the selection while the answer is on its way, so the callback works
    // with this copy and records just those who were sent.
    const UserList invited = _selection;
    SocialConnectionManager::instance().sendInvitesToUsers(
        invited, {this, [this, invited](const KPLXStatus& status) {
                      // After a failure the selection is left alone, and the player can send it
                      // again.
                      if (!_clip || !status.isSuccess())
                          return;
                      Log::info("successfully invited users");
                      auto& social = SocialConnectionManager::instance();
                      // setInvitedUsers gets the whole list, so the new people are appended to a
                      // copy of the old one. It has to come before rebuild, whose mayBeInvited
                      // check then leaves them out.
                      UserList all = social.invitedUsers();
                      all.insert(all.end(), invited.begin(), invited.end());
                      social.setInvitedUsers(std::move(all));
                      // Those who were invited leave the list, and with it the selection.
                      _selection.clear();
                      enableOk();
                      rebuild();
                  }});
}

// Can run again, or without init, as the pointers are tested and then cleared. The carousel goes
// before the factory and the selection its rows depend on, and the buttons lose their listeners
// while _clip is still set.
void SocialWindowPageInviteFriends::destroy() {
    if (_carousel)
        _carousel->destroy();
    if (_factory)
        _factory->destroy();
    if (_clip)
        for (const char* button : {"ok_btn", "selectAll_btn"})
            if (auto* clip = _clip->find(button))
                clip->removeEventListeners(this);
    if (_filters)
        _filters->destroy();
    _carousel = nullptr;
    _factory = nullptr;
    _filters = nullptr;
    _selection.clear();
    _shown.clear();
    _clip = nullptr;
    BaseSocialWindowPage::destroy();
}

} // namespace mirel::game
