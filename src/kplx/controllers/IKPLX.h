/*
 * Declares the contract shared by the facade that callers use and the device implementations it
 * forwards to. Data leaves an operation on two paths: the return value comes straight back, and
 * the callback, where there is one, carries the later outcome. Operations that take a network
 * mostly return a shared aggregate status, while those bound to one service return a plain status.
 * `initializeLibrary` has to come first, because the facade has no implementation to forward to
 * until then.
 */
#pragma once

#include "kplx/types/KPLXRequest.h"
#include "kplx/types/KPLXResult.h"
#include "kplx/types/KPLXUser.h"
#include "kplx/utils/DataUtils.h"

namespace mirel::display {
// A forward declaration is enough, since the interface only names the container inside a
// `shared_ptr`. Code that creates a container or calls into one needs the full header.
class DisplayObjectContainer;
}

namespace mirel::kplx {

using ResultCallback = Callback<void(const std::shared_ptr<KPLXResult>&)>;
using StatusCallback = Callback<void(const KPLXStatus&)>;
/// A status and the answer's dictionary: the requests by type, or the ids of a reply by outcome.
using DictionaryCallback = Callback<void(const KPLXStatus&, const std::shared_ptr<KPLXDictionary>&)>;
using AggregateStatusPtr = std::shared_ptr<KPLXAggregateStatus>;

/// Width and height of the box that a photo must cover.
struct PhotoBox {
    // Both sides start at 0, so a default-made box is still a box. "No box given" is expressed by
    // an empty `std::optional<PhotoBox>`, not by a box of 0 by 0.
    double width = 0;
    double height = 0;
};

/// The social SDK's operations. Each answers at once; those with a callback also answer later, on a
/// later frame, with the outcome. A callback runs at most once.
class IKPLX {
public:
    // Virtual so that an implementation can be destroyed through an `IKPLX` pointer.
    virtual ~IKPLX() = default;

