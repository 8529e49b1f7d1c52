/*
 * Forwards each social operation to the implementation made for the current device.
 * `initializeLibrary` prepares the context first, by a different route on the desktop than on a
 * phone, and only then asks for the implementation. Every other operation goes through the private
 * `implementation()`, which looks the object up again on each call and throws if there is none.
 * The forwarding methods keep no state of their own: arguments go down unchanged, callbacks are
 * moved along, and the answer is returned as it came.
 */
#include "kplx/controllers/KPLXController.h"

#include "extensions/central/log/FormattedLogger.h"
#include "kplx/controllers/BaseController.h"
#include "kplx/controllers/DefaultController.h"

namespace mirel::kplx {

// Hands the base the descriptions of the candidate implementations, not objects, so constructing
// the facade builds none of them. The names used here are static members, which is why they may be
// read before the base class exists.
KPLXController::KPLXController()
    : NorvaneExtensionContext(EXTENSION_ID, DefaultController::describeClass(), IOSController::describeClass(),
                              AndroidController::describeClass(), std::nullopt, LOG_SOURCE) {}

KPLXController::~KPLXController() = default;

// Both tables are function statics: they are built on the first call and live until the program
// ends, so the returned pointer stays valid and is the same each time.
extensions::central::Class KPLXController::describeClass() {
    // Lists the extension context only. `IKPLX` is not part of this description; code here reaches
    // that interface by `dynamic_cast`.
    static const extensions::central::Class BASES[] = {NorvaneExtensionContext::describeClass()};
    static const extensions::central::ClassDescription DESCRIPTION{.type = TYPE, .bases = BASES};
    return &DESCRIPTION;
}

// The branch must finish before `implementation()` is called, because the implementation needs its
// context. An exception from the preparation leaves the method before `settings` reach any
// implementation.
KPLXStatus KPLXController::initializeLibrary(const KPLXDictionary& settings) {
    if (isDesktop()) {
        // No native half: the stub is injected with the facade itself, and never reaches further.
        assertIsNotDestroyed();
        // Registers this very controller under the native context's type, so that whoever asks the
        // hub for that type gets the facade. It is passed by reference and no second context is
        // made.
        hub->registerObject(INativeExtensionContext::TYPE, extensions::central::CentralHub::unowned(*this));
        // The writer is injected only when none is set, so a repeated desktop initialisation keeps
        // the existing one.
        if (!log)
            hub->injectIntoAndAssertLogWriter(*this);
    } else {
        // The phone path leaves the set-up to the base class and passes it an empty value;
        // `settings` go to the implementation instead.
        initialize(Value());
    }
    // The first use of the implementation. Its status is returned unchanged, so a refusal by the
    // device's side reaches the caller as a status and not as an exception from here.
    return implementation().initializeLibrary(settings);
}

// Hides the base function of the same name, and turns its general object into the social
// interface.
IKPLX& KPLXController::implementation() {
    // The qualified name is needed: a plain `implementation()` would find this method again. The
    // cast gives null both for a null pointer and for an object that does not implement `IKPLX`,
    // so one test covers the two cases.
    auto* made = dynamic_cast<IKPLX*>(NorvaneExtensionContext::implementation().get());
    if (!made)
        throw std::logic_error("The social SDK has no implementation for this device");
    // The reference carries no ownership. The forwarding methods use it within a single call and
    // do not store it.
    return *made;
}


// The pattern of all the forwarding methods with a callback: it arrives by value and is moved on,
// so it is not copied a second time. If `implementation()` throws, the callback is dropped without
// being run.
AggregateStatusPtr KPLXController::openSession(const KPLXSocialNetwork& socialNetwork, const KPLXDictionary& settings, ResultCallback callback) {
    return implementation().openSession(socialNetwork, settings, std::move(callback));
}

KPLXStatus KPLXController::openFacebookSession(const KPLXDictionary& settings, ResultCallback callback) {
    return implementation().openFacebookSession(settings, std::move(callback));
}

KPLXStatus KPLXController::openGameCenterSession(const KPLXDictionary& settings, ResultCallback callback) {
    return implementation().openGameCenterSession(settings, std::move(callback));
}

KPLXStatus KPLXController::openGooglePlusSession(const KPLXDictionary& settings, ResultCallback callback) {
    return implementation().openGooglePlusSession(settings, std::move(callback));
}

AggregateStatusPtr KPLXController::closeSession(const KPLXSocialNetwork& socialNetwork, ResultCallback callback) {
    return implementation().closeSession(socialNetwork, std::move(callback));
}

KPLXStatus KPLXController::closeFacebookSession(ResultCallback callback) {
    return implementation().closeFacebookSession(std::move(callback));
}

KPLXStatus KPLXController::closeGameCenterSession(ResultCallback callback) {
    return implementation().closeGameCenterSession(std::move(callback));
}

KPLXStatus KPLXController::closeGooglePlusSession(ResultCallback callback) {
    return implementation().closeGooglePlusSession(std::move(callback));
}

// Before initialisation this throws; it does not report a closed session. The same holds for the
// two queries below, which throw where a caller might expect false.
KPLXSessionState KPLXController::getSessionState(const KPLXSocialNetwork& socialNetwork) {
    return implementation().getSessionState(socialNetwork);
}

bool KPLXController::isSNAuthorized(const KPLXSocialNetwork& socialNetwork) {
    return implementation().isSNAuthorized(socialNetwork);
}

bool KPLXController::isSNLoggedIn(const KPLXSocialNetwork& socialNetwork) {
    return implementation().isSNLoggedIn(socialNetwork);
}

AggregateStatusPtr KPLXController::publishActivity(const KPLXSocialNetwork& socialNetwork, const KPLXActivity& activity, ResultCallback callback) {
    return implementation().publishActivity(socialNetwork, activity, std::move(callback));
}

KPLXStatus KPLXController::getStrangers(std::int32_t maxCount, ResultCallback callback) {
    return implementation().getStrangers(maxCount, std::move(callback));
}

// A null `filterSettings` is passed on as null. The defaults are filled in at the call site, so a
// call with just a network and a filter arrives here with 0, 200 and an empty callback.
AggregateStatusPtr KPLXController::getFriends(const KPLXSocialNetwork& sn, const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings, std::int32_t startFrom, std::int32_t limitMax, ResultCallback callback) {
    return implementation().getFriends(sn, friendFilter, filterSettings, startFrom, limitMax, std::move(callback));
}

KPLXStatus KPLXController::getUsersByIDs(const KPLXSocialNetwork& socialNetwork, const KPLXArray& usersIDs, ResultCallback callback) {
    return implementation().getUsersByIDs(socialNetwork, usersIDs, std::move(callback));
}

AggregateStatusPtr KPLXController::getCurrentUser(const KPLXSocialNetwork& socialNetwork, ResultCallback callback) {
    return implementation().getCurrentUser(socialNetwork, std::move(callback));
}

AggregateStatusPtr KPLXController::setLeaderboardScore(const KPLXSocialNetwork& socialNetwork, double score, ResultCallback callback) {
    return implementation().setLeaderboardScore(socialNetwork, score, std::move(callback));
}

// An empty `imageDimensions` stays empty on the way down, so the implementation can still tell "no
// box" from a box of 0 by 0. The shared destination is moved along, which hands over this method's
// reference to it.
KPLXStatus KPLXController::getUserPhotoThumbnail(const KPLXSocialNetwork& socialNetwork, const KPLXUserPhotoThumbnailSize& photoSize, const std::shared_ptr<KPLXUser>& user, PhotoCallback callback, std::shared_ptr<display::DisplayObjectContainer> imageDestination, std::optional<PhotoBox> imageDimensions) {
    return implementation().getUserPhotoThumbnail(socialNetwork, photoSize, user, std::move(callback), std::move(imageDestination), std::move(imageDimensions));
}

KPLXStatus KPLXController::changePlayerHandle(const std::string& newHandle, StatusCallback callback) {
    return implementation().changePlayerHandle(newHandle, std::move(callback));
}

KPLXStatus KPLXController::getFacebookFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings, std::int32_t paginationStartFrom, std::int32_t paginationLimitMax, ResultCallback callback) {
    return implementation().getFacebookFriends(friendFilter, filterSettings, paginationStartFrom, paginationLimitMax, std::move(callback));
}

