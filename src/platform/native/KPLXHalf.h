#pragma once

#include "platform/ExtensionContext.h"
#include "platform/Timer.h"
#include "platform/Http.h"

namespace mirel::platform::native {

/// The social SDK's native half. It speaks to the social network at the address the game initialises it
/// with, over HTTP, and answers in the SDK's typed JSON: users, requests, results and aggregate statuses.
/// Each operation answers at once; its outcome is kept under the call id, announced with
/// "executeAsyncCallback" and the operation's completion code on a later frame, and handed to the function
/// that the game gives "retrieveResult" for that id.
///
/// Which networks the player has allowed is kept on the device, as a phone keeps it, so a later start logs
/// in without asking.
class KPLXHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.jastrel.kplx";
    static constexpr const char* AUTHORIZED_STORAGE = "kplx.authorized";

    std::string serverUrl;
    std::string kplxID;
    std::string handle;
    /// The operations called, by name, for tests and the console.
    Strings calls;
    std::optional<std::string> openedUrl;
    double leaderboardScore = 0;

    bool loggedIn(std::int32_t network) const;
    bool authorized(std::int32_t network) const;

protected:
    NativeMethods methods() override;

private:
    struct Pending;
    using Method = Value (KPLXHalf::*)(ExtensionContext&, const NativeArguments&);

    Value initializeLibrary(ExtensionContext&, const NativeArguments& arguments);
    Value openSession(ExtensionContext&, const NativeArguments& arguments);
    Value openFacebookSession(ExtensionContext&, const NativeArguments& arguments);
    Value openGameCenterSession(ExtensionContext&, const NativeArguments& arguments);
    Value closeSession(ExtensionContext&, const NativeArguments& arguments);
    Value closeFacebookSession(ExtensionContext&, const NativeArguments& arguments);
    Value closeGameCenterSession(ExtensionContext&, const NativeArguments& arguments);
    Value getSessionState(ExtensionContext&, const NativeArguments& arguments);
    Value isSNAuthorized(ExtensionContext&, const NativeArguments& arguments);
    Value isSNLoggedIn(ExtensionContext&, const NativeArguments& arguments);
    Value publishActivity(ExtensionContext&, const NativeArguments& arguments);
    Value getStrangers(ExtensionContext&, const NativeArguments& arguments);
    Value getFriends(ExtensionContext&, const NativeArguments& arguments);
    Value getFacebookFriends(ExtensionContext&, const NativeArguments& arguments);
    Value getGameCenterFriends(ExtensionContext&, const NativeArguments& arguments);
    Value getNeighbors(ExtensionContext&, const NativeArguments& arguments);
    Value getUsersByIDs(ExtensionContext&, const NativeArguments& arguments);
    Value getCurrentUser(ExtensionContext&, const NativeArguments& arguments);
    Value setLeaderboardScore(ExtensionContext&, const NativeArguments& arguments);
    Value getUserPhotoThumbnail(ExtensionContext&, const NativeArguments& arguments);
    Value changePlayerHandle(ExtensionContext&, const NativeArguments& arguments);
    Value getPlayerHandle(ExtensionContext&, const NativeArguments& arguments);
    Value getRequests(ExtensionContext&, const NativeArguments& arguments);
    Value getRequestsByType(ExtensionContext&, const NativeArguments& arguments);
    Value replyRequests(ExtensionContext&, const NativeArguments& arguments);
    Value sendRequest(ExtensionContext&, const NativeArguments& arguments);
    Value setIDMappingConflictResolution(ExtensionContext&, const NativeArguments& arguments);
    Value setRunFrameInterval(ExtensionContext&, const NativeArguments& arguments);
    Value handleOpenURL(ExtensionContext&, const NativeArguments& arguments);
    Value retrieveResult(ExtensionContext&, const NativeArguments& arguments);

    Value session(const NativeArguments& arguments, std::int32_t network, bool opening);
    Value friends(const std::string& id, std::int32_t network, std::int32_t resultNetwork,
                  const std::string& completion);
    Value requests(const std::string& id, std::optional<std::int32_t> onlyType);

    /// Posts to the social network and hands its JSON answer, or null when none came, to `then`. A call that
    /// the network answers as being of no session it knows goes again in a new one.
    void post(const std::string& call, Value body, std::function<void(const Value&)> then);
    /// Posts once.
    void send(const std::string& call, const Value& body, std::function<void(const Value&)> then);
    /// Opens the community session again as it was last opened; calls that need it wait for one opening.
    void reopenSession(std::function<void(bool)> then);
    /// The same, sent again after a growing wait while no answer comes, up to `REPLY_TRIES` times: for a call
    /// that the network answers alike when it comes twice.
    void postUntilAnswered(const std::string& call, Value body, std::function<void(const Value&)> then,
                           int attempt = 1);
    static constexpr int REPLY_TRIES = 4;
    /// Keeps the outcome for "retrieveResult" and announces it.
    void finish(const std::string& id, std::vector<Value> outcome, const std::string& completion = {},
                const std::string& completionLevel = {});
    void setAuthorized(std::int32_t network, bool allowed);
    void start(HttpRequest request, std::function<void(HttpResponse&)> then);

    std::string _token;
    /// What opened the community session (the account and its auth key), to open it again; null while it
    /// is closed.
    Value _communityLogin;
    std::vector<std::function<void(bool)>> _awaitingSession;
    std::int32_t _loggedIn = 0;
    std::map<std::string, std::vector<Value>> _outcomes;
    /// Requests under way, and whether each has answered.
    std::vector<std::pair<std::unique_ptr<HttpTransfer>, std::shared_ptr<bool>>> _transfers;
    /// Waits before a call is sent again.
    std::vector<std::unique_ptr<Timer>> _retries;
};

} // namespace mirel::platform::native
