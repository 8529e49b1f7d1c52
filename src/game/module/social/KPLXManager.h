#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "kplx/controllers/IKPLX.h"

#include <map>

namespace mirel::display {
class DisplayObjectContainer;
}

namespace mirel::game {

class GiftType;
class ViralType;
class IKPLXPhotoCache;

using kplx::KPLXRequest;
using kplx::KPLXSocialNetwork;
using kplx::KPLXStatus;
using kplx::KPLXUser;
using UserList = std::vector<std::shared_ptr<KPLXUser>>;
using RequestList = std::vector<std::shared_ptr<KPLXRequest>>;

using SocialStatusCallback = Callback<void(const KPLXStatus&)>;
using StrangersCallback = Callback<void(const KPLXStatus&, const UserList&)>;
/// The request that was sent; none while the social SDK is off.
using SendRequestCallback = Callback<void(const KPLXStatus&, const std::shared_ptr<KPLXRequest>&)>;
/// The gift requests that the network accepted; none when the reply did not get that far.
using ReplyCallback = Callback<void(const KPLXStatus&, const std::optional<RequestList>&)>;
using UserCallback = Callback<void(const std::shared_ptr<KPLXUser>&)>;

/// The game's owner of the device social SDK. It runs the first log-in (community network, then Facebook,
/// then Game Center), keeps the player's social lists, sends and answers requests, posts to Facebook,
/// delivers photos from memory, disk or download, and answers the account's gift limits. It sends
/// "complete" once, when the first log-in has run through. Game code reaches it through
/// `SocialConnectionManager`; only the shell calls it directly.
///
/// Lists are replaced by new ones on refresh: read them again rather than keep them.
class KPLXManager : public EventDispatcher, public Singleton<KPLXManager> {
public:
    static constexpr bool COMMUNITY_MEMBERS_ENABLED = true;
    static constexpr bool FACEBOOK_ENABLED = true;
    static constexpr bool IS_FACEBOOK_ONLY = false;
    static constexpr int STRANGERS_HANDED_OUT = 5;
    static constexpr int STRANGERS_FETCHED = 32;
    static constexpr int LIST_LIMIT = 200;
    static constexpr const char* FACEBOOK_PERMISSIONS = "read_stream,email,user_photos";
    /// Sent when the neighbours' game data has come from the game server.
    static constexpr const char* NEIGHBOR_GAME_DATA_CHANGE = "neighborGameDataChange";

    /// Set by the shell before `init`.
    std::string KPLX_SERVER_URL;
    std::string FACEBOOK_APP_ID;
    std::string RWT_GAME_ID;

    /// On iOS only.
    bool GAMECENTER_ENABLED() const;
    /// The development fake-data mode, turned on by the setting "KPLXFakeData".
    bool FAKE_DATA() const;
    bool FAKE_LOGIN() const { return FAKE_DATA(); }

    /// Initialises the SDK and runs the first log-in.
    void init();
    void setKPLXPhotoCache(std::shared_ptr<IKPLXPhotoCache> cache) { _cache = std::move(cache); }
    /// Starts the first log-in, unless it has been started.
    void gameIDRetrieved() { startInitialLogin(); }
    bool isReady() const { return _isReady; }

    const KPLXSocialNetwork& fbNetwork() const { return _fbNetwork; }
    const KPLXSocialNetwork& commNetwork() const { return _commNetwork; }
    const KPLXSocialNetwork& gcNetwork() const { return _gcNetwork; }

    const std::string& playerHandle() const { return _playerHandle; }
    void changePlayerHandle(const std::string& handle, SocialStatusCallback callback = {});

    /// Without a network: Facebook or Game Center; the community is never asked then.
    bool isLoggedIn(std::optional<KPLXSocialNetwork> network = std::nullopt);
    bool isAuthorized(std::optional<KPLXSocialNetwork> network = std::nullopt);

