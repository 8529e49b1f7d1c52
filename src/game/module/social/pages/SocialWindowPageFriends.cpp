/*
 * Lists the player's neighbours and acts on the buttons of their rows. init binds the clip and
 * builds the list, onActivate asks for fresh neighbours and fills it, and performSearch rebuilds
 * it from the neighbours that passes lets through. The page gives its factory a callback and a
 * pointer to its set of Facebook friend ids; the factory hands the callback to the rows, whose
 * clicks come back to friendListItemActionCallback. That leads to visit, or to the gift page
 * through switchState. When game data arrives, onGameData either rebuilds the list or just
 * refreshes the rows.
 */
#include "game/module/social/pages/SocialWindowPageFriends.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/social/KPLXUtils.h"
#include "game/module/social/SocialConnectionManager.h"
#include "game/module/social/util/SocialFilterController.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/Location.h"
#include "model/player/PlayerData.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/gesture/GestureCarousel.h"

namespace mirel::game {

using namespace display;

namespace {

constexpr const char* ASPIRATIONAL_WORLD = "Aspirational1_l";
constexpr const char* CAN_VISIT_ASPIRATIONAL = "CanVisitPellick_ps";
constexpr const char* VISITING_ASPIRATIONAL = "VISITING_ASPIRATIONAL_WORLD";

// The pointer leads into the manager's data, so the callers read it at once and do not keep it.
const Value* gameDataOf(const std::string& gameAccountId) {
    const auto& data = SocialConnectionManager::instance().neighborGameData();
    const auto found = data.find(gameAccountId);
    return found == data.end() ? nullptr : &found->second;
}

bool visitsAllowed() {
    // An empty constant and "false" in any case, such as "False", forbid visits; any other text,
    // even "0", allows them.
    const std::string allowed = hud::constantText("ALLOW_NEIGHBOR_VISITS");
    return !allowed.empty() && toLower(allowed) != "false";
}

} // namespace

// The row.

void SocialFriendListItem::onCreated() {
    _setItemSprite(hud::requireSkin("SocialFriendListItem_mc"));
}

void SocialFriendListItem::setData(const std::shared_ptr<KPLXUser>& user, bool stranger) {
    _user = user;
    _isStranger = stranger;
    updateUI();
}

void SocialFriendListItem::reset() {
    for (const char* button : {"visit_btn", "gift_btn"})
        if (auto* clip = _sprite->find(button))
            clip->removeEventListeners(this);
}

void SocialFriendListItem::updateUI() {
    // Rows are pooled and filled again, so the old listeners go first; otherwise one click could
    // be reported several times.
    reset();
    _assocSN = showPerson(*_sprite, _sprite->findText("name_txt"), _user, _isStranger);

    if (auto* visit = _sprite->find("visit_btn")) {
        visit->addEventListener(MouseEvent::CLICK, this, [this] { _actionCallback("visit", _user); });
        if (!visitsAllowed())
            visit->setVisible(false);
    }
    _sprite->setChildHtml("visit_btn.dynlabel_txt", hud::textOf("socialUI_visit_btn"));
    _sprite->setChildHtml("gift_btn.dynlabel_txt", hud::textOf("socialUI_gift_btn"));
    if (auto* gift = _sprite->find("gift_btn"))
        gift->addEventListener(MouseEvent::CLICK, this, [this] { _actionCallback("sendGift", _user); });

    showLevel();
    _photo.show(_sprite->findClip("image_mc"), _user, _assocSN);
}

void SocialFriendListItem::showLevel() {
    const Value* data = _user ? gameDataOf(_user->gameAccountID()) : nullptr;
    const std::string level = data ? (*data)["level"].toText() : std::string();
    // No game data, an empty level and "0" all hide the field. When the data arrives later, update
    // comes through here again and shows it.
    const bool shown = !level.empty() && level != "0";
    _sprite->setChildVisible("level_txt", shown);
    if (shown)
        _sprite->setChildHtml("level_txt", hud::textOf("LEVEL_LABEL") + " " + escapeHtml(level));
}

void SocialFriendListItemFactory::fill(SocialFriendListItem& item, const std::shared_ptr<KPLXUser>& user) {
    item.setActionCallback(_actionCallback);
    // A null user counts as a stranger, and that check comes first because isFacebookFriend is
    // given the dereferenced user.
    item.setData(user, !user || !isFacebookFriend(_fbFriendLookup, *user));
}

// The page.

SocialWindowPageFriends::SocialWindowPageFriends() = default;
SocialWindowPageFriends::~SocialWindowPageFriends() = default;

MovieClip* SocialWindowPageFriends::getSearchMC() const {
    return _clip ? _clip->findClip("search_mc") : nullptr;
}

void SocialWindowPageFriends::init(const std::shared_ptr<MovieClip>& clip) {
    // merge only adds ids, so the set keeps those of earlier showings.
    _fbFriendsLookup.merge(facebookFriendIds());
    // The clip must be set before setupUI, which reaches the search box through getSearchMC.
    _clip = clip;
    if (_clip)
        setupUI();
}

void SocialWindowPageFriends::setupUI() {
    _usersToList.clear();
    hud::onClick(*_clip, "add_btn", this, &SocialWindowPageFriends::onInvitePressed);
    _friendListItemFactory = std::make_shared<SocialFriendListItemFactory>();
    _friendListItemFactory->setActionCallback({this, &SocialWindowPageFriends::friendListItemActionCallback});
    // The factory holds the address of the set, so ids merged in later count for rows filled after
    // that without another call.
    _friendListItemFactory->setFBFriendLookup(&_fbFriendsLookup);
    auto list = setupPeopleList(*_clip, {this, &SocialWindowPageFriends::onChangeFilter}, "friendsListCarousel_mc",
                                _friendListItemFactory);
    _socialFilterController = std::move(list.filters);
    _friendsCarousel = std::move(list.carousel);
    SocialConnectionManager::instance().events().addEventListener(KPLXManager::NEIGHBOR_GAME_DATA_CHANGE, this,
                                                                  &SocialWindowPageFriends::onGameData);
}

void SocialWindowPageFriends::onActivate(const std::optional<std::string>&) {
    if (!_clip)
        return;
    _usersToList = SocialConnectionManager::instance().neighbors();
    // Players who joined since the last fetch are neighbours too: the list follows once they are fetched.
    SocialConnectionManager::instance().refreshNeighbors();
    setButtonEnabled(_clip->find("search_mc"), !_usersToList.empty());
    Utilities::setDynamicText(*_clip, true);
    if (_socialFilterController)
        _socialFilterController->update();
    else
        performSearch({});
}

bool SocialWindowPageFriends::performSearch(const std::string& text) {
    if (!_clip)
        return false;
    const bool searching = BaseSocialWindowPage::performSearch(text);
    const std::optional<std::string> search = searching ? std::optional(text) : std::nullopt;
    _usersToList.clear();
    _listedNeighbours = SocialConnectionManager::instance().neighbors();
    for (const auto& neighbour : _listedNeighbours)
        if (neighbour && passes(*neighbour, search))
            _usersToList.push_back(neighbour);
    showHint(_clip.get(), "nofriends_txt", "socialUI_noNeighbours", _usersToList.empty());
    if (_friendsCarousel) {
        _friendListItemFactory->setData(_usersToList);
        _friendsCarousel->resetData();
    }
    return searching;
}

bool SocialWindowPageFriends::passes(const KPLXUser& neighbour,
                                     const std::optional<std::string>& search) const {
    if (!_socialFilterController)
        return !search;
    auto& social = SocialConnectionManager::instance();
    // One entry that is on is enough. Facebook also needs the neighbour to be a known Facebook
    // friend; the other two filters let through every neighbour while no name is searched.
    const std::pair<bool, KPLXSocialNetwork> parts[] = {
        {_socialFilterController->getFBEnabled() && isFacebookFriend(&_fbFriendsLookup, neighbour),
         social.fbNetwork()},
        {_socialFilterController->getGCEnabled(), social.gcNetwork()},
        {_socialFilterController->getCommEnabled(), social.commNetwork()},
    };
    return std::ranges::any_of(parts, [&](const auto& part) {
        if (!part.first)
            return false;
        if (!search)
            return true;
        // The name is looked up per network: with only the GC filter on, a neighbour whose
        // Facebook name matches but whose name on the GC network does not is left out.
        const std::string name = social.getNameForNetwork(&neighbour, part.second);
        return !name.empty() && KPLXUtils::nameMatches(name, *search);
    });
}

void SocialWindowPageFriends::onChangeFilter() {
    // A log-in from the strip brings Facebook friends whom the page did not know when it was shown.
    _fbFriendsLookup.merge(facebookFriendIds());
    performSearch({});
}

void SocialWindowPageFriends::onGameData() {
    // The lists hold shared pointers and are compared by them, so a fetch that made new user
    // objects counts as a change even for the same people. Otherwise the rows stay and only show
    // their data anew.
    if (_clip && _listedNeighbours != SocialConnectionManager::instance().neighbors())
        return onChangeFilter();
    if (_friendsCarousel)
        _friendsCarousel->refresh();
}

void SocialWindowPageFriends::friendListItemActionCallback(const std::string& action,
                                                           const std::shared_ptr<KPLXUser>& user) {
    if (!user)
        return;
    if (action == "visit") {
        Log::info("visiting user with account: " + user->gameAccountID());
        return visit(user->gameAccountID());
    }
    if (action == "sendGift") {
        Log::info("sending gift to friend with ID: " + user->kplxID());
        // A visit goes by the game account id, the key of the game data, while a gift goes by the
        // kplxID. For the id 42 the text is "SOCIAL_GIFT:user=42": the page's label, then the text
        // for that page.
        return switchState("SOCIAL_GIFT:user=" + user->kplxID());
    }
    Log::warn("Error: friend list item is sending action " + action + " which is unhandled");
}

void SocialWindowPageFriends::onInvitePressed() {
    // Switching pages may destroy this one, which clears _clip; the copy keeps the clip alive long
    // enough for focusStage to look for its stage.
    const auto onStage = _clip;
    switchState("SOCIAL_INVITE");
    focusStage(onStage.get());
}

void SocialWindowPageFriends::visit(const std::string& gameAccountId) {
    const Value* data = gameDataOf(gameAccountId);
    if (!data)
        return visitError("no game data for " + gameAccountId);
    auto& world = model::Model::instance().worldModel();
    const std::string uid = (*data)["uid"].toText();
    const std::string worldName = (*data)["worldName"].toText();
    if (uid == world.visitingID())
        return alreadyThere(worldName);
    if (worldName.empty())
        return visitError("no world for " + gameAccountId);

    // A world name that contains the uid, such as "42_farm" for the uid 42, skips this block. Any
    // other name must be known to the location codec, and leads to the aspirational visit or to a
    // notice.
    if (!contains(worldName, uid)) {
        if (!model::Model::instance().locationCodec().contains(worldName))
            return visitError("target friend's world is not a valid FB world! world id, world name == " +
                              uid + "," + worldName);
        const double canVisit = model::player().getScalar(CAN_VISIT_ASPIRATIONAL);
        // The scalar matters for this one world only; other worlds known to the codec pass without
        // it. Written as !(canVisit > 0), the test also refuses a value that is not a number.
        if (worldName == ASPIRATIONAL_WORLD && !(canVisit > 0))
            return visitError("not able to visit aspirational yet. CanVisitPellick_ps == " +
                              toText(canVisit));
        if (world.isVisiting())
            return alreadyThere(worldName);
        Log::info("Visiting Aspirational World: " + worldName);
        // Set before the command goes out, so that it already holds while the command is handled.
        model::player().setScalar(VISITING_ASPIRATIONAL, 1);
        return shell::FrontController::instance().send("visitAspirationalWorld " + worldName);
    }

    auto* guided = hud::HUD::instance().guided();
    if (guided && guided->isActive())
        return visitError("GuidedExperienceControl is currently active");
    // Nothing in the game opens a neighbour's world yet: refused before anything locks, as the HUD would stay
    // locked and the model not ready for good.
    visitError("no neighbour's world can be opened");
}

// The player sees the same notice whatever the refusal; the reason goes to the log only.
void SocialWindowPageFriends::visitError(const std::string& reason) {
    Log::info("visit failed: " + reason);
    // Above the window, which stays open: a notice queued behind it would come only once the player left.
    SocialConnectionManager::instance().showPopup("NOTICE_ERROR_VISIT");
}

void SocialWindowPageFriends::alreadyThere(const std::string& world) {
    Log::error("already visiting " + world + "; home is " +
               model::Model::instance().worldModel().playerHomeWorld());
    SocialConnectionManager::instance().showPopup("NOTICE_ALREADY_THERE");
}

// May run twice or without init: the pointers are tested and then cleared, so a second call finds
// nothing left to destroy. The button's listeners come off while _clip is still set, the carousel
// goes before the factory that makes its rows, and the base call comes last. _fbFriendsLookup and
// _listedNeighbours keep their contents.
void SocialWindowPageFriends::destroy() {
    if (_friendsCarousel)
        _friendsCarousel->destroy();
    if (_friendListItemFactory)
        _friendListItemFactory->destroy();
    if (_socialFilterController)
        _socialFilterController->destroy();
    if (_clip)
        if (auto* add = _clip->find("add_btn"))
            add->removeEventListeners(this);
    SocialConnectionManager::instance().events().removeEventListeners(this);
    _usersToList.clear();
    _friendsCarousel = nullptr;
    _friendListItemFactory = nullptr;
    _socialFilterController = nullptr;
    _clip = nullptr;
    BaseSocialWindowPage::destroy();
}

} // namespace mirel::game
