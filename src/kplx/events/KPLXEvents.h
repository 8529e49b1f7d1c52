/*
 * Defines the event objects that carry an operation's outcome to listeners. Small bases hold a
 * plain status, an aggregate status, or a status with a result, and each completion adds the type
 * text it is dispatched under and any further payload. Constructors move their arguments into
 * public fields, so an event holds its own strings and lists but shares the objects behind its
 * pointers with whoever else holds them. Not every completion has a status, and the aggregate kind
 * is a separate branch, so a listener must know the class before it reads one.
 */
#pragma once

#include "base/Events.h"
#include "kplx/types/KPLXRequest.h"
#include "kplx/types/KPLXResult.h"
#include "kplx/types/KPLXUser.h"

/// The completion events of the social SDK, dispatched on `KPLXController` when the native half reports an
/// operation's end under its completion code. Listeners register by the type text; the game's own code uses
/// the operations' callbacks instead.
namespace mirel::kplx {

// The base for completions with a single plain status.
class GenericStatusEvent : public Event {
public:
    // In the initialiser list `status(std::move(status))` moves the parameter into the field of
    // the same name; the derived classes use the same form.
    explicit GenericStatusEvent(std::string_view type, std::optional<KPLXStatus> status = std::nullopt)
        : Event(type), status(std::move(status)) {}

    // Empty means that no status was supplied, which is different from a status that reports a
    // failure. Test it before reading.
    std::optional<KPLXStatus> status;
};

// Derives from `Event` directly and not from `GenericStatusEvent`, so a cast to that class does
// not find these events.
class GenericAggregateStatusEvent : public Event {
public:
    // Both arguments are required here; a derived class chooses its own defaults.
    GenericAggregateStatusEvent(std::string_view type, std::shared_ptr<KPLXAggregateStatus> status)
        : Event(type), status(std::move(status)) {}

    // Can be null: `SendRequestCompleteEvent` uses null when it is made without arguments.
    std::shared_ptr<KPLXAggregateStatus> status;
};

/// A status and the result, for the completions that carry both.
class ResultStatusEvent : public GenericStatusEvent {
public:
    // Status comes before result. The status goes up to the base and the result stays here.
    ResultStatusEvent(std::string_view type, std::optional<KPLXStatus> status, std::shared_ptr<KPLXResult> result)
        : GenericStatusEvent(type, std::move(status)), result(std::move(result)) {}

    // Null when the completion brought no result. The object is shared, so a change made by one
    // listener is seen by the others.
    std::shared_ptr<KPLXResult> result;
};

// Stamps out one event class per completion, differing only in name, constant and text. `CONSTANT`
// names the static member and is also the default for `type`: a `GetFriendsCompleteEvent` made
// from a status and a result is dispatched as "getFriendsComplete", while a third argument puts
// the same class under another text. The macro ends with its own semicolon, so the uses take none,
// and it is undefined after the last one to keep it out of including files.
#define MIREL_KPLX_RESULT_EVENT(Name, CONSTANT, text)                                                    \
    class Name : public ResultStatusEvent {                                                              \
    public:                                                                                              \
        static constexpr std::string_view CONSTANT = text;                                               \
        explicit Name(std::optional<KPLXStatus> status = std::nullopt,                                   \
                      std::shared_ptr<KPLXResult> result = nullptr, std::string_view type = CONSTANT)    \
            : ResultStatusEvent(type, std::move(status), std::move(result)) {}                           \
    };
// The texts are what listeners register by, so changing one silently cuts off the listeners that
// use the old spelling.
MIREL_KPLX_RESULT_EVENT(CloseSessionCompleteEvent, CLOSE_SESSION_COMPLETE, "closeSessionComplete")
MIREL_KPLX_RESULT_EVENT(GetFriendsCompleteEvent, GET_FRIENDS_COMPLETE, "getFriendsComplete")
MIREL_KPLX_RESULT_EVENT(GetFacebookFriendsCompleteEvent, GET_FACEBOOK_FRIENDS_COMPLETE,
                        "getFacebookFriendsComplete")
MIREL_KPLX_RESULT_EVENT(GetNeighborsCompleteEvent, GET_NEIGHBORS_COMPLETE, "getNeighborsComplete")
MIREL_KPLX_RESULT_EVENT(GetStrangersCompleteEvent, GET_STRANGERS_COMPLETE, "getStrangersComplete")
MIREL_KPLX_RESULT_EVENT(GetUsersByIDsCompleteEvent, GET_USERS_BY_IDS_COMPLETE, "getUsersByIDsComplete")
MIREL_KPLX_RESULT_EVENT(PublishActivityCompleteEvent, PUBLISH_ACTIVITY_COMPLETE, "publishActivityComplete")
MIREL_KPLX_RESULT_EVENT(SetLeaderboardScoreCompleteEvent, SET_LEADERBOARD_SCORE_COMPLETE,
                        "setLeaderboardScoreComplete")
#undef MIREL_KPLX_RESULT_EVENT

/// The one completion that takes its result before its status.
class OpenSessionCompleteEvent : public ResultStatusEvent {
public:
    // A literal lives as long as the program, so the view never dangles.
    static constexpr std::string_view OPEN_SESSION_COMPLETE = "openSessionComplete";
    // The two are swapped back for the base, which wants the status first. There is no `type`
    // parameter, so this event has one fixed type.
    explicit OpenSessionCompleteEvent(std::shared_ptr<KPLXResult> result = nullptr,
                                      std::optional<KPLXStatus> status = std::nullopt)
        : ResultStatusEvent(OPEN_SESSION_COMPLETE, std::move(status), std::move(result)) {}
};

// Carries the user in a field of its own beside the general result.
class GetCurrentUserCompleteEvent : public ResultStatusEvent {
public:
    static constexpr std::string_view GET_CURRENT_USER_COMPLETE = "getCurrentUserComplete";
    // Has no defaults: the dispatcher must state all three, even when one is null or empty.
    GetCurrentUserCompleteEvent(std::optional<KPLXStatus> status, std::shared_ptr<KPLXResult> result,
                                std::shared_ptr<KPLXUser> currentUser)
        : ResultStatusEvent(GET_CURRENT_USER_COMPLETE, std::move(status), std::move(result)),
          currentUser(std::move(currentUser)) {}