    void login(const KPLXSocialNetwork& network, SocialStatusCallback onComplete = {});
    void logout(const KPLXSocialNetwork& network, SocialStatusCallback onComplete = {});

    /// Facebook when the user has an id there, else Game Center (on iOS), else the community.
    KPLXSocialNetwork getPreferredNetwork(const KPLXUser& user) const;
    std::shared_ptr<KPLXUser> getKPLXUserByKPLXID(const std::string& kplxID,
                                                  const UserList* specificArray = nullptr) const;
    /// None rather than an empty name.
    std::optional<std::string> getPreferredName(const KPLXUser* user,
                                                std::optional<KPLXSocialNetwork> network = std::nullopt) const;
    std::optional<std::string> getNameForNetwork(const KPLXUser* user, const KPLXSocialNetwork& network) const;
    /// A strict weak order by the first word of the preferred name, by character codes; the nameless last.
    bool sortsBefore(const KPLXUser* a, const KPLXUser* b) const;
    /// -1, 0 or 1 by the same order, for callers that compare.
    int sortKPLXUsersAlphabetically(const KPLXUser* a, const KPLXUser* b) const {
        return sortsBefore(a, b) ? -1 : sortsBefore(b, a) ? 1 : 0;
    }

    const UserList& fbFriends() const { return _fbFriends; }
    const UserList& gcFriends() const { return _gcFriends; }
    const UserList& neighbors() const { return _neighbors; }
    const UserList& communityMembers() const { return _communityMembers; }
    const RequestList& requests() const { return _requests; }
    const UserList& invitedUsers() const { return _invitedUsers; }
    void setInvitedUsers(UserList users) { _invitedUsers = std::move(users); }
    const std::map<std::string, Value, std::less<>>& neighborGameData() const { return _neighborGameData; }
    void setGameDataForNeighbor(const std::string& neighborID, const Value& gameData);

    KPLXStatus getNeighbors(SocialStatusCallback onComplete = {});
    KPLXStatus getRequests(SocialStatusCallback callback = {});
    /// Accepts or declines `requestsArray`, all requests without one, and of those only the `type` given.
    void replyRequests(bool accept, std::optional<RequestList> requestsArray = std::nullopt,
                       ReplyCallback onComplete = {}, std::optional<std::int32_t> type = std::nullopt);
    KPLXStatus getStrangers(StrangersCallback onComplete);
    /// A gift (type 1) or a request for materials (type 3); one completion for the whole send.
    KPLXStatus sendRequest(std::int32_t type, const GiftType& gift, const UserList& recipients,
                           SendRequestCallback onComplete = {});
    KPLXStatus sendInvitesToUsers(const UserList& users, SocialStatusCallback onComplete = {});

    void publishFBActivity(const ViralType& viral, const Value& formatData = {}, SocialStatusCallback onComplete = {});
    /// Into a container whose first child is its frame; the photo goes above it, covering the frame.
    KPLXStatus getPhoto(const KPLXSocialNetwork& network, const std::shared_ptr<KPLXUser>& user,
                        const std::shared_ptr<display::DisplayObjectContainer>& destination,
                        UserCallback onComplete = {});

    bool canAcceptGifts();
    std::int32_t getGiftAcceptsRemaining() const;
    bool canUserBeSentGift(const KPLXUser& user) const;
    /// While today's gifts to this person count, when they start over, in epoch seconds; else none.
    std::optional<std::int32_t> giftOpensAgainAt(const KPLXUser& user) const;
    /// Gifts a day to each person; 0 for no limit or none known.
    std::int32_t sentGiftLimit() const;
    const std::shared_ptr<kplx::KPLXUserAccountInfo>& userAccountInfo() const { return _userAccountInfo; }

private:
    void refreshNeighboursForNewSenders();
    friend class mirel::Factory;
    struct Send;
    KPLXManager() = default;

