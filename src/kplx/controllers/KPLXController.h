#pragma once

#include "extensions/NorvaneExtensionContext.h"
#include "kplx/controllers/IKPLX.h"

namespace mirel::kplx {

/// The one entry to the social SDK: the extension context of "com.jastrel.kplx". It hands every operation
/// to the implementation of the device, made when the library is initialised: the call protocol to the
/// native half on iOS and Android, the stub on the desktop. Completion events are dispatched on it.
class KPLXController : public extensions::NorvaneExtensionContext, public IKPLX, public Singleton<KPLXController> {
public:
    static constexpr extensions::central::TypeName TYPE{"com.jastrel.kplx", "KPLXController"};
    ~KPLXController() override;
    static constexpr const char* EXTENSION_ID = "com.jastrel.kplx";
    static constexpr const char* LOG_SOURCE = "KPLXController";

    static extensions::central::Class describeClass();
    extensions::central::Class classDescription() const override { return describeClass(); }

    /// Creates the native context first, then the device's implementation. Throws when a phone has no native
    /// half of the extension. The desktop has none, and its stub needs none.
    KPLXStatus initializeLibrary(const KPLXDictionary& settings) override;
    AggregateStatusPtr openSession(const KPLXSocialNetwork& socialNetwork, const KPLXDictionary& settings, ResultCallback callback = {}) override;
    KPLXStatus openFacebookSession(const KPLXDictionary& settings, ResultCallback callback = {}) override;
    KPLXStatus openGameCenterSession(const KPLXDictionary& settings, ResultCallback callback = {}) override;
    KPLXStatus openGooglePlusSession(const KPLXDictionary& settings, ResultCallback callback = {}) override;
    AggregateStatusPtr closeSession(const KPLXSocialNetwork& socialNetwork, ResultCallback callback = {}) override;
    KPLXStatus closeFacebookSession(ResultCallback callback = {}) override;
    KPLXStatus closeGameCenterSession(ResultCallback callback = {}) override;
    KPLXStatus closeGooglePlusSession(ResultCallback callback = {}) override;
    KPLXSessionState getSessionState(const KPLXSocialNetwork& socialNetwork) override;
    bool isSNAuthorized(const KPLXSocialNetwork& socialNetwork) override;
    bool isSNLoggedIn(const KPLXSocialNetwork& socialNetwork) override;
    AggregateStatusPtr publishActivity(const KPLXSocialNetwork& socialNetwork, const KPLXActivity& activity, ResultCallback callback = {}) override;
    KPLXStatus getStrangers(std::int32_t maxCount, ResultCallback callback = {}) override;
    AggregateStatusPtr getFriends(const KPLXSocialNetwork& sn, const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings = nullptr, std::int32_t startFrom = 0, std::int32_t limitMax = 200, ResultCallback callback = {}) override;
    KPLXStatus getUsersByIDs(const KPLXSocialNetwork& socialNetwork, const KPLXArray& usersIDs, ResultCallback callback = {}) override;
    AggregateStatusPtr getCurrentUser(const KPLXSocialNetwork& socialNetwork, ResultCallback callback = {}) override;
    AggregateStatusPtr setLeaderboardScore(const KPLXSocialNetwork& socialNetwork, double score, ResultCallback callback = {}) override;
    KPLXStatus getUserPhotoThumbnail(const KPLXSocialNetwork& socialNetwork, const KPLXUserPhotoThumbnailSize& photoSize, const std::shared_ptr<KPLXUser>& user, PhotoCallback callback = {}, std::shared_ptr<display::DisplayObjectContainer> imageDestination = {}, std::optional<PhotoBox> imageDimensions = std::nullopt) override;
    KPLXStatus changePlayerHandle(const std::string& newHandle, StatusCallback callback = {}) override;
    KPLXStatus getFacebookFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings, std::int32_t paginationStartFrom, std::int32_t paginationLimitMax, ResultCallback callback = {}) override;
    AggregateStatusPtr getNeighbors(const KPLXSocialNetwork& socialNetwork, const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings, ResultCallback callback = {}) override;
    KPLXStatus getGameCenterFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings, std::int32_t paginationStartFrom, std::int32_t paginationLimitMax, ResultCallback callback = {}) override;
    std::string getPlayerHandle() override;
    KPLXStatus getRequests(std::int32_t paginationStart, std::int32_t paginationLimitMax, DictionaryCallback callback = {}) override;
    KPLXStatus getRequestsByType(const KPLXRequestType& type, std::int32_t paginationStart, std::int32_t paginationLimitMax, DictionaryCallback callback = {}) override;
    KPLXStatus replyRequests(const KPLXReplyType& replyType, const KPLXArray& requestIDs, DictionaryCallback callback = {}) override;
    AggregateStatusPtr sendRequest(const KPLXSocialNetwork& socialNetwork, const KPLXRequest& request, ResultCallback callback = {}) override;
    KPLXStatus setIDMappingConflictResolution(const KPLXIDMappingConflictResolution& resolution, StatusCallback callback = {}) override;
    KPLXStatus setRunFrameInterval(double interval) override;

    /// The device's implementation, once the library has been initialised.
    IKPLX* platformImplementation() { return _implementation ? &implementation() : nullptr; }

private:
    friend class mirel::Factory;
    KPLXController();

    /// Throws when the library has not been initialised: the implementation needs its context.
    IKPLX& implementation();
};

} // namespace mirel::kplx
