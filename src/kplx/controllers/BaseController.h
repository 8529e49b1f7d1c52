#pragma once

#include "extensions/NorvaneExtensionContext.h"
#include "kplx/controllers/IKPLX.h"

#include <map>

namespace mirel::extensions::central {
class FormattedLogger;
}

namespace mirel::kplx {

using extensions::INativeExtensionContext;
using extensions::central::CentralHub;
using extensions::central::Class;
using extensions::central::FormattedLogger;

/// The call protocol with the native social SDK, as the phones speak it. Every native call carries a fresh
/// call id, counted up from "0" for the process, and the callback given with it is kept under that id.
/// When the native side reports "executeAsyncCallback" for an id, the callback goes back to it with
/// "retrieveResult", and the native side runs it with the outcome through `CallbackHelper`. Completion codes
/// become typed events on the facade.
class BaseController : public IKPLX, public virtual extensions::central::CentralObject, public Tracked {
public:
    static constexpr extensions::central::TypeName TYPE{"com.jastrel.kplx.controllers", "BaseController"};
    static constexpr const char* EXECUTE_ASYNC_CALLBACK = "executeAsyncCallback";

    static Class describeClass();
    Class classDescription() const override { return describeClass(); }

    /// Injected: the facade, its hub and the shared logger.
    std::shared_ptr<INativeExtensionContext> context;
    std::shared_ptr<CentralHub> hub;
    std::shared_ptr<FormattedLogger> log;

    /// Listens to the facade's status events; run once, after injection.
    virtual void onPostInject();

    static bool holdsCallbackFor(const std::string& callId);
    static bool holdsPhotoFor(const std::string& callId);

    KPLXStatus initializeLibrary(const KPLXDictionary& settings) override;
    AggregateStatusPtr openSession(const KPLXSocialNetwork& socialNetwork, const KPLXDictionary& settings,
                                   ResultCallback callback) override;
    KPLXStatus openFacebookSession(const KPLXDictionary& settings, ResultCallback callback) override;
    KPLXStatus openGameCenterSession(const KPLXDictionary& settings, ResultCallback callback) override;
    KPLXStatus openGooglePlusSession(const KPLXDictionary& settings, ResultCallback callback) override;
    AggregateStatusPtr closeSession(const KPLXSocialNetwork& socialNetwork, ResultCallback callback) override;
    KPLXStatus closeFacebookSession(ResultCallback callback) override;
    KPLXStatus closeGameCenterSession(ResultCallback callback) override;
    KPLXStatus closeGooglePlusSession(ResultCallback callback) override;
    KPLXSessionState getSessionState(const KPLXSocialNetwork& socialNetwork) override;
    bool isSNAuthorized(const KPLXSocialNetwork& socialNetwork) override;
    bool isSNLoggedIn(const KPLXSocialNetwork& socialNetwork) override;
    AggregateStatusPtr publishActivity(const KPLXSocialNetwork& socialNetwork, const KPLXActivity& activity,
                                       ResultCallback callback) override;
    KPLXStatus getStrangers(std::int32_t maxCount, ResultCallback callback) override;
    AggregateStatusPtr getFriends(const KPLXSocialNetwork& sn, const KPLXFriendFilter& friendFilter,
                                  const KPLXDictionary* filterSettings, std::int32_t startFrom, std::int32_t limitMax,
                                  ResultCallback callback) override;
    KPLXStatus getUsersByIDs(const KPLXSocialNetwork& socialNetwork, const KPLXArray& usersIDs,
                             ResultCallback callback) override;
    AggregateStatusPtr getCurrentUser(const KPLXSocialNetwork& socialNetwork, ResultCallback callback) override;
    AggregateStatusPtr setLeaderboardScore(const KPLXSocialNetwork& socialNetwork, double score,
                                           ResultCallback callback) override;
    KPLXStatus getUserPhotoThumbnail(const KPLXSocialNetwork& socialNetwork, const KPLXUserPhotoThumbnailSize& photoSize,
                                     const std::shared_ptr<KPLXUser>& user, PhotoCallback callback,
                                     std::shared_ptr<display::DisplayObjectContainer> imageDestination,
                                     std::optional<PhotoBox> imageDimensions) override;
    KPLXStatus changePlayerHandle(const std::string& newHandle, StatusCallback callback) override;
    KPLXStatus getFacebookFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings,
                                  std::int32_t paginationStartFrom, std::int32_t paginationLimitMax,
                                  ResultCallback callback) override;
    AggregateStatusPtr getNeighbors(const KPLXSocialNetwork& socialNetwork, const KPLXFriendFilter& friendFilter,
                                    const KPLXDictionary* filterSettings, ResultCallback callback) override;
    KPLXStatus getGameCenterFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings,
                                    std::int32_t paginationStartFrom, std::int32_t paginationLimitMax,
                                    ResultCallback callback) override;
    std::string getPlayerHandle() override;
    KPLXStatus getRequests(std::int32_t paginationStart, std::int32_t paginationLimitMax,
                           DictionaryCallback callback) override;
    KPLXStatus getRequestsByType(const KPLXRequestType& type, std::int32_t paginationStart,
                                 std::int32_t paginationLimitMax, DictionaryCallback callback) override;
    KPLXStatus replyRequests(const KPLXReplyType& replyType, const KPLXArray& requestIDs,
                             DictionaryCallback callback) override;
    AggregateStatusPtr sendRequest(const KPLXSocialNetwork& socialNetwork, const KPLXRequest& request,
                                   ResultCallback callback) override;
    KPLXStatus setIDMappingConflictResolution(const KPLXIDMappingConflictResolution& resolution,
                                              StatusCallback callback) override;
    KPLXStatus setRunFrameInterval(double interval) override;