    kplx::IKPLX& sdk() const;
    void startInitialLogin();
    void loginLogic(const KPLXSocialNetwork& network, SocialStatusCallback continuation);
    void onCommunityLoggedIn(const KPLXStatus& status);
    void dispatchComplete();
    void onSessionOpened(const KPLXSocialNetwork& network, const kplx::KPLXResult& result,
                         SocialStatusCallback onComplete);
    void fetchFriends(const KPLXSocialNetwork& network, SocialStatusCallback onComplete);
    void takeNeighbors(const kplx::KPLXResult& result, const KPLXStatus& status);
    void fetchNeighborGameData();
    UserList sortedUsers(const kplx::KPLXResult& result, const KPLXSocialNetwork& network) const;
    void handOutStrangers(const KPLXStatus& status, const StrangersCallback& onComplete);
    void listUnansweredAccepts();
    RequestList& unansweredAccepts();
    void storeUnansweredAccepts();
    RequestList& unclaimedGifts();
    static RequestList storedRequests(const char* entry);
    static void storeRequests(const char* entry, const RequestList& requests, std::string_view what);
    void claimGifts(const RequestList& gifts);
    void claim(const std::shared_ptr<KPLXRequest>& gift);
    void settleKeptAccepts();
    /// What a reply to the network completed.
    struct Replied {
        KPLXStatus status;
        RequestList acceptedGifts;
        bool neighboursChanged = false;
    };
    static RequestList requestsToReply(const RequestList& requests, std::optional<std::int32_t> type);
    void keepUntilAnswered(bool accept, const RequestList& sent, bool answered);
    Replied takeReplied(bool accept, const RequestList& sent, const std::shared_ptr<kplx::KPLXArray>& complete);
    void refreshNeighboursAfterReply(const KPLXStatus& replyStatus, const RequestList& acceptedGifts,
                                     const ReplyCallback& onComplete);
    void updateSentGiftCountForUsers(const UserList& users);
    void fitPhoto(const std::shared_ptr<display::BitmapData>& photo,
                  const std::shared_ptr<display::DisplayObjectContainer>& destination) const;
    void fillFakeFriends();
    void generateFakeRequests();
    std::shared_ptr<KPLXUser> generateFakeUser();

    KPLXSocialNetwork _fbNetwork{KPLXSocialNetwork::FACEBOOK};
    KPLXSocialNetwork _commNetwork{KPLXSocialNetwork::COMMUNITY};
    KPLXSocialNetwork _gcNetwork{KPLXSocialNetwork::GAMECENTER};
    std::shared_ptr<IKPLXPhotoCache> _cache;
    bool _initialLoginStarted = false;
    bool _isReady = false;
    std::string _playerHandle;
    std::shared_ptr<kplx::KPLXUserAccountInfo> _userAccountInfo;
    UserList _fbFriends;
    UserList _gcFriends;
    UserList _neighbors;
    UserList _communityMembers;
    RequestList _requests;
    /// Accepted requests whose answer has not come, kept from before they leave. The network may have taken them
    /// and will list them no more, so they stay listed until it answers: it answers an accept sent again as it
    /// did the first.
    RequestList _unansweredAccepts;
    bool _unansweredAcceptsRead = false;
    /// Gifts that the network accepted and whose claims the game has not answered, also those of an earlier
    /// run.
    RequestList _unclaimedGifts;
    bool _unclaimedGiftsRead = false;
    /// Whether this run has sent again and claimed what an earlier one left.
    bool _keptAcceptsSettled = false;
    /// The ids of those that an earlier run kept, and which the network no longer lists.
    Strings _countedBeforeThisRun;
    /// Senders whom no list of the player's people held when their requests came, and for whom the
    /// neighbours were fetched again.
    Strings _strangeSenders;
    UserList _invitedUsers;
    std::map<std::string, Value, std::less<>> _neighborGameData;
    UserList _strangerCacheList;
    int _fakeDataCounter = 1;
};

} // namespace mirel::game
