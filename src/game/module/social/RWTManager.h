#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Value.h"
#include "model/player/FriendItem.h"

#include <string>

namespace mirel::game {

/// The bridge to the scripts of the web page of the social network service that the game runs in: user
/// lookups, the service's dialogs (allies, staffing, gifting), feed posts, payment overlays and achievements.
///
/// Every operation calls a named page function with its values as separate arguments, never as script
/// text. Where there is no page (on phones) each operation logs and returns; the lookups then answer their
/// callbacks with no record, so that callers stop waiting. The page answers lookups through the function
/// "flashDataHandler", which `init` offers it; the answers arrive between frames.
class RWTManager : public Tracked, public Singleton<RWTManager> {
public:
    using FriendsListener = Callback<void(const FriendItems*)>;

    static constexpr const char* CREDITS_PARAM =
        "fields=credit_balance,user_id,first_name,pic_square,is_app_user";
    static constexpr const char* FRIENDS_PARAM = "user_id,jastrel_user_id,first_name,pic_square,is_app_user";
    static constexpr const char* GET_VIEWER = "getViewer";
    static constexpr const char* GET_FRIENDS = "getFriends";
    static constexpr const char* GET_APP_FRIENDS = "getAppFriends";
    static constexpr const char* GET_NON_APP_FRIENDS = "getNonAppFriends";
    static constexpr const char* ANSWER_FUNCTION = "flashDataHandler";
    static constexpr int DEFAULT_SECONDS_BEFORE_ERROR = 5;

    /// Registers the game with the page once, and offers it the answer function on every call.
    void init();

    void showMonetization();
    void showSaleMonetization(const std::string& zone = {});
    /// An empty event name calls the page with no value at all.
    void invite(const std::string& eventName = {});
    void staff(const std::string& staffingUid, int staffSize);
    void sendGiftRequest(const std::string& itemUid);
    /// Maps each name to the value at its position, as text. Without names the page gets one empty entry.
    void publishActivity(const std::string& eventType, const std::optional<Strings>& paramNames = {},
                         const std::optional<Value::List>& paramValues = {});
    /// The answer goes to the friends listeners. Reports an analytics error when no user answer has come
    /// within `secondsBeforeError`; without a page it does nothing at all. `params` is not read: the fields
    /// are always `FRIENDS_PARAM`.
    void requestUsersByIDs(const Strings& ids, const std::string& params = {},
                           int secondsBeforeError = DEFAULT_SECONDS_BEFORE_ERROR);
    /// `dataFunctionName` is one of the four `GET_` names. A viewer answer goes to `handleViewerCallback`,
    /// the others to the friends listeners.
    void requestFriends(const std::string& dataFunctionName, const std::string& params = {});
    void awardAchievement(const std::string& achievementUrl);
    void showMonetizationOverlay(const std::string& url = {}, const std::string& width = {},
                                 const std::string& height = {}, const std::string& countries = "us",
                                 const std::string& htmlClassCSS = {},
                                 const std::string& closeButtonClassCSS = {},
                                 const std::string& closeButtonCallback = {});

    /// A listener is kept once, and may remove itself or others while it is called.
    void addFriendsListener(FriendsListener listener);
    void removeFriendsListener(const FriendsListener& listener);

    /// Receives "viewer" answers; no record when there is no page.
    Callback<void(const FriendItem*)> handleViewerCallback;
    /// Makes every user lookup answer itself with made-up users, 200 ms later.
    bool testing = false;

private:
    friend class mirel::Factory;
    RWTManager() = default;

    Value flashDataHandler(const Value::List& arguments);
    void dispatchFriends(const FriendItems* friends);
    void checkAnswered();
    void answerAsTest(const Strings& ids);
    static FriendItems recordsOf(const Value& data);
    static bool pageAvailable();

    std::vector<FriendsListener> _friendsListeners;
    bool _answered = true;
    int _latestTimeout = DEFAULT_SECONDS_BEFORE_ERROR;
    bool _initialised = false;
};

} // namespace mirel::game