protected:
    virtual void onStatus(platform::StatusEvent& event);
    /// The native call `method` with a fresh call id before `arguments`; the callbacks among them are kept
    /// under the id.
    Value callContext(const std::string& method, platform::NativeArguments arguments);
    /// The same, keeping the photo request under the id in place of a callback.
    Value callContextWithDictionary(const std::string& method, platform::NativeArguments arguments,
                                    std::shared_ptr<PhotoRequest> photo);

    /// The status and the result or dictionary of a completion's level.
    struct Split {
        std::optional<KPLXStatus> status;
        std::shared_ptr<KPLXResult> result;
        std::shared_ptr<KPLXDictionary> dictionary;
    };
    static Split splitIntoStatusAndData(const std::string& jsonStr, bool wantsResult, bool wantsDictionary);

    static platform::NativeCallback native(ResultCallback callback);
    static platform::NativeCallback native(StatusCallback callback);
    static platform::NativeCallback native(DictionaryCallback callback);
    static KPLXStatus statusOf(const Value& answer);
    static AggregateStatusPtr aggregateOf(const Value& answer);
    static KPLXStatus unsupported() { return KPLXStatus(KPLXStatus::OPERATION_NOT_SUPPORTED); }

private:
    /// Dispatches the event that a completion of the native half, of that code, stands for.
    void dispatchCompletion(const std::string& code, const std::string& level);
    using Dispatch = void (*)(INativeExtensionContext& context, const std::string& level);
    /// The event of each code that the native half reports, made of the completion's level.
    static const std::map<std::string, Dispatch, std::less<>>& completions();
};

/// Runs a function of the game that the native side hands back with an outcome. Nothing it raises goes
/// back to the native side.
class CallbackHelper {
public:
    static constexpr std::string_view onExecuteAsyncCallback() { return BaseController::EXECUTE_ASYNC_CALLBACK; }

    CallbackHelper(const std::function<void()>& function);
};

/// Adds the Game Center, and hands the native side the addresses that open the application.
class IOSController : public BaseController {
public:
    static constexpr extensions::central::TypeName TYPE{"com.jastrel.kplx.controllers", "IOSController"};
    static Class describeClass();
    Class classDescription() const override { return describeClass(); }

    void onPostInject() override;

    KPLXStatus openGameCenterSession(const KPLXDictionary& settings, ResultCallback callback) override;
    KPLXStatus closeGameCenterSession(ResultCallback callback) override;
    KPLXStatus getGameCenterFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings,
                                    std::int32_t paginationStartFrom, std::int32_t paginationLimitMax,
                                    ResultCallback callback) override;

protected:
    void onStatus(platform::StatusEvent& event) override;

private:
    void onInvoke(Event& event);
};

/// The protocol as it stands: Android has no Game Center.
class AndroidController : public BaseController {
public:
    static constexpr extensions::central::TypeName TYPE{"com.jastrel.kplx.controllers", "AndroidController"};
    static Class describeClass();
    Class classDescription() const override { return describeClass(); }
};

} // namespace mirel::kplx
