/*
 * Logs the player in to the community network, Facebook and, on iOS, Game Center through the KPLX
 * SDK, then runs friends, gifts, invites, posts and photos on those sessions. init() starts a
 * chain in which the community log-in goes first, because it brings the account info that the gift
 * limits rest on; COMPLETE is dispatched at the chain's end. Answers arrive in callbacks that
 * refill the shared lists of friends, neighbours and requests. Accepted requests and the gifts
 * they bring are also written to local storage, and the first request list that a run fetches well
 * sets off the work a former run left undone. Two switches, FAKE_LOGIN and FAKE_DATA, replace
 * parts of this with made-up answers.
 */
#include "game/module/social/KPLXManager.h"

#include "core/vexlin/VexlinContext.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/module/gifts/GiftsModule.h"
#include "game/module/social/KPLXPhotoCache.h"
#include "game/module/social/KPLXUtils.h"
#include "game/module/social/NeighborGameData.h"
#include "kplx/controllers/KPLXController.h"
#include "kplx/types/KPLXArray.h"
#include "model/Model.h"
#include "model/content/GiftType.h"
#include "model/content/ViralType.h"
#include "platform/LocalStorage.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "shell/AuthenticationManager.h"

#include <algorithm>

namespace mirel::game {

using kplx::KPLXArray;
using kplx::KPLXDictionary;
using kplx::KPLXFriendFilter;
using kplx::KPLXRequestType;
using kplx::KPLXResult;

namespace {

constexpr int FAKE_FRIENDS = 75;
// generateFakeRequests() makes this many invitations and as many gifts, so a full fake list holds
// 2 * 3 = 6 requests.
constexpr int FAKE_REQUESTS_OF_A_TYPE = 3;
constexpr double FAKE_REQUEST_IDS = 32847193;
constexpr const char* FAKE_FACEBOOK_ID = "100000000000001";
constexpr const char* FAKE_GAME_ACCOUNT_ID = "fake-game-account";
/// The entry of local storage that holds the accepts that left, or are about to, and that the network has not
/// answered.
constexpr const char* UNANSWERED_ACCEPTS = "mirel.unansweredAccepts";
/// The entry of local storage that holds the gifts that the network accepted and whose claims the game has
/// not answered yet.
constexpr const char* UNCLAIMED_GIFTS = "mirel.unclaimedGifts";

KPLXStatus status(std::int32_t value) {
    return KPLXStatus(value);
}

std::string firstWord(const std::string& name) {
    return before(name, " ");
}

/// The game's clock, which follows the game server's: the social network counts its days by its own, and
/// players move the device's. The device's serves only until the game has a clock.
std::int32_t nowInSeconds() {
    // A NaN time means that the game has no clock yet. The milliseconds are rounded, not cut:
    // 5,600 ms gives 6 seconds and 5,400 ms gives 5. The result is compared with the expiry times
    // of the account info, so both must stay in seconds.
    const EpochMs now = model::Model::instance().time();
    return toInt(roundHalfUp((std::isnan(now) ? platform::Time::epochMs() : now) / 1000));
}

} // namespace

/// One gift or material send, from its call to its single completion.
struct KPLXManager::Send {
    // One object serves both networks: sendTo puts a group in its recipients right before the SDK
    // call, and the caller gets this same request back at completion.
    std::shared_ptr<KPLXRequest> request;
    SendRequestCallback onComplete;
    // The KPLXSocialNetwork bits of the networks that the request goes to. It must be complete
    // before the first send, since an answer is compared with it.
    std::int32_t networks = 0;
    // The bits of the networks that have answered. The send is complete when this equals networks.
    std::int32_t finished = 0;
    // Both statuses start as SUCCESS, so a network that was not asked does not turn the combined
    // result into a failure.
    KPLXStatus facebookStatus{KPLXStatus::SUCCESS};
    KPLXStatus communityStatus{KPLXStatus::SUCCESS};
};

kplx::IKPLX& KPLXManager::sdk() const {
    return kplx::KPLXController::instance();
}

bool KPLXManager::GAMECENTER_ENABLED() const {
    return KPLXUtils::is_iOS();
}

// This switch lifts the gift limits and makes getNeighbors() answer without the network.
// FAKE_LOGIN is a separate one, which replaces sessions, friends and requests, so either can be on
// without the other.
bool KPLXManager::FAKE_DATA() const {
    return shell::Properties::instance().flag("KPLXFakeData");
}

// The library has to be initialized before any log-in, so a failure ends here: no log-in starts
// and this path dispatches no COMPLETE.
void KPLXManager::init() {
    Log::info("KPLXManager init()");
    if (FAKE_LOGIN())
        Log::info("-------------- KPLXManager using FAKE LOGIN ------------");
    if (FAKE_DATA())
        Log::info("-------------- KPLXManager using FAKE DATA ------------");

    KPLXDictionary settings;
    // An empty setting is passed as no value at all, not as an empty string.
    settings.setValue("kplxServerURL", KPLX_SERVER_URL.empty() ? std::nullopt : std::optional(KPLX_SERVER_URL));
    settings.setValueFromInt("useKPLXServer", 1);
    settings.setValue("rwtGameID", RWT_GAME_ID.empty() ? std::nullopt : std::optional(RWT_GAME_ID));

    const KPLXStatus initialized = sdk().initializeLibrary(settings);
    if (!initialized.isSuccess())
        return Log::error("Error! KPLX failed to initialize! status code = " + initialized.toString());
    startInitialLogin();
}

// The flag is raised before the log-in answers, so a second call does nothing, whether the first
// one succeeded, failed or is still under way.
void KPLXManager::startInitialLogin() {
    if (std::exchange(_initialLoginStarted, true))
        return;
    login(_commNetwork, {this, &KPLXManager::onCommunityLoggedIn});
}

// Second step of the log-in chain. login() answers INVALID_STATE when there is no user ID, which
// is normal on a first run and so is logged as information. Any other failure is logged as an
// error. In both cases the chain stops before Facebook and COMPLETE is not dispatched.
void KPLXManager::onCommunityLoggedIn(const KPLXStatus& loggedIn) {
    if (loggedIn.is(KPLXStatus::INVALID_STATE))
        return Log::info("No game account ID, you're probably running the game for the first time.");
    if (!loggedIn.isSuccess())
        return Log::error("Unknown error " + loggedIn.toString() + " while logging into SN_COMMUNITY.");

    // The continuation ignores its status, so Game Center gets its turn after Facebook was
    // skipped, failed or succeeded. Game Center, when enabled, is the last step and is given no
    // continuation, which makes loginLogic() dispatch COMPLETE itself.
    loginLogic(_fbNetwork, {this, [this] {
                                if (GAMECENTER_ENABLED())
                                    loginLogic(_gcNetwork, {});
                                else
                                    dispatchComplete();
                            }});
}

// Runs one optional step of the chain. An empty continuation marks the last step and leads to
// dispatchComplete(). The continuation is always told SUCCESS, because a failed log-in to one of
// these networks must not hold up the rest.
void KPLXManager::loginLogic(const KPLXSocialNetwork& network, SocialStatusCallback continuation) {
    const auto next = [this, continuation] {
        if (continuation)
            continuation(KPLXStatus(KPLXStatus::SUCCESS));
        else
            dispatchComplete();
    };
    // A network that is not authorized is passed over without opening a session.
    if (!sdk().isSNAuthorized(network))
        return next();
    login(network, {this, [next](const KPLXStatus&) { next(); }});
}

// _isReady is raised after dispatchEvent() returns, so a listener that reads it from inside the
// event still finds the old value.
void KPLXManager::dispatchComplete() {
    dispatchEvent(Event::COMPLETE);
    _isReady = true;
}

// Opens a session for one network and leads into onSessionOpened(), which fetches what that
// network needs before it calls onComplete. The callback is called without a check, so callers
// have to pass one. With no user ID or with a fake log-in it is called before this method returns.
void KPLXManager::login(const KPLXSocialNetwork& network, SocialStatusCallback onComplete) {
    const std::string gameAccountID = shell::AuthenticationManager::instance().userId();
    if (gameAccountID.empty())
        return onComplete(status(KPLXStatus::INVALID_STATE));
    Log::info("gameAccountID = " + gameAccountID);

    if (FAKE_LOGIN()) {
        fillFakeFriends();
        generateFakeRequests();
        return onComplete(status(KPLXStatus::SUCCESS));
    }

    // The settings describe all the networks in use, whichever one is being opened, each in its
    // own dictionary under the network's toString(). Game Center has nothing to set, so it gets an
    // empty dictionary, on iOS alone.
    KPLXDictionary settings;
    auto community = std::make_shared<KPLXDictionary>();
    community->setValue("gameAccountID", gameAccountID);
    community->setValue("userLang", model::Model::instance().locale());
    // The account's own key, by which the network knows that this device speaks for the account.
    if (const auto& authKey = vexlin::VexlinContext::AUTHKEY(); authKey.hasValue())
        community->setValue("authKey", authKey.value().toText());
    settings.setValueFromDictionary(_commNetwork.toString(), community);
    auto facebook = std::make_shared<KPLXDictionary>();
    facebook->setValue("appID", FACEBOOK_APP_ID);
    facebook->setValue("permissions", FACEBOOK_PERMISSIONS);
    settings.setValueFromDictionary(_fbNetwork.toString(), facebook);
    if (GAMECENTER_ENABLED())
        settings.setValueFromDictionary(_gcNetwork.toString(), std::make_shared<KPLXDictionary>());

    sdk().openSession(network, settings,
                      {this, [this, network, onComplete](const std::shared_ptr<KPLXResult>& result) {
                           if (result)
                               onSessionOpened(network, *result, onComplete);
                       }});
}

// Turns the SDK's answer into state: the player handle for any network, the account info for the
// community, and then the friend lists. onComplete is held back until the community list and the
// requests are in, where this network leads to fetching them.
void KPLXManager::onSessionOpened(const KPLXSocialNetwork& network, const KPLXResult& result,
                                  SocialStatusCallback onComplete) {
    const KPLXStatus opened = result.getStatusForNetwork(network);
    Log::info("opensession complete status = " + opened.toString());

    // An ID mapping conflict is settled with CANCEL, yet the caller still gets the conflict
    // status, since no session came of it for this class: the handle, account info and friends are
    // left as they were. If the settling itself fails, that failure is reported instead.
    if (opened.is(KPLXStatus::ID_MAPPING_CONFLICT_CASE_1) || opened.is(KPLXStatus::ID_MAPPING_CONFLICT_CASE_2)) {
        const KPLXStatus resolved = sdk().setIDMappingConflictResolution(
            kplx::KPLXIDMappingConflictResolution(kplx::KPLXIDMappingConflictResolution::CANCEL));
        if (!resolved.isSuccess()) {
            Log::error("Error calling set ID mapping conflict resolution on KPLX server.");
            return onComplete(resolved);
        }
        return onComplete(opened);
    }
    if (!opened.isSuccess())
        return onComplete(opened);

    _playerHandle = sdk().getPlayerHandle();
    switch (network.value()) {
    case KPLXSocialNetwork::COMMUNITY: {
        const auto account = result.getDictionaryForNetwork(_commNetwork);
        if (!account)
            Log::error("-> openSessionRes dump: " + result.toString());
        // The gift limits and counts come from this object. Until it exists, canAcceptGifts() and
        // canUserBeSentGift() answer false unless fake data is on.
        _userAccountInfo = std::make_shared<kplx::KPLXUserAccountInfo>(account.get());
        // A Facebook log-in follows, and it fetches the neighbours.
        if (sdk().isSNAuthorized(_fbNetwork))
            return onComplete(status(KPLXStatus::SUCCESS));
        return fetchFriends(_commNetwork, onComplete);
    }
    case KPLXSocialNetwork::FACEBOOK:
        // Both fetches are started, but onComplete hangs on the community one alone, so the
        // Facebook friends may still be on their way when the log-in completes. The community list
        // is fetched here because the community log-in leaves it out when Facebook is authorized.
        fetchFriends(_fbNetwork, {});
        return fetchFriends(_commNetwork, onComplete);
    case KPLXSocialNetwork::GAMECENTER:
        return onComplete(status(KPLXStatus::SUCCESS));
    default:
        return fetchFriends(network, onComplete);
    }
}

// Takes a network's users out of a result, without null entries, so code that walks the lists may
// dereference them. A missing or unreadable array gives an empty list.
UserList KPLXManager::sortedUsers(const KPLXResult& result, const KPLXSocialNetwork& network) const {
    UserList users;
    if (const auto array = result.getKPLXArrayForNetwork(network)) {
        for (auto& user : array->toUserArray().value_or(UserList{})) {
            if (user)
                users.push_back(std::move(user));
        }
    }
    // Game Center keeps the order the SDK gave. The others are sorted by the first word of the
    // name, and the stable sort keeps ties in place: "Bea Stone", "Al Young", "Bea Adams" becomes
    // "Al Young", "Bea Stone", "Bea Adams".
    if (!network.is(KPLXSocialNetwork::GAMECENTER))
        std::ranges::stable_sort(users, [this](const auto& a, const auto& b) { return sortsBefore(a.get(), b.get()); });
    return users;
}

// Fetches one network's list and replaces the one held. "No data" counts as an empty list and as
// success, so a player without friends does not fail the log-in. After any other failure the old
// list stays and the caller gets GENERIC_ERROR, while the real status goes to the log.
void KPLXManager::fetchFriends(const KPLXSocialNetwork& network, SocialStatusCallback onComplete) {
    const KPLXDictionary noFilter;
    const auto answer = [this, network, onComplete](const std::shared_ptr<KPLXResult>& result) {
        if (!result)
            return;
        const KPLXStatus fetched = result->getStatusForNetwork(network);
        if (!fetched.isSuccess() && !KPLXUtils::isNoDataAvailable(fetched)) {
            Log::error("Error trying to getfriends(" + network.toString() + ") status is: " + fetched.toString());
            return onComplete(status(KPLXStatus::GENERIC_ERROR));
        }
        UserList users = fetched.isSuccess() ? sortedUsers(*result, network) : UserList{};
        switch (network.value()) {
        case KPLXSocialNetwork::FACEBOOK:
            _fbFriends = std::move(users);
            return onComplete(status(KPLXStatus::SUCCESS));
        case KPLXSocialNetwork::GAMECENTER:
            _gcFriends = std::move(users);
            return onComplete(status(KPLXStatus::SUCCESS));
        case KPLXSocialNetwork::COMMUNITY:
            _neighbors = std::move(users);
            fetchNeighborGameData();
            // The neighbours must be in place before the requests arrive, because getRequests()
            // looks up the senders in them: against an old list, a known neighbour would pass for
            // a new sender. onComplete waits for this last step.
            getRequests({this, [onComplete](const KPLXStatus& refreshed) {
                             // Having no requests is no failure of the log-in, so that status is
                             // turned into SUCCESS; the others pass through.
                             onComplete(KPLXUtils::isNoDataAvailable(refreshed) ? status(KPLXStatus::SUCCESS)
                                                                                 : refreshed);
                         }});
            return;
        default:
            return onComplete(status(KPLXStatus::SUCCESS));
        }
    };
    // The value returned at once is used for logging alone. The lists and onComplete depend on the
    // callback.
    const auto immediate = sdk().getFriends(network, KPLXFriendFilter(KPLXFriendFilter::NONE), &noFilter, 0,
                                            LIST_LIMIT, {this, answer});
    if (immediate && immediate->hasError() && !KPLXUtils::isNoDataAvailable(immediate->getStatusForNetwork(network)))
        Log::error("Error getting Facebook/Community/GameCenter friends.");
}

// Replaces the neighbours after a refetch. The caller must already have turned away real errors,
// since any status but success empties the list here. Unlike fetchFriends(), this does not ask for
// requests, so a refetch that getRequests() set off does not lead back into getRequests().
void KPLXManager::takeNeighbors(const KPLXResult& result, const KPLXStatus& fetched) {
    _neighbors = fetched.isSuccess() ? sortedUsers(result, _commNetwork) : UserList{};
    fetchNeighborGameData();
}

/// The networks know people; their levels and worlds are the game server's.
void KPLXManager::fetchNeighborGameData() {
    // The game server is asked by game account, so a neighbour without one is left out and gets no
    // game data.
    Strings accounts;
    for (const auto& neighbour : _neighbors) {
        if (!neighbour->gameAccountID().empty())
            accounts.push_back(neighbour->gameAccountID());
    }
    // The answer is merged into the data already held: accounts that it does not name keep their
    // entries. The event goes out once, after all the answered accounts are stored, so listeners
    // see the whole update.
    NeighborGameData::request(accounts, {this, [this](const Value& known) {
                                             for (const auto& [account, data] : known.members())
                                                 setGameDataForNeighbor(account, data);
                                             dispatchEvent(NEIGHBOR_GAME_DATA_CHANGE);
                                         }});
}

// The handle held here changes after the network has agreed to it, so a refused name leaves the
// old one in place. The callback gets the network's status in both cases.
void KPLXManager::changePlayerHandle(const std::string& handle, SocialStatusCallback callback) {
    sdk().changePlayerHandle(handle, {this, [this, handle, callback](const KPLXStatus& changed) {
                                          if (changed.isSuccess())
                                              _playerHandle = handle;
                                          else
                                              Log::error("Error setting new player handle! status = " +
                                                         changed.toString());
                                          callback(changed);
                                      }});
}

bool KPLXManager::isLoggedIn(std::optional<KPLXSocialNetwork> network) {
    if (network)
        return sdk().isSNLoggedIn(*network);
    // With no network named, the question is whether Facebook or Game Center is logged in. A
    // community session alone answers false; ask for that network by name.
    return sdk().isSNLoggedIn(_fbNetwork) || (GAMECENTER_ENABLED() && sdk().isSNLoggedIn(_gcNetwork));
}

bool KPLXManager::isAuthorized(std::optional<KPLXSocialNetwork> network) {
    if (network)
        return sdk().isSNAuthorized(*network);
    return sdk().isSNAuthorized(_fbNetwork) || (GAMECENTER_ENABLED() && sdk().isSNAuthorized(_gcNetwork));
}

// A network that is not logged in is answered with INVALID_STATE right away, without a call to the
// SDK.
void KPLXManager::logout(const KPLXSocialNetwork& network, SocialStatusCallback onComplete) {
    if (!sdk().isSNLoggedIn(network))
        return onComplete(status(KPLXStatus::INVALID_STATE));
    sdk().closeSession(network, {this, [this, network, onComplete](const std::shared_ptr<KPLXResult>& result) {
                                     if (!result)
                                         return;
                                     // The network's friend list is dropped whatever status the
                                     // closing has. Closing the community session leaves the
                                     // neighbours as they are.
                                     if (network == _fbNetwork)
                                         _fbFriends.clear();
                                     else if (network == _gcNetwork)
                                         _gcFriends.clear();
                                     onComplete(result->getStatusForNetwork(network));
                                 }});
}

// Facebook goes before Game Center, and Game Center counts on iOS alone. The community network is
// the fallback and is returned without checking that the user has an ID there.
KPLXSocialNetwork KPLXManager::getPreferredNetwork(const KPLXUser& user) const {
    if (user.getID(_fbNetwork))
        return _fbNetwork;
    if (GAMECENTER_ENABLED() && user.getID(_gcNetwork))
        return _gcNetwork;
    return _commNetwork;
}

// With a list given, that list alone is searched, and a miss is not looked up elsewhere. Without
// one, the manager's own lists are searched in the order of the loop below, so somebody who is
// both a Facebook friend and a neighbour is returned as the object in the Facebook list. A miss
// gives null.
std::shared_ptr<KPLXUser> KPLXManager::getKPLXUserByKPLXID(const std::string& kplxID,
                                                           const UserList* specificArray) const {
    const auto findIn = [&](const UserList& users) -> std::shared_ptr<KPLXUser> {
        const auto found = std::ranges::find_if(users, [&](const auto& user) { return user && user->kplxID() == kplxID; });
        return found == users.end() ? nullptr : *found;
    };
    if (specificArray)
        return findIn(*specificArray);
    for (const UserList* users : {&_fbFriends, &_gcFriends, &_neighbors, &_communityMembers}) {
        if (users == &_gcFriends && !GAMECENTER_ENABLED())
            continue;
        if (auto found = findIn(*users))
            return found;
    }
    return nullptr;
}

// A Facebook first or last name wins whenever the user has one, whatever network was asked for.
// After that come the Game Center name, on iOS, and the community name. A null user or an empty
// name gives no value, which sortsBefore() relies on to put the nameless last.
std::optional<std::string> KPLXManager::getPreferredName(const KPLXUser* user,
                                                         std::optional<KPLXSocialNetwork> network) const {
    if (!user)
        return std::nullopt;
    const auto first = user->getFirstName(_fbNetwork);
    const auto last = user->getLastName(_fbNetwork);
    const auto gameCenter = user->getUserName(_gcNetwork);
    const auto community = user->getUserName(_commNetwork);
    const auto asked = [&](const KPLXSocialNetwork& which) { return network && *network == which; };

    std::string name;
    // First "Ann" and last "Lee" give "Ann Lee"; "Lee" alone gives "Lee" with no leading space.
    // When Facebook was asked for and both are missing, the name stays empty and the other
    // networks are not tried.
    if (asked(_fbNetwork) || first || last)
        name = first.value_or("") + (first && last ? " " : "") + last.value_or("");
    else if ((asked(_gcNetwork) || gameCenter) && GAMECENTER_ENABLED())
        name = gameCenter.value_or("");
    else if (asked(_commNetwork) || community)
        name = community.value_or("");
    return name.empty() ? std::nullopt : std::optional(name);
}

std::optional<std::string> KPLXManager::getNameForNetwork(const KPLXUser* user,
                                                          const KPLXSocialNetwork& network) const {
    return getPreferredName(user, network);
}

bool KPLXManager::sortsBefore(const KPLXUser* a, const KPLXUser* b) const {
    const auto first = getPreferredName(a);
    const auto second = getPreferredName(b);
    // A user with a name goes before one without, and two nameless users are equal. That keeps the
    // comparison a strict weak ordering, which std::ranges::stable_sort requires.
    if (!first || !second)
        return first && !second;
    // This is a plain string comparison, so case matters: "Zoe" sorts before "ann", as capitals
    // have lower character codes.
    return firstWord(*first) < firstWord(*second);
}

void KPLXManager::setGameDataForNeighbor(const std::string& neighborID, const Value& gameData) {
    // Null data is not stored, so an answer without content does not wipe out what is already
    // known of a neighbour.
    if (!neighborID.empty() && !gameData.isNull())
        _neighborGameData[neighborID] = gameData;
}

// Fetches the neighbours and their game data, but no requests. The returned SUCCESS says no more
// than that the call was made; the network's own answer, "no data" included, goes to the callback.
KPLXStatus KPLXManager::getNeighbors(SocialStatusCallback onComplete) {
    if (FAKE_DATA()) {
        onComplete(status(KPLXStatus::SUCCESS));
        return status(KPLXStatus::SUCCESS);
    }
    const KPLXDictionary noFilter;
    sdk().getFriends(_commNetwork, KPLXFriendFilter(KPLXFriendFilter::NONE), &noFilter, 0, LIST_LIMIT,
                     {this, [this, onComplete](const std::shared_ptr<KPLXResult>& result) {
                          if (!result)
                              return;
                          const KPLXStatus fetched = result->getStatusForNetwork(_commNetwork);
                          if (!fetched.isSuccess() && !KPLXUtils::isNoDataAvailable(fetched))
                              return;
                          takeNeighbors(*result, fetched);
                          onComplete(fetched);
                      }});
    return status(KPLXStatus::SUCCESS);
}

// Refills _requests from the network, adds the accepts still waiting for an answer, and looks for
// senders nobody knows yet. The first usable answer of the run also restarts unfinished accepts
// and claims. As in getNeighbors(), the outcome is in the callback and not in the returned status.
KPLXStatus KPLXManager::getRequests(SocialStatusCallback callback) {
    if (FAKE_LOGIN()) {
        generateFakeRequests();
        callback(status(KPLXStatus::SUCCESS));
        return status(KPLXStatus::SUCCESS);
    }
    sdk().getRequests(0, LIST_LIMIT,
                      {this, [this, callback](const KPLXStatus& fetched, const std::shared_ptr<KPLXDictionary>& found) {
                           // The list is emptied before the status is looked at, so after a failed
                           // fetch it holds nothing but the kept accepts that are added below.
                           _requests = RequestList{};
                           if (fetched.isSuccess() && found) {
                               const auto types = found->getValueAsKPLXArray("requestTypes");
                               // "requestTypes" holds the numbers of the types that are present.
                               // The requests of a type lie under a key of their own, which is
                               // that type's toString(). A missing or unreadable array counts as
                               // empty.
                               for (const double type : types ? types->toIntArray().value_or(std::vector<double>{})
                                                              : std::vector<double>{}) {
                                   const auto ofType =
                                       found->getValueAsKPLXArray(KPLXRequestType(toInt(type)).toString());
                                   for (auto& request : ofType ? ofType->toRequestArray().value_or(RequestList{})
                                                               : RequestList{}) {
                                       if (request)
                                           _requests.push_back(std::move(request));
                                   }
                               }
                           }
                           // The kept accepts are added once the network's list is complete,
                           // because they are compared with it, and before the senders are
                           // checked, so that their senders are looked up too.
                           listUnansweredAccepts();
                           refreshNeighboursForNewSenders();
                           const bool listed = fetched.isSuccess() || KPLXUtils::isNoDataAvailable(fetched);
                           // The flag is exchanged only when the list was answered, thanks to the
                           // short circuit of &&. A failed fetch therefore leaves it down and the
                           // next fetch gets the chance, while a later good fetch does not send
                           // the same accepts again.
                           if (listed && !std::exchange(_keptAcceptsSettled, true))
                               settleKeptAccepts();
                           callback(fetched);
                       }});
    return status(KPLXStatus::SUCCESS);
}

/// A player who joined after the neighbours were fetched is one of them too: a request from someone that no
/// list holds fetches the neighbours again, once for each such sender.
void KPLXManager::refreshNeighboursForNewSenders() {
    bool someoneNew = false;
    for (const auto& request : _requests) {
        const std::string id = request && request->sender ? request->sender->kplxID() : std::string();
        // _strangeSenders remembers whom a refetch was already made for. Without it, a sender who
        // is still in no list after the refetch would cause another one on each call of
        // getRequests().
        if (id.empty() || getKPLXUserByKPLXID(id) || contains(_strangeSenders, id))
            continue;
        _strangeSenders.push_back(id);
        someoneNew = true;
    }
    // One fetch serves all the new senders: three unknown ones in a list make one call, not three.
    if (someoneNew)
        getNeighbors();
}

/// Lists again the accepted requests whose answer never came, which a fresh list of the network may lack.
void KPLXManager::listUnansweredAccepts() {
    for (const auto& kept : unansweredAccepts()) {
        // Matching by ID keeps a request that is both in the network's list and on the device from
        // being listed twice.
        if (std::ranges::none_of(_requests, [&](const auto& request) { return request->requestID == kept->requestID; }))
            _requests.push_back(kept);
        else // still listed, so the network never took it, nor counted it
            std::erase(_countedBeforeThisRun, kept->requestID);
    }
}

/// Also those of an earlier run of the game, which stopped before the network answered them.
RequestList& KPLXManager::unansweredAccepts() {
    // The list is read from storage on first use. Code that changes it has to get it here and not
    // through the member: storing writes the whole list, so a change made before the first read
    // would overwrite what an earlier run had kept.
    if (std::exchange(_unansweredAcceptsRead, true))
        return _unansweredAccepts;
    _unansweredAccepts = storedRequests(UNANSWERED_ACCEPTS);
    // The network that took them counted them among the day's accepts, which this run was told of.
    for (const auto& request : _unansweredAccepts)
        _countedBeforeThisRun.push_back(request->requestID);
    return _unansweredAccepts;
}

void KPLXManager::storeUnansweredAccepts() {
    storeRequests(UNANSWERED_ACCEPTS, _unansweredAccepts, "The accepts that the network has not answered");
}

RequestList& KPLXManager::unclaimedGifts() {
    // Read on first use, as the unanswered accepts are, and with the same rule: go through this
    // method before changing or storing the list, or the gifts of an earlier run are overwritten.
    if (!std::exchange(_unclaimedGiftsRead, true))
        _unclaimedGifts = storedRequests(UNCLAIMED_GIFTS);
    return _unclaimedGifts;
}

// Reads a kept list back. A failed read gives an empty list, and an entry that cannot be parsed or
// has no request ID is skipped, because answers and claims are matched by that ID.
RequestList KPLXManager::storedRequests(const char* entry) {
    RequestList requests;
    const Value stored = platform::LocalStorage::read(entry).valueOr({});
    for (Value kept : stored.items()) {
        auto request = std::make_shared<KPLXRequest>();
        if (request->fromJSON(kept).isSuccess() && !request->requestID.empty())
            requests.push_back(std::move(request));
    }
    return requests;
}

// Writes the list as a whole, replacing the entry. A request that cannot be turned into JSON is
// left out. A failed write is logged as a warning, and the list in memory still serves this run.
void KPLXManager::storeRequests(const char* entry, const RequestList& requests, std::string_view what) {
    Value kept = Value::list();
    for (const auto& request : requests) {
        if (auto written = request->toJSON())
            kept.push(std::move(*written));
    }
    if (const auto stored = platform::LocalStorage::write(entry, kept); !stored)
        Log::warn(fmt::format("{} cannot be kept: {}", what, stored.error()));
}

namespace {
// Two objects are the same request when their IDs match, since one request can be held as separate
// objects, one from the network and one read from storage. A null matches nothing, not even
// another null.
bool sameRequest(const std::shared_ptr<KPLXRequest>& one, const std::shared_ptr<KPLXRequest>& other) {
    return one && other && one->requestID == other->requestID;
}
} // namespace

// Accepts or declines the given requests, or all those listed when none are given, narrowed to one
// type if type is set. The steps are bound to their order: keep the accepts on the device, send,
// take the completed ones off the list, keep and claim the gifts, drop the kept accepts, then
// report.
void KPLXManager::replyRequests(bool accept, std::optional<RequestList> requestsArray, ReplyCallback onComplete,
                                std::optional<std::int32_t> type) {
    if (FAKE_LOGIN())
        return onComplete(status(KPLXStatus::SUCCESS), std::nullopt);

    // The answer is worked out against this copy, so changes to _requests while the reply is under
    // way do not alter what was sent.
    RequestList sent = requestsToReply(requestsArray.value_or(_requests), type);
    KPLXArray ids;
    for (const auto& request : sent)
        ids.pushValue(request->requestID);

    // An accept is on the device before it leaves: a game that stops before the answer sends it again at its
    // next start, and the network answers it as it did the first time.
    keepUntilAnswered(accept, sent, false);
    Log::info(fmt::format("{} {} requests", accept ? "Accepting" : "Declining", sent.size()));
    const kplx::KPLXReplyType reply(accept ? kplx::KPLXReplyType::ACCEPT : kplx::KPLXReplyType::DECLINE);
    sdk().replyRequests(
        reply, ids,
        {this, [this, accept, sent, onComplete](const KPLXStatus& replied,
                                                const std::shared_ptr<KPLXDictionary>& outcome) {
             // On failure the requests stay listed and the accepts stay kept on the device, so the
             // next run of the game sends them again. No gifts are handed on.
             if (!replied.isSuccess())
                 return onComplete(replied, RequestList{});
             const Replied done =
                 takeReplied(accept, sent, outcome ? outcome->getValueAsKPLXArray("complete") : nullptr);
             // The gifts are kept to be claimed before the accepts that brought them are let go.
             claimGifts(done.acceptedGifts);
             // An answer settles all that was sent, not just what completed. If two of three
             // accepts went through, all three leave the kept list; the third stays in _requests
             // and can be accepted anew.
             keepUntilAnswered(accept, sent, true);
             if (done.neighboursChanged)
                 refreshNeighboursAfterReply(done.status, done.acceptedGifts, onComplete);
             else
                 onComplete(done.status, done.acceptedGifts);
         }});
}

/// Only the requests that go out count: those that the type leaves out are neither answered nor failed, and one named
/// twice is still answered, and its gift claimed, once.
RequestList KPLXManager::requestsToReply(const RequestList& requests, std::optional<std::int32_t> type) {
    RequestList sent;
    for (const auto& request : requests) {
        if (!request || (type && !request->type.is(*type)))
            continue;
        // A repeated request is taken once, at its first place: A, B, A becomes A, B. The count of
        // these is also what takeReplied() measures success against, so a repeat left in would
        // distort it.
        if (std::ranges::none_of(sent, [&](const auto& taken) { return sameRequest(taken, request); }))
            sent.push_back(request);
    }
    return sent;
}

/// Accepts are kept, on the disk too, from before they leave until the network answers them, since a game
/// stopped before then lists them and sends them again at its next start; an answer drops them.
void KPLXManager::keepUntilAnswered(bool accept, const RequestList& sent, bool answered) {
    auto& unanswered = unansweredAccepts();
    // One call either adds or removes and never does both, so comparing sizes is enough to tell
    // whether the list has to be written again.
    const std::size_t before = unanswered.size();
    if (answered) {
        // This does not look at accept: an answered decline also drops a kept accept of the same
        // request, which would otherwise be sent again later.
        std::erase_if(unanswered, [&](const auto& kept) {
            return std::ranges::any_of(sent, [&](const auto& request) { return sameRequest(kept, request); });
        });
    } else if (accept) {
        for (const auto& request : sent)
            if (std::ranges::none_of(unanswered, [&](const auto& kept) { return sameRequest(kept, request); }))
                unanswered.push_back(request);
    }
    if (unanswered.size() != before)
        storeUnansweredAccepts();
}

/// Takes the requests that the network completed off the list; of accepted ones, counts the day's gifts (once, also
/// over a restart) and hands on the gifts to be claimed. The status says whether all, some or none went through.
KPLXManager::Replied KPLXManager::takeReplied(bool accept, const RequestList& sent,
                                              const std::shared_ptr<KPLXArray>& complete) {
    Replied done;
    std::size_t successes = 0;
    for (const auto& request : sent) {
        // Without a "complete" list, nothing counts as done: the requests stay listed and the
        // status below becomes GENERIC_ERROR.
        if (!complete || !KPLXUtils::findStringInKPLXArray(request->requestID, *complete))
            continue;
        ++successes;
        if (const auto listed = std::ranges::find_if(_requests, [&](const auto& held) { return sameRequest(held, request); });
            listed != _requests.end())
            _requests.erase(listed);
        if (!accept)
            continue;
        const std::int32_t kind = request->type.value();
        done.neighboursChanged |= kind == KPLXRequestType::INVITE;
        // Erasing the ID both asks the question and uses up the mark. Suppose an accept was sent
        // by a run that stopped before the answer, and this run was told of 5 accepts, that one
        // included: sending it again leaves the count at 5, where adding one would give 6.
        const bool countedBefore = std::erase(_countedBeforeThisRun, request->requestID) > 0;
        if ((kind == KPLXRequestType::GIFT || kind == KPLXRequestType::MATERIALS) && _userAccountInfo && !countedBefore)
            _userAccountInfo->setAcceptedGiftCount(_userAccountInfo->acceptedGiftCount() + 1);
        if (kind == KPLXRequestType::GIFT)
            done.acceptedGifts.push_back(request);
    }
    // Of three requests sent, three completed give SUCCESS, two give PARTIAL_SUCCESS and none
    // gives GENERIC_ERROR. Sending nothing is SUCCESS, as 0 equals 0.
    done.status = KPLXStatus(successes == sent.size() ? KPLXStatus::SUCCESS
                             : successes > 0          ? KPLXStatus::PARTIAL_SUCCESS
                                                      : KPLXStatus::GENERIC_ERROR);
    return done;
}

/// Keeps the gifts on the device until the game has answered their claims, and claims them. A claim that was
/// answered before a kill, and is sent again, pays nothing: the game pays a request's gift once.
void KPLXManager::claimGifts(const RequestList& gifts) {
    auto& unclaimed = unclaimedGifts();
    const std::size_t before = unclaimed.size();
    for (const auto& gift : gifts) {
        if (std::ranges::none_of(unclaimed, [&](const auto& kept) { return sameRequest(kept, gift); }))
            unclaimed.push_back(gift);
    }
    // The gifts are written down before the first claim goes out, so a game that stops between the
    // two finds them at its next start. If all were kept already, nothing is written.
    if (unclaimed.size() != before)
        storeRequests(UNCLAIMED_GIFTS, unclaimed, "The gifts that are not claimed yet");
    for (const auto& gift : gifts) {
        Log::info(
            fmt::format("Claiming the gift {} of request {}", gift->requestTypeSpecificID, gift->requestID));
        claim(gift);
    }
}

void KPLXManager::claim(const std::shared_ptr<KPLXRequest>& gift) {
    // The request ID goes along with the gift's own ID, since two requests can bring the same gift
    // and each is to be paid once.
    GiftsModule::instance().rewardGift(
        gift->requestTypeSpecificID, gift->requestID,
        {this, [this, id = gift->requestID] {
             // The callback holds just the ID and looks the gift up again, because the list may
             // have changed in the meantime. Storage is rewritten when something was really
             // removed, so a second answer for the same gift changes nothing.
             if (std::erase_if(unclaimedGifts(), [&](const auto& kept) { return kept->requestID == id; }) > 0)
                 storeRequests(UNCLAIMED_GIFTS, _unclaimedGifts, "The gifts that are not claimed yet");
         }});
}

/// What an earlier run left unfinished: its accepts that the network did not answer are sent again, and its
/// gifts that the network accepted are claimed.
void KPLXManager::settleKeptAccepts() {
    // The loop walks a copy, because the answer to a claim erases from the kept list, which would
    // invalidate the iteration if it came during the loop.
    for (const auto& gift : RequestList(unclaimedGifts()))
        claim(gift);
    // An empty list is not sent. The accepts are already kept, so replyRequests() adds none of
    // them a second time, and their gifts are claimed like those of a fresh reply.
    if (const RequestList kept = unansweredAccepts(); !kept.empty()) {
        Log::info(fmt::format("Sending again {} accepts that the network did not answer", kept.size()));
        replyRequests(true, kept);
    }
}

/// An accepted invitation makes a new neighbour, so the list is fetched again before the reply completes. The gifts
/// were accepted whatever the refresh answers: they are always handed on to be claimed.
void KPLXManager::refreshNeighboursAfterReply(const KPLXStatus& replyStatus, const RequestList& acceptedGifts,
                                              const ReplyCallback& onComplete) {
    const KPLXDictionary noFilter;
    sdk().getFriends(_commNetwork, KPLXFriendFilter(KPLXFriendFilter::NONE), &noFilter, 0, LIST_LIMIT,
                     {this, [this, replyStatus, acceptedGifts, onComplete](const std::shared_ptr<KPLXResult>& result) {
                          // Without a result the neighbours stay as they are and the reply is
                          // reported as GENERIC_ERROR, still with its gifts.
                          if (!result) {
                              Log::error("Error in replyRequests(): KPLXResult not found in getFriends response");
                              return onComplete(status(KPLXStatus::GENERIC_ERROR), acceptedGifts);
                          }
                          const KPLXStatus fetched = result->getStatusForNetwork(_commNetwork);
                          if (!fetched.isSuccess() && !KPLXUtils::isNoDataAvailable(fetched)) {
                              Log::error("Error in replyRequests() in getFriends response: status = " +
                                         fetched.toString());
                              return onComplete(fetched, acceptedGifts);
                          }
                          takeNeighbors(*result, fetched);
                          // After a good refresh the caller gets the reply's own status, so a
                          // PARTIAL_SUCCESS is not covered up by the fetch, and an empty neighbour
                          // list does not show up as "no data".
                          onComplete(replyStatus, acceptedGifts);
                      }});
}

// Hands out strangers in batches from a cache that one larger fetch fills. While a full batch is
// left, the callback is called before this method returns and the network is not asked.
KPLXStatus KPLXManager::getStrangers(StrangersCallback onComplete) {
    if (_strangerCacheList.size() >= STRANGERS_HANDED_OUT) {
        handOutStrangers(status(KPLXStatus::SUCCESS), onComplete);
        return status(KPLXStatus::SUCCESS);
    }
    // A remainder smaller than a batch is thrown away, so a batch does not mix users of two
    // fetches.
    _strangerCacheList.clear();
    return sdk().getStrangers(STRANGERS_FETCHED, {this, [this, onComplete](const std::shared_ptr<KPLXResult>& result) {
                                                      if (!result)
                                                          return;
                                                      const KPLXStatus fetched =
                                                          result->getStatusForNetwork(_commNetwork);
                                                      Log::info("status is: " + fetched.toString());
                                                      const auto array = result->getKPLXArrayForNetwork(_commNetwork);
                                                      if (!KPLXUtils::isNoDataAvailable(fetched) && array) {
                                                          for (auto& user : array->toUserArray().value_or(UserList{}))
                                                              if (user)
                                                                  _strangerCacheList.push_back(std::move(user));
                                                      }
                                                      // The users are cached even when nobody waits for
                                                      // them. When the player is not logged in to the
                                                      // community network, the status handed on is SUCCESS
                                                      // in place of the fetched one.
                                                      if (onComplete)
                                                          handOutStrangers(isLoggedIn(_commNetwork)
                                                                               ? fetched
                                                                               : status(KPLXStatus::SUCCESS),
                                                                           onComplete);
                                                  }});
}

void KPLXManager::handOutStrangers(const KPLXStatus& handed, const StrangersCallback& onComplete) {
    // The minimum covers a fetch that brought fewer users than a batch: then all of them are
    // handed out, and an empty cache gives an empty list. Users handed out leave the cache, so the
    // next batch starts with others.
    const auto count = std::min<std::size_t>(_strangerCacheList.size(), STRANGERS_HANDED_OUT);
    UserList strangers(_strangerCacheList.begin(), _strangerCacheList.begin() + static_cast<long>(count));
    _strangerCacheList.erase(_strangerCacheList.begin(), _strangerCacheList.begin() + static_cast<long>(count));
    onComplete(handed, strangers);
}

// Sends a gift or a material request to the recipients, split between Facebook and the community
// network, and calls onComplete once when all the networks involved have answered. The shared Send
// object carries the state between the answers and lives as long as a callback holds it.
KPLXStatus KPLXManager::sendRequest(std::int32_t type, const GiftType& gift, const UserList& recipients,
                                    SendRequestCallback onComplete) {
    auto send = std::make_shared<Send>();
    send->onComplete = std::move(onComplete);
    send->request = std::make_shared<KPLXRequest>();
    send->request->type = KPLXRequestType(type);
    send->request->requestTypeSpecificID = gift.uid;
    if (type == KPLXRequestType::GIFT) {
        send->request->title = KPLXUtils::LOCALIZE("socialUI_sendGift");
        send->request->message = KPLXUtils::LOCALIZE("socialUI_sendGift2");
    } else if (type == KPLXRequestType::MATERIALS) {
        send->request->title = KPLXUtils::LOCALIZE("socialUI_sendRequest");
        send->request->message = KPLXUtils::LOCALIZE("socialUI_sendRequest2");
    } else {
        Log::error("Unknown request type in KPLXManager::sendRequest");
    }

    // Game Center carries no requests of its own: its players get them through the community network.
    const bool onFacebook = isLoggedIn(_fbNetwork);
    UserList facebookGroup;
    UserList communityGroup;
    for (const auto& user : recipients) {
        if (!user)
            continue;
        // A recipient goes to exactly one group, so nobody is asked twice. Facebook needs all
        // three: the player logged in there, the recipient among the Facebook friends, and a
        // Facebook ID. Everyone else goes through the community network.
        const bool facebookFriend = contains(_fbFriends, user) && user->getID(_fbNetwork);
        (onFacebook && facebookFriend ? facebookGroup : communityGroup).push_back(user);
    }
    send->networks = (facebookGroup.empty() ? 0 : KPLXSocialNetwork::FACEBOOK) |
                     (communityGroup.empty() ? 0 : KPLXSocialNetwork::COMMUNITY);
    // With no recipients, or none but nulls, no network would ever answer, so the send is
    // completed here.
    if (send->networks == 0) {
        send->onComplete(status(KPLXStatus::SUCCESS), send->request);
        return status(KPLXStatus::SUCCESS);
    }

    // The group is copied into the callback, since the recipients of the shared request are
    // replaced for the next network before this one needs to have answered.
    const auto sendTo = [&](const KPLXSocialNetwork& network, const UserList& group) {
        send->request->recipients = group;
        sdk().sendRequest(network, *send->request,
                          {this, [this, send, network, group](const std::shared_ptr<KPLXResult>& result) {
                               if (!result)
                                   return;
                               const KPLXStatus answered = isLoggedIn(network) ? result->getStatusForNetwork(network)
                                                                               : status(KPLXStatus::SUCCESS);
                               if (answered.isSuccess())
                                   updateSentGiftCountForUsers(group);
                               (network == _fbNetwork ? send->facebookStatus : send->communityStatus) = answered;
                               send->finished |= network.value();
                               // Each answer adds its network's bit. With both networks in use,
                               // the first answer leaves finished short of networks and the second
                               // makes them equal, in whichever order they come. The result then
                               // combines both statuses.
                               if (send->finished == send->networks)
                                   send->onComplete(KPLXUtils::isSuccessOrWhichFailed(
                                                        {send->facebookStatus, send->communityStatus}),
                                                    send->request);
                           }});
    };
    if (!facebookGroup.empty())
        sendTo(_fbNetwork, facebookGroup);
    if (!communityGroup.empty())
        sendTo(_commNetwork, communityGroup);
    return status(KPLXStatus::SUCCESS);
}

KPLXStatus KPLXManager::sendInvitesToUsers(const UserList& users, SocialStatusCallback onComplete) {
    if (FAKE_LOGIN()) {
        onComplete(status(KPLXStatus::SUCCESS));
        return status(KPLXStatus::SUCCESS);
    }
    // One call carries the invitation for several networks. The community bit is always set;
    // Facebook and, on iOS, Game Center join when some of the users belong to them.
    std::int32_t mask = KPLXSocialNetwork::COMMUNITY;
    if (KPLXUtils::containsSNUsersOfType(users, _fbNetwork))
        mask |= KPLXSocialNetwork::FACEBOOK;
    if (GAMECENTER_ENABLED() && KPLXUtils::containsSNUsersOfType(users, _gcNetwork))
        mask |= KPLXSocialNetwork::GAMECENTER;

    KPLXRequest request;
    request.type = KPLXRequestType(KPLXRequestType::INVITE);
    request.title = KPLXUtils::LOCALIZE("socialUI_sendInvites");
    request.message = KPLXUtils::LOCALIZE("socialUI_sendInvites2");
    request.recipients = users;

    const auto immediate = sdk().sendRequest(
        KPLXSocialNetwork(mask), request, {this, [this, users, onComplete](const std::shared_ptr<KPLXResult>& result) {
            if (!result || !onComplete)
                return;
            // A network the player is not logged in to counts as SUCCESS, so it does not spoil the
            // report for the networks that were really used.
            const auto statusOf = [&](const KPLXSocialNetwork& network) {
                return isLoggedIn(network) ? result->getStatusForNetwork(network) : status(KPLXStatus::SUCCESS);
            };
            const KPLXStatus gameCenter = GAMECENTER_ENABLED() ? statusOf(_gcNetwork) : status(KPLXStatus::SUCCESS);
            const KPLXStatus report =
                KPLXUtils::isSuccessOrWhichFailed({statusOf(_fbNetwork), gameCenter, statusOf(_commNetwork)});
            // The users are remembered as invited when no network failed. After a partial failure
            // none of them is, though some may have been reached.
            if (report.isSuccess()) {
                UserList invited = _invitedUsers;
                invited.insert(invited.end(), users.begin(), users.end());
                _invitedUsers = std::move(invited);
            }
            onComplete(report);
        }});
    // An error known at once is told through the return value; onComplete is left to the SDK's
    // callback.
    if (immediate && immediate->hasError()) {
        Log::error("KPLXManager::sendInvitesToUsers() -- error in returned aggregate status: " + immediate->toString());
        return status(KPLXStatus::GENERIC_ERROR);
    }
    return status(KPLXStatus::SUCCESS);
}

// Builds a Facebook post from the texts of a viral type. The members of formatData become tokens
// that fill the placeholders, and a text that is missing gives an empty string.
void KPLXManager::publishFBActivity(const ViralType& viral, const Value& formatData, SocialStatusCallback onComplete) {
    std::vector<model::Token> tokens;
    for (const auto& [name, value] : formatData.members())
        tokens.emplace_back(name, value.toText());
    const auto text = [&](const model::StringValue* string) -> std::string {
        if (!string)
            return {};
        // With null data there is nothing to fill in, so the text is used as it stands, without
        // its HTML.
        return formatData.isNull() ? string->toNonHTMLString() : string->format(tokens);
    };

    kplx::KPLXActivity activity;
    activity.set_name(text(viral.header));
    activity.set_body(text(viral.body));
    activity.set_link_title(text(viral.linkTitle));
    activity.set_link_body(text(viral.linkBody));
    if (!viral.image.empty())
        activity.set_image_url(viral.getImageURN());
    sdk().publishActivity(_fbNetwork, activity, {this, [this, onComplete](const std::shared_ptr<KPLXResult>& result) {
                                                     if (result && onComplete)
                                                         onComplete(result->getStatusForNetwork(_fbNetwork));
                                                 }});
}

void KPLXManager::fitPhoto(const std::shared_ptr<display::BitmapData>& photo,
                           const std::shared_ptr<display::DisplayObjectContainer>& destination) const {
    if (photo && destination)
        KPLXUtils::scalePositionAddPhoto(create<display::Bitmap>(photo, true), destination.get());
}

// Looks for the photo in three places, nearest first: the bitmap on the user object, the cache,
// then the network. The first calls onComplete before returning, the others when their answer
// comes. A returned SUCCESS therefore does not mean that the photo is shown.
KPLXStatus KPLXManager::getPhoto(const KPLXSocialNetwork& network, const std::shared_ptr<KPLXUser>& user,
                                 const std::shared_ptr<display::DisplayObjectContainer>& destination,
                                 UserCallback onComplete) {
    if (FAKE_LOGIN()) {
        onComplete(user);
        return status(KPLXStatus::SUCCESS);
    }
    // Here the return value is the whole answer: onComplete is not called for a null user.
    if (!user)
        return status(KPLXStatus::INVALID_ARGUMENT);

    if (const auto held = user->getPhotoThumbnailBitmapData(network)) {
        fitPhoto(held, destination);
        onComplete(user);
        return status(KPLXStatus::SUCCESS);
    }

    // The callbacks hold the destination weakly, so a view that is closed while the photo is on
    // its way can be freed. The photo is still fetched and cached then, just not placed.
    std::weak_ptr<display::DisplayObjectContainer> weakDestination = destination;
    // Kept as a lambda because it is needed in two places: at the end when the cache has nothing,
    // and in the cache's callback when the cached file cannot be used.
    const auto download = [this, network, user, weakDestination, onComplete] {
        auto target = weakDestination.lock();
        std::optional<kplx::PhotoBox> box;
        if (target) {
            // With a mask on the destination, the mask's size is the visible frame, so the photo
            // is fitted to that and not to the container's own size.
            const auto* frame = target->mask() ? target->mask() : target.get();
            box = kplx::PhotoBox{frame->width(), frame->height()};
        }
        const auto answered = [this, network, user, weakDestination, onComplete] {
            if (auto shown = weakDestination.lock()) {
                // The photo is looked for as the second child when there is more than one, and as
                // the first otherwise. Code that adds children to a destination has to keep to
                // that order, or the photo is not found and not fitted.
                auto* child = shown->numChildren() > 1 ? shown->getChildAt(1) : shown->getChildAt(0);
                if (auto* bitmap = dynamic_cast<display::Bitmap*>(child))
                    KPLXUtils::scalePositionAddPhoto(std::static_pointer_cast<display::Bitmap>(bitmap->shared_from_this()),
                                                     shown.get());
                else
                    Log::warn("image not found in destination");
            }
            // The cache gets a new Bitmap made from the user's data, not the one on display, so
            // moving and scaling the shown one does not touch it.
            const auto photo = user->getPhotoThumbnailBitmapData(network);
            if (!photo || !_cache || !_cache->store(user.get(), &network, create<display::Bitmap>(photo, true)))
                Log::error("Error: could not cache photo");
            // onComplete follows even when there is no photo or it could not be cached, so callers
            // that need the picture must check the user for it.
            onComplete(user);
        };
        return sdk().getUserPhotoThumbnail(network, kplx::KPLXUserPhotoThumbnailSize(kplx::KPLXUserPhotoThumbnailSize::NORMAL),
                                           user, {this, answered}, target, box);
    };

    if (_cache && _cache->exists(user.get(), &network)) {
        // A cached file that turns out to be damaged is fetched again from the network.
        _cache->fetch(user.get(), &network,
                      {this, [this, weakDestination, onComplete, user, download](const std::shared_ptr<display::Bitmap>& bitmap) {
                           if (!bitmap) {
                               download();
                               return;
                           }
                           if (auto shown = weakDestination.lock())
                               KPLXUtils::scalePositionAddPhoto(bitmap, shown.get());
                           onComplete(user);
                       }});
        return status(KPLXStatus::SUCCESS);
    }
    return download();
}

// This is more than a question: once the day has expired it sets the accepted count back to 0,
// which is why the method is not const. Without account info nothing can be accepted. With a limit
// of 20, a count of 19 answers true and a count of 20 false.
bool KPLXManager::canAcceptGifts() {
    if (FAKE_DATA())
        return true;
    if (!_userAccountInfo)
        return false;
    if (nowInSeconds() > _userAccountInfo->acceptedGiftCountExpiration()) {
        _userAccountInfo->setAcceptedGiftCount(0);
        return true;
    }
    return _userAccountInfo->acceptGiftLimit() > _userAccountInfo->acceptedGiftCount();
}

// Subtracts the count as it stands: a limit of 20 and a count of 5 leave 15. It does not look at
// the expiry, so call canAcceptGifts() first to have a past day's count cleared. The result is not
// clamped and goes negative if the count exceeds the limit.
std::int32_t KPLXManager::getGiftAcceptsRemaining() const {
    if (FAKE_DATA())
        return STRANGERS_HANDED_OUT;
    if (!_userAccountInfo)
        return 0;
    return _userAccountInfo->acceptGiftLimit() - _userAccountInfo->acceptedGiftCount();
}

bool KPLXManager::canUserBeSentGift(const KPLXUser& user) const {
    if (FAKE_DATA())
        return true;
    if (!_userAccountInfo)
        return false;
    // A limit of 0 or less means no limit. Take a limit of 1 and one gift already sent: the user
    // is refused while the expiry lies ahead and may be sent a gift again once it has passed,
    // though the stored count is still 1.
    const std::int32_t limit = _userAccountInfo->sentGiftLimit();
    // The day's count starts over at its expiry, as the network's does.
    return limit <= 0 || !giftOpensAgainAt(user) ||
           _userAccountInfo->getSentGiftCount(user.gameAccountID()) < limit;
}

std::optional<std::int32_t> KPLXManager::giftOpensAgainAt(const KPLXUser& user) const {
    if (FAKE_DATA() || !_userAccountInfo)
        return std::nullopt;
    // The time is returned in seconds while it lies in the future. No value means that no day's
    // count is running, so the gift is open; at the very second of the expiry it is open already.
    const std::int32_t expiration = _userAccountInfo->getSentGiftExpiration(user.gameAccountID());
    return expiration > nowInSeconds() ? std::optional(expiration) : std::nullopt;
}

// The 0 returned for fake data or missing account info reads as "no limit", as in
// canUserBeSentGift(). That method still refuses when the account info is missing, so do not take
// this number alone as permission.
std::int32_t KPLXManager::sentGiftLimit() const {
    return _userAccountInfo && !FAKE_DATA() ? _userAccountInfo->sentGiftLimit() : 0;
}

// Adds one sent gift for each user of a group that a network has taken. Pass users that are not
// null, as they are dereferenced unchecked; sendRequest() filters them beforehand.
void KPLXManager::updateSentGiftCountForUsers(const UserList& users) {
    if (FAKE_DATA() || !_userAccountInfo)
        return;
    for (const auto& user : users) {
        std::string key = user->gameAccountID();
        // The game account is the first choice for the key, followed by the Facebook ID, the Game
        // Center ID and the kplxID; the first that is not empty wins. A user with no account and
        // the Facebook ID "42" is counted under "42".
        for (const auto& other : {user->getID(_fbNetwork), user->getID(_gcNetwork), std::optional(user->kplxID())}) {
            if (key.empty() && other)
                key = *other;
        }
        // A user without any ID is skipped, and the rest of the group is still counted.
        if (key.empty()) {
            Log::error("KPLXManager::updateSentGiftCountForUsers - for some reason the id wasn't set so no attempt "
                       "to update the gift count was made for " +
                       getPreferredName(user.get()).value_or("") + ".");
            continue;
        }
        _userAccountInfo->incrementSentGiftCountForUser(key);
    }
}

// The fake users share one Facebook ID and one game account and differ by last name alone, "USER
// 1", "USER 2" and so on, so a lookup by those IDs cannot tell them apart.
std::shared_ptr<KPLXUser> KPLXManager::generateFakeUser() {
    auto user = std::make_shared<KPLXUser>();
    user->setFirstName(_fbNetwork, "FAKE");
    user->setLastName(_fbNetwork, fmt::format("USER {}", _fakeDataCounter++));
    user->setID(_fbNetwork, FAKE_FACEBOOK_ID);
    user->setGameAccountID(FAKE_GAME_ACCOUNT_ID);
    return user;
}

void KPLXManager::fillFakeFriends() {
    // The counter restarts, so the friends are named from "USER 1" to "USER 75".
    _fakeDataCounter = 1;
    for (int count = 0; count < FAKE_FRIENDS; ++count)
        _fbFriends.push_back(generateFakeUser());
}

// Replaces the request list with made-up invitations and gifts. The counter restarts here too, so
// the senders' names overlap with those of the first fake friends.
void KPLXManager::generateFakeRequests() {
    _fakeDataCounter = 1;
    _requests = RequestList{};
    const auto gifts = GiftsModule::instance().giftsCodec().getListByTag("@GIFTPAGE");
    for (const std::int32_t type : {KPLXRequestType::INVITE, KPLXRequestType::GIFT}) {
        for (int count = 0; count < FAKE_REQUESTS_OF_A_TYPE; ++count) {
            // Both types take their gift from the same page, so an empty page gives no requests at
            // all. The check also protects the subtraction below, which on an unsigned size of 0
            // would wrap around to a huge number.
            if (gifts.empty())
                continue;
            auto request = std::make_shared<KPLXRequest>();
            request->type = KPLXRequestType(type);
            request->sender = generateFakeUser();
            // The cast cuts off the fraction: with 10 gifts a draw of 0.5 gives 0.5 * 9 = 4.5,
            // hence index 4.
            const auto pick = static_cast<std::size_t>(platform::Random::next() * static_cast<double>(gifts.size() - 1));
            request->requestTypeSpecificID = gifts[pick]->uid;
            request->requestID = toText(roundHalfUp(platform::Random::next() * FAKE_REQUEST_IDS));
            request->timestamp = toUint(platform::Time::epochMs());
            _requests.push_back(std::move(request));
        }
    }
}

} // namespace mirel::game
