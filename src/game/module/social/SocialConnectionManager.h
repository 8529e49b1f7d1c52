#pragma once

#include "base/Instances.h"
#include "base/Value.h"
#include "foundation/Clock.h"
#include "game/module/social/KPLXManager.h"

namespace mirel::display {
class DisplayObject;
class TextField;
} // namespace mirel::display

namespace mirel::game {

/// The one door through which game code reaches the social networks. While the social SDK is off (the
/// setting "KPLXEnabled" is not the text "true", or the device is a desktop) every operation answers at
/// once, before it returns, with success, an empty list, false or an empty text, so the pages run
/// unchanged. Operations that act for the player test the connection first; without one the notice
/// "CONNECTION_REQUIRED" opens and their callback never comes. Failed Facebook and Game Center log-ins
/// become notices, and do not call back.
class SocialConnectionManager : public Tracked, public Singleton<SocialConnectionManager> {
public:
    ~SocialConnectionManager() override;
    static constexpr Millis GAME_CENTER_LOGIN_TIMEOUT = 5000ms;
    static constexpr int DEFAULT_HANDLE_LENGTH = 12;

    /// Written by the shell, read by the context menu; the operations do not consult it.
    bool socialFeaturesEnabled = true;

    bool isKPLXEnabled() const;
    /// The SDK is off: by the setting, or on a desktop.
    bool isOff() const;
    bool gameCenterEnabled() const;
    bool facebookEnabled() const { return true; }

    /// Compare networks by value.
    const KPLXSocialNetwork& fbNetwork() const;
    const KPLXSocialNetwork& gcNetwork() const;
    const KPLXSocialNetwork& commNetwork() const;

    bool isLoggedIntoFacebook();
    /// Whether today's gifts to this person are not used up yet; always while the SDK is off.
    bool canUserBeSentGift(const KPLXUser& user) const;
    bool isLoggedIntoGameCenter();
    void facebookLogin(SocialStatusCallback finishCallback = {});
    void gameCenterLogin(SocialStatusCallback finishCallback = {});
    void facebookLogout(SocialStatusCallback finishCallback = {});
    void gameCenterLogout(SocialStatusCallback finishCallback = {});

    std::string playerHandle() const;
    const UserList& fbFriends();
    const UserList& gcFriends();
    const UserList& neighbors();
    /// Fetches the neighbours again; `KPLXManager::NEIGHBOR_GAME_DATA_CHANGE` follows. Nothing while the SDK
    /// is off.
    void refreshNeighbors();
    const UserList& communityMembers();
    const UserList& invitedUsers();
    void setInvitedUsers(UserList users);
    const RequestList& requests();
    const std::map<std::string, Value, std::less<>>& neighborGameData();
    /// Sends `KPLXManager::NEIGHBOR_GAME_DATA_CHANGE` when the neighbours' game data has changed; nothing
    /// while the SDK is off.
    EventDispatcher& events();

    bool canAcceptGifts();
    std::int32_t getGiftAcceptsRemaining();
    KPLXStatus getStrangers(StrangersCallback onComplete);
    KPLXStatus getRequests(SocialStatusCallback onComplete = {});
    void sendRequest(std::int32_t type, const GiftType& gift, const UserList& recipients,
                     SendRequestCallback onComplete = {});
    void replyRequests(bool accept, std::optional<RequestList> requestsArray = std::nullopt,
                       ReplyCallback onComplete = {}, std::optional<std::int32_t> type = std::nullopt);
    void sendInvitesToUsers(const UserList& users, SocialStatusCallback onComplete = {});
    KPLXStatus getPhoto(const KPLXSocialNetwork& network, const std::shared_ptr<KPLXUser>& user,
                        const std::shared_ptr<display::DisplayObjectContainer>& destination,
                        UserCallback onComplete = {});
    std::string getPreferredName(const KPLXUser* user, std::optional<KPLXSocialNetwork> network = std::nullopt);
    std::string getNameForNetwork(const KPLXUser* user, const KPLXSocialNetwork& network);
    KPLXSocialNetwork getPreferredNetwork(const KPLXUser& user);
    std::shared_ptr<KPLXUser> getKPLXUserByKPLXID(const std::string& kplxID, const UserList* specificArray = nullptr);
    void changePlayerHandle(const std::string& handle, SocialStatusCallback callback = {});
    /// Posts the viral row to Facebook, logging the player in first when needed.
    void publishViral(const std::string& viralUID, const Value& formatData = {},
                      SocialStatusCallback finishCallback = {});

    /// Opens that notice above all windows, if the content has it.
    void showPopup(const std::string& noticeUid);
    /// Tells that a gift to these people did not go: the day's limit and when it opens again where each of
    /// them has had today's, else that it could not be sent just now.
    void showGiftNotSent(const UserList& recipients);
    /// Drops earlier copies of a user: those that share a `kplxID` or a Facebook id with a later one.
    void filterOutDuplicates(UserList& users) const;

    /// Binds a page's handle field, its limit line and its change button (which may be absent). A click,
    /// or Enter in the field, sends the handle; `changeComplete` follows a change that succeeded.
    void registerPIDChange(const std::shared_ptr<display::TextField>& inputText, display::TextField* maxCharTxt,
                           const std::shared_ptr<display::DisplayObject>& changeBtn,
                           Callback<> changeComplete = {});
    void unRegisterPIDChange();
    /// The longest handle: the constant "PID_NAME_MAX_CHAR", 12 without a usable one.
    static int maxHandleLength();

protected:
    void onCreated() override;

private:
    friend class mirel::Factory;
    SocialConnectionManager() = default;

    /// The developer console's "social": what the player's networks hold, and what to do on them.
    std::string consoleLine(const std::string& line);

    /// Runs `next` when the device is connected; else the tester shows its notice.
    void testConnection(Callback<> next);
    void networkLogin(const KPLXSocialNetwork& network, SocialStatusCallback finishCallback);
    void onNetworkLoginCallback(const KPLXStatus& status);
    void publish();
    void onTextfieldFocus();
    void onInputFieldKey(Event& event);
    void onChangeHandle();
    void onChangeHandleComplete(const KPLXStatus& status);

    UserList _fbFriends;
    UserList _gcFriends;
    UserList _neighbors;
    UserList _communityMembers;
    UserList _invitedUsers;
    RequestList _requests;
    std::map<std::string, Value, std::less<>> _neighborGameData;
    EventDispatcher _idleEvents;
    KPLXSocialNetwork _fbNetwork{KPLXSocialNetwork::FACEBOOK};
    KPLXSocialNetwork _gcNetwork{KPLXSocialNetwork::GAMECENTER};
    KPLXSocialNetwork _commNetwork{KPLXSocialNetwork::COMMUNITY};
    std::optional<Clock::Id> _loginClockID;

    struct {
        const ViralType* publishViral = nullptr;
        Value publishFormatData;
        SocialStatusCallback publishFinishCallback;
        SocialStatusCallback loginFinishCallback;
        KPLXSocialNetwork loginNetwork;
        std::string changeHandleName;
    } _pending;

    std::shared_ptr<display::TextField> _pidInputText;
    std::shared_ptr<display::DisplayObject> _pidChangeBtn;
    Callback<> _pidChangeCallback;
};

} // namespace mirel::game