    // A separate pointer that nothing here ties to `result`; check it for null on its own.
    std::shared_ptr<KPLXUser> currentUser;
};

/// Has no status: listeners of "getFriendsComplete" tell it apart before they read one.
class GetGameCenterFriendsCompleteEvent : public Event {
public:
    // The constant writes GAMECENTER as one word, while the text has "GameCenter" with two
    // capitals. Listeners match the text.
    static constexpr std::string_view GET_GAMECENTER_FRIENDS_COMPLETE = "getGameCenterFriendsComplete";
    // The `type` argument lets this class go out under another text, such as "getFriendsComplete".
    // A listener there can receive two unrelated classes and must check which one it has.
    explicit GetGameCenterFriendsCompleteEvent(std::shared_ptr<KPLXResult> result = nullptr,
                                               std::string_view type = GET_GAMECENTER_FRIENDS_COMPLETE)
        : Event(type), result(std::move(result)) {}

    // The only payload, and null by default.
    std::shared_ptr<KPLXResult> result;
};

/// Its status is the result's own, per network.
class SendRequestCompleteEvent : public GenericAggregateStatusEvent {
public:
    static constexpr std::string_view SEND_REQUEST_COMPLETE = "sendRequestComplete";
    // Not a `ResultStatusEvent`, although it has a result too: its status is of the aggregate
    // kind.
    explicit SendRequestCompleteEvent(std::shared_ptr<KPLXAggregateStatus> status = nullptr,
                                      std::shared_ptr<KPLXResult> result = nullptr)
        : GenericAggregateStatusEvent(SEND_REQUEST_COMPLETE, std::move(status)), result(std::move(result)) {}

    std::shared_ptr<KPLXResult> result;
};

class GetRequestsCompleteEvent : public GenericStatusEvent {
public:
    // Fixed type: the constructor offers no way to dispatch this event under another text.
    static constexpr std::string_view GET_REQUESTS_COMPLETE = "getRequestsComplete";
    explicit GetRequestsCompleteEvent(std::optional<KPLXStatus> status = std::nullopt,
                                      std::vector<std::shared_ptr<KPLXRequest>> requests = {})
        : GenericStatusEvent(GET_REQUESTS_COMPLETE, std::move(status)), requests(std::move(requests)) {}

    // Empty by default, so an empty list alone does not show that the operation succeeded; the
    // status has to be read with it.
    std::vector<std::shared_ptr<KPLXRequest>> requests;
};

class ReplyRequestsCompleteEvent : public GenericStatusEvent {
public:
    static constexpr std::string_view REPLY_REQUESTS_COMPLETE = "replyRequestsComplete";
    // Without arguments both the status and the response are absent.
    explicit ReplyRequestsCompleteEvent(std::optional<KPLXStatus> status = std::nullopt,
                                        std::shared_ptr<KPLXDictionary> response = nullptr)
        : GenericStatusEvent(REPLY_REQUESTS_COMPLETE, std::move(status)), response(std::move(response)) {}

    // A shared dictionary, null when no response was given.
    std::shared_ptr<KPLXDictionary> response;
};

class ChangePlayerHandleCompleteEvent : public GenericStatusEvent {
public:
    static constexpr std::string_view CHANGE_PLAYER_HANDLE_COMPLETE = "changePlayerHandleComplete";
    // The status has no default, so the dispatcher must pass one, though `std::nullopt` is
    // accepted.
    explicit ChangePlayerHandleCompleteEvent(std::optional<KPLXStatus> status)
        : GenericStatusEvent(CHANGE_PLAYER_HANDLE_COMPLETE, std::move(status)) {}
};

class SetIDMappingConflictResolutionCompleteEvent : public GenericStatusEvent {
public:
    static constexpr std::string_view SET_ID_MAPPING_CONFLICT_RESOLUTION_COMPLETE =
        "setIDMappingConflictResolutionComplete";
    // Unlike the handle's event above, this one can be made without a status.
    explicit SetIDMappingConflictResolutionCompleteEvent(std::optional<KPLXStatus> status = std::nullopt)
        : GenericStatusEvent(SET_ID_MAPPING_CONFLICT_RESOLUTION_COMPLETE, std::move(status)) {}
};

class GetUserPhotoThumbnailCompleteEvent : public Event {
public:
    static constexpr std::string_view GET_USER_PHOTO_THUMBNAIL_COMPLETE = "getUserPhotoThumbnailComplete";
    // Both parameters are strings, so swapping them compiles without a warning; keep the order of
    // bytes first, text second.
    GetUserPhotoThumbnailCompleteEvent(std::string imageByteArray, std::string imageDataStr)
        : Event(GET_USER_PHOTO_THUMBNAIL_COMPLETE), imageByteArray(std::move(imageByteArray)),
          imageDataStr(std::move(imageDataStr)) {}

    // A `std::string` keeps its length, so zero bytes inside the picture data do not cut it short.
    std::string imageByteArray;
    std::string imageDataStr;
};

} // namespace mirel::kplx