AggregateStatusPtr KPLXController::getNeighbors(const KPLXSocialNetwork& socialNetwork, const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings, ResultCallback callback) {
    return implementation().getNeighbors(socialNetwork, friendFilter, filterSettings, std::move(callback));
}

KPLXStatus KPLXController::getGameCenterFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings, std::int32_t paginationStartFrom, std::int32_t paginationLimitMax, ResultCallback callback) {
    return implementation().getGameCenterFriends(friendFilter, filterSettings, paginationStartFrom, paginationLimitMax, std::move(callback));
}

// Returned by value, so the caller's text does not change if the handle is changed later.
std::string KPLXController::getPlayerHandle() {
    return implementation().getPlayerHandle();
}

// The paging values go down as given; no limit is filled in or clamped at this level.
KPLXStatus KPLXController::getRequests(std::int32_t paginationStart, std::int32_t paginationLimitMax, DictionaryCallback callback) {
    return implementation().getRequests(paginationStart, paginationLimitMax, std::move(callback));
}

KPLXStatus KPLXController::getRequestsByType(const KPLXRequestType& type, std::int32_t paginationStart, std::int32_t paginationLimitMax, DictionaryCallback callback) {
    return implementation().getRequestsByType(type, paginationStart, paginationLimitMax, std::move(callback));
}

KPLXStatus KPLXController::replyRequests(const KPLXReplyType& replyType, const KPLXArray& requestIDs, DictionaryCallback callback) {
    return implementation().replyRequests(replyType, requestIDs, std::move(callback));
}

// The shared status is the one that the implementation returned. It is not copied, and a null
// would not be replaced.
AggregateStatusPtr KPLXController::sendRequest(const KPLXSocialNetwork& socialNetwork, const KPLXRequest& request, ResultCallback callback) {
    return implementation().sendRequest(socialNetwork, request, std::move(callback));
}

KPLXStatus KPLXController::setIDMappingConflictResolution(const KPLXIDMappingConflictResolution& resolution, StatusCallback callback) {
    return implementation().setIDMappingConflictResolution(resolution, std::move(callback));
}

// The interval is passed on as it stands, so what zero or a negative number does is decided by the
// implementation.
KPLXStatus KPLXController::setRunFrameInterval(double interval) {
    return implementation().setRunFrameInterval(interval);
}

} // namespace mirel::kplx