    // Has no callback: the returned status is the whole answer that the caller gets from this
    // call.
    virtual KPLXStatus initializeLibrary(const KPLXDictionary& settings) = 0;
    // Default arguments of virtual functions are chosen by the static type of the call, not by the
    // override that runs. `KPLXController` repeats the ones declared here, so a default changed in
    // one place must be changed in the other, or the same call will differ between an `IKPLX`
    // reference and the facade.
    virtual AggregateStatusPtr openSession(const KPLXSocialNetwork& socialNetwork, const KPLXDictionary& settings,
                                           ResultCallback callback = {}) = 0;
    // The network is fixed by the method, so the answer is one plain status and not an aggregate.
    // The two sessions below follow the same pattern.
    virtual KPLXStatus openFacebookSession(const KPLXDictionary& settings, ResultCallback callback = {}) = 0;
    virtual KPLXStatus openGameCenterSession(const KPLXDictionary& settings, ResultCallback callback = {}) = 0;
    virtual KPLXStatus openGooglePlusSession(const KPLXDictionary& settings, ResultCallback callback = {}) = 0;
    virtual AggregateStatusPtr closeSession(const KPLXSocialNetwork& socialNetwork,
                                            ResultCallback callback = {}) = 0;
    virtual KPLXStatus closeFacebookSession(ResultCallback callback = {}) = 0;
    virtual KPLXStatus closeGameCenterSession(ResultCallback callback = {}) = 0;
    virtual KPLXStatus closeGooglePlusSession(ResultCallback callback = {}) = 0;
    // This query and the two below it take no callback: the answer is the return value.
    virtual KPLXSessionState getSessionState(const KPLXSocialNetwork& socialNetwork) = 0;
    virtual bool isSNAuthorized(const KPLXSocialNetwork& socialNetwork) = 0;
    virtual bool isSNLoggedIn(const KPLXSocialNetwork& socialNetwork) = 0;
    virtual AggregateStatusPtr publishActivity(const KPLXSocialNetwork& socialNetwork, const KPLXActivity& activity,
                                               ResultCallback callback = {}) = 0;
    virtual KPLXStatus getStrangers(std::int32_t maxCount, ResultCallback callback = {}) = 0;
    // `filterSettings` is a pointer so that it can be left out: null means no settings. With the
    // defaults a call asks for the page that starts at 0 with a limit of 200. To pass a callback,
    // a caller must spell out all the arguments before it.
    virtual AggregateStatusPtr getFriends(const KPLXSocialNetwork& sn, const KPLXFriendFilter& friendFilter,
                                          const KPLXDictionary* filterSettings = nullptr, std::int32_t startFrom = 0,
                                          std::int32_t limitMax = 200, ResultCallback callback = {}) = 0;
    // Takes a network, yet returns a single status, unlike `getFriends` and `getCurrentUser`.
    virtual KPLXStatus getUsersByIDs(const KPLXSocialNetwork& socialNetwork, const KPLXArray& usersIDs,
                                     ResultCallback callback = {}) = 0;
    virtual AggregateStatusPtr getCurrentUser(const KPLXSocialNetwork& socialNetwork,
                                              ResultCallback callback = {}) = 0;
    virtual AggregateStatusPtr setLeaderboardScore(const KPLXSocialNetwork& socialNetwork, double score,
                                                   ResultCallback callback = {}) = 0;
    /// The picture arrives in `imageDestination`, covering `imageDimensions` or the destination's size.
    virtual KPLXStatus getUserPhotoThumbnail(const KPLXSocialNetwork& socialNetwork,
                                             const KPLXUserPhotoThumbnailSize& photoSize,
                                             const std::shared_ptr<KPLXUser>& user, PhotoCallback callback = {},
                                             std::shared_ptr<display::DisplayObjectContainer> imageDestination = {},
                                             std::optional<PhotoBox> imageDimensions = std::nullopt) = 0;
    virtual KPLXStatus changePlayerHandle(const std::string& newHandle, StatusCallback callback = {}) = 0;
    // The paging values have no defaults here, so `filterSettings` cannot have one either: C++
    // wants a default on every parameter after the first that has one. Callers without settings
    // pass null explicitly.
    virtual KPLXStatus getFacebookFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings,
                                          std::int32_t paginationStartFrom, std::int32_t paginationLimitMax,
                                          ResultCallback callback = {}) = 0;
    virtual AggregateStatusPtr getNeighbors(const KPLXSocialNetwork& socialNetwork,
                                            const KPLXFriendFilter& friendFilter,
                                            const KPLXDictionary* filterSettings, ResultCallback callback = {}) = 0;
    virtual KPLXStatus getGameCenterFriends(const KPLXFriendFilter& friendFilter,
                                            const KPLXDictionary* filterSettings, std::int32_t paginationStartFrom,
                                            std::int32_t paginationLimitMax, ResultCallback callback = {}) = 0;
    virtual std::string getPlayerHandle() = 0;
    // Answers through `DictionaryCallback`, so the requests come as a dictionary and not as a
    // `KPLXResult`.
    virtual KPLXStatus getRequests(std::int32_t paginationStart, std::int32_t paginationLimitMax,
                                   DictionaryCallback callback = {}) = 0;
    virtual KPLXStatus getRequestsByType(const KPLXRequestType& type, std::int32_t paginationStart,
                                         std::int32_t paginationLimitMax, DictionaryCallback callback = {}) = 0;
    // The ids travel as a `KPLXArray`, which takes elements of one type only; ids pushed as text
    // and as numbers cannot be mixed in one call.
    virtual KPLXStatus replyRequests(const KPLXReplyType& replyType, const KPLXArray& requestIDs,
                                     DictionaryCallback callback = {}) = 0;
    virtual AggregateStatusPtr sendRequest(const KPLXSocialNetwork& socialNetwork, const KPLXRequest& request,
                                           ResultCallback callback = {}) = 0;
    virtual KPLXStatus setIDMappingConflictResolution(const KPLXIDMappingConflictResolution& resolution,
                                                      StatusCallback callback = {}) = 0;
    virtual KPLXStatus setRunFrameInterval(double interval) = 0;
};

} // namespace mirel::kplx
