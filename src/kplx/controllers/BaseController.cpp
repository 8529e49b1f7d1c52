/*
 * Carries calls to the native side of KPLX and brings the answers back. callContext puts a fresh
 * id before the arguments, stores any callback under it, and returns the immediate answer, which
 * the public methods turn into a status or a plain value. Outcomes arrive later in onStatus: an
 * EXECUTE_ASYNC_CALLBACK event names an id, whose stored callback is handed over through
 * retrieveResult, while other codes are looked up in the completions table and become events on
 * the context. Controllers share the id counter and both maps through one singleton. The context
 * must be injected before any call.
 */
#include "kplx/controllers/BaseController.h"

#include "extensions/central/log/FormattedLogger.h"
#include "kplx/events/KPLXEvents.h"
#include "kplx/types/KPLXArray.h"
#include "platform/Application.h"
#include "platform/Codecs.h"

#include <type_traits>

namespace mirel::kplx {

using platform::NativeArgument;
using platform::NativeArguments;
using platform::NativeCallback;

namespace {

/// The protocol's class-wide state: the next call id, and what waits under each id.
class KPLXCalls : public Singleton<KPLXCalls> {
public:
    // What a photo call needs again when its outcome is ready: the request that takes the picture,
    // and the dictionary that was sent along, which retrieveResult wants back.
    struct Photo {
        std::shared_ptr<PhotoRequest> request;
        Value dictionary;
    };

    // Shared by both maps, so one id never stands for a plain callback and a photo at once.
    double uuidCounter = 0;
    // Calls made without a callback have no entry. An entry stays until onStatus has handled its
    // id.
    std::map<std::string, NativeCallback, std::less<>> funcCallbackMap;
    std::map<std::string, Photo, std::less<>> dictCallbackMap;

    // Counts up from zero, and calls without a callback use up an id too.
    std::string nextId() { return toText(uuidCounter++); }
};

/// The requests of a reply to getRequests: a list under each of its "requestTypes", in their order.
std::vector<std::shared_ptr<KPLXRequest>> requestsOf(const KPLXDictionary& reply) {
    std::vector<std::shared_ptr<KPLXRequest>> requests;
    const auto types = reply.getValueAsKPLXArray("requestTypes");
    // A missing list, or one that does not convert, counts as empty, so the reply then yields no
    // requests and no error.
    for (const double type : types ? types->toIntArray().value_or(std::vector<double>{}) : std::vector<double>{}) {
        // The type's number is turned into its name, which is the key of that type's list. With
        // types 2 and 1 listed in that order, the requests of type 2 come first.
        const auto ofType = reply.getValueAsKPLXArray(KPLXRequestType(toInt(type)).toString());
        for (auto& request : ofType ? ofType->toRequestArray().value_or(decltype(requests){}) : decltype(requests){})
            requests.push_back(std::move(request));
    }
    return requests;
}

// A null pointer or a failed conversion becomes a null value, so the argument still fills its
// position in the native call.
Value jsonOf(const KPLXSerializable* value) {
    return value ? value->toJSON().value_or(Value()) : Value();
}

// Null when the entry is missing or is not a map; callbacks taking a result must expect that.
std::shared_ptr<KPLXResult> resultOf(const std::vector<Value>& outcome, std::size_t index) {
    if (index >= outcome.size() || !outcome[index].isMap())
        return nullptr;
    // The outcome is const, so fromJSON is handed a local value instead.
    Value read = outcome[index];
    auto result = std::make_shared<KPLXResult>();
    result->fromJSON(read);
    return result;
}

// As resultOf, with null for a missing entry or one that is not a map.
std::shared_ptr<KPLXDictionary> dictionaryOf(const std::vector<Value>& outcome, std::size_t index) {
    if (index >= outcome.size() || !outcome[index].isMap())
        return nullptr;
    Value read = outcome[index];
    auto dictionary = std::make_shared<KPLXDictionary>();
    dictionary->fromJSON(read);
    return dictionary;
}

// An outcome too short to hold the entry reads as GENERIC_ERROR, which is also the fallback given
// to toInt, so a missing status never passes for success.
KPLXStatus statusAt(const std::vector<Value>& outcome, std::size_t index) {
    return KPLXStatus(index < outcome.size() ? outcome[index].toInt(KPLXStatus::GENERIC_ERROR)
                                             : KPLXStatus::GENERIC_ERROR);
}

} // namespace

// Runs the function at once, inside the constructor, so lambdas handed to it may capture by
// reference. Standard exceptions end here as a trace line and do not travel into the native
// caller; anything thrown that is not a std::exception still passes through.
CallbackHelper::CallbackHelper(const std::function<void()>& function) {
    try {
        function();
    } catch (const std::exception& error) {
        KPLXTrace::line(std::string("CallbackHelper: an error in a function run for the native side: ") +
                        error.what());
    }
}

// Names the fields to inject and the method to run after them. onPostInject uses the context, so
// it depends on that injection.
Class BaseController::describeClass() {
    using namespace extensions::central;
    static constexpr MemberDescription MEMBERS[] = {
        injectedField<BaseController, INativeExtensionContext, &BaseController::context>("context"),
        injectedField<BaseController, CentralHub, &BaseController::hub>("hub"),
        injectedField<BaseController, FormattedLogger, &BaseController::log>("log"),
        postInjectMethod<BaseController, &BaseController::onPostInject>("onPostInject"),
    };
    // Has no make entry, unlike the descriptions of IOSController and AndroidController, which
    // list this one as their base.
    static constexpr ClassDescription DESCRIPTION{.type = TYPE, .instanceMembers = MEMBERS};
    return &DESCRIPTION;
}

// The context is not there until injection is done, so listening starts here and not in a
// constructor. Without this listener no outcome would reach onStatus.
void BaseController::onPostInject() {
    context->addEventListener(platform::StatusEvent::STATUS, this, &BaseController::onStatus);
}

// Looks in the shared map, so it also answers for calls that another controller made.
bool BaseController::holdsCallbackFor(const std::string& callId) {
    return KPLXCalls::instance().funcCallbackMap.contains(callId);
}

bool BaseController::holdsPhotoFor(const std::string& callId) {
    return KPLXCalls::instance().dictCallbackMap.contains(callId);
}

// The id goes first and the rest keep their order: a call with 20 and a callback is sent as id,
// 20, callback. Callers should pass one callback at most, since a second would replace the first
// under the same id.
Value BaseController::callContext(const std::string& method, NativeArguments arguments) {
    auto& calls = KPLXCalls::instance();
    const std::string id = calls.nextId();
    arguments.insert(arguments.begin(), Value(id));
    for (const auto& argument : arguments) {
        if (const auto* function = std::get_if<NativeCallback>(&argument))
            calls.funcCallbackMap[id] = *function;
    }
    // Comes after the callback is stored, so a status event raised during the call already finds
    // it.
    return context->call(method, arguments);
}

// The dictionary must be the last argument, as it is read back by position. getUserPhotoThumbnail
// passes four arguments; with the id in front they are five, and index 4 is the dictionary.
Value BaseController::callContextWithDictionary(const std::string& method, NativeArguments arguments,
                                                std::shared_ptr<PhotoRequest> photo) {
    auto& calls = KPLXCalls::instance();
    const std::string id = calls.nextId();
    arguments.insert(arguments.begin(), Value(id));
    calls.dictCallbackMap[id] = {std::move(photo), platform::nativeValue(arguments, arguments.size() - 1)};
    return context->call(method, arguments);
}

// For EXECUTE_ASYNC_CALLBACK the event's level is a call id; for other codes it is the payload of
// a completion. Photos are looked up first, then plain callbacks.
void BaseController::onStatus(platform::StatusEvent& event) {
    if (event.code != EXECUTE_ASYNC_CALLBACK)
        return dispatchCompletion(event.code, event.level);

    // The id leaves the maps after the native side has run what it was handed.
    auto& calls = KPLXCalls::instance();
    const std::string id = event.level;
    if (const auto photo = calls.dictCallbackMap.find(id); photo != calls.dictCallbackMap.end()) {
        // The lambda shares ownership of the request, so the request outlives the map entry erased
        // below for as long as the lambda is kept.
        const auto request = photo->second.request;
        const NativeCallback internalCallback = NativeCallback::unowned([request](const std::vector<Value>& outcome) {
            CallbackHelper([&] {
                // The outcome holds the status first and the picture's text second; a missing
                // picture is passed on as empty text.
                DataUtils::convertByteArraytoBitmap(statusAt(outcome, 0),
                                                    outcome.size() > 1 ? outcome[1].toText() : std::string(), request);
            });
        });
        const Value dictionary = photo->second.dictionary;
        context->call("retrieveResult", {Value(id), internalCallback, dictionary});
        // Erased by key and not through the iterator, so it does no harm if the entry has already
        // gone during the call.
        calls.dictCallbackMap.erase(id);
        return;
    }
    // An id with no stored callback still gets its retrieveResult call, with a null in the
    // callback's place.
    const auto function = calls.funcCallbackMap.find(id);
    const NativeArgument handed = function == calls.funcCallbackMap.end() ? NativeArgument(Value())
                                                                          : NativeArgument(function->second);
    // The trailing null fills the position that the photo branch uses for its dictionary.
    context->call("retrieveResult", {Value(id), handed, Value()});
    calls.funcCallbackMap.erase(id);
}

// Reads a reply of the form {"status": ..., "result": ...}. Text that does not parse gives a split
// with all parts empty. If both kinds of data are wanted, the result wins and the dictionary stays
// empty.
BaseController::Split BaseController::splitIntoStatusAndData(const std::string& jsonStr, bool wantsResult,
                                                             bool wantsDictionary) {
    Split split;
    auto parsed = parseJson(jsonStr);
    if (!parsed)
        return split;
    // A reply without a status leaves it empty, so handlers have to test that it is there before
    // asking whether it is a success.
    if (const Value* status = parsed->find("status"))
        split.status = KPLXStatus(status->toInt());
    // A missing or null "result" keeps the status read above and leaves both data parts empty.
    Value* data = parsed->find("result");
    if (!data || data->isNull())
        return split;
    if (wantsResult) {
        split.result = std::make_shared<KPLXResult>();
        split.result->fromJSON(*data);
    } else if (wantsDictionary) {
        split.dictionary = std::make_shared<KPLXDictionary>();
        split.dictionary->fromJSON(*data);
    }
    return split;
}

// Maps each completion code to the function that parses its level and dispatches the event. To
// support another code, add an entry here; those with a plain status and result need only
// withResult.
const std::map<std::string, BaseController::Dispatch, std::less<>>& BaseController::completions() {
    // Most operations end in an event of the answer's status and result, or of its status alone.
    const auto withResult = []<class Completion>(std::type_identity<Completion>) -> Dispatch {
        // Captures nothing: the event class comes in through type_identity, which names a type
        // without building an event of it.
        return [](INativeExtensionContext& context, const std::string& level) {
            auto [status, result, _] = splitIntoStatusAndData(level, true, false);
            context.dispatchEvent(Completion(status, result));
        };
    };
    // Asks for no data, so a "result" in the reply is ignored.
    const auto withStatus = []<class Completion>(std::type_identity<Completion>) -> Dispatch {
        return [](INativeExtensionContext& context, const std::string& level) {
            context.dispatchEvent(Completion(splitIntoStatusAndData(level, false, false).status));
        };
    };
    // Built on the first call and kept, since dispatchCompletion asks for it twice per event.
    static const std::map<std::string, Dispatch, std::less<>> completions{
        {std::string(GetStrangersCompleteEvent::GET_STRANGERS_COMPLETE),
         withResult(std::type_identity<GetStrangersCompleteEvent>{})},
        {std::string(GetFriendsCompleteEvent::GET_FRIENDS_COMPLETE),
         withResult(std::type_identity<GetFriendsCompleteEvent>{})},
        {std::string(GetUsersByIDsCompleteEvent::GET_USERS_BY_IDS_COMPLETE),
         withResult(std::type_identity<GetUsersByIDsCompleteEvent>{})},
        {std::string(GetFacebookFriendsCompleteEvent::GET_FACEBOOK_FRIENDS_COMPLETE),
         [](INativeExtensionContext& context, const std::string& level) {
             // Facebook's friends reach the listeners of all friends.
             auto [status, result, _] = splitIntoStatusAndData(level, true, false);
             context.dispatchEvent(
                 GetFacebookFriendsCompleteEvent(status, result, GetFriendsCompleteEvent::GET_FRIENDS_COMPLETE));
         }},
        {std::string(GetNeighborsCompleteEvent::GET_NEIGHBORS_COMPLETE),
         withResult(std::type_identity<GetNeighborsCompleteEvent>{})},
        {std::string(OpenSessionCompleteEvent::OPEN_SESSION_COMPLETE),
         [](INativeExtensionContext& context, const std::string& level) {
             auto [status, result, _] = splitIntoStatusAndData(level, true, false);
             // This event takes the result before the status, the reverse of what withResult
             // passes, so it has a function of its own.
             context.dispatchEvent(OpenSessionCompleteEvent(result, status));
         }},
        {std::string(CloseSessionCompleteEvent::CLOSE_SESSION_COMPLETE),
         withResult(std::type_identity<CloseSessionCompleteEvent>{})},
        {std::string(PublishActivityCompleteEvent::PUBLISH_ACTIVITY_COMPLETE),
         withResult(std::type_identity<PublishActivityCompleteEvent>{})},
        {std::string(GetCurrentUserCompleteEvent::GET_CURRENT_USER_COMPLETE),
         [](INativeExtensionContext& context, const std::string& level) {
             auto [status, result, _] = splitIntoStatusAndData(level, true, false);
             std::shared_ptr<KPLXUser> current;
             const auto facebook =
                 result ? result->getKPLXArrayForNetwork(KPLXSocialNetwork(KPLXSocialNetwork::FACEBOOK)) : nullptr;
             // The user is the first entry of Facebook's list, and is read only on success.
             // Otherwise the event still goes out, with a null user, so listeners are not left
             // waiting.
             if (status && status->isSuccess() && facebook)
                 current = facebook->getUserValueAt(0);
             context.dispatchEvent(GetCurrentUserCompleteEvent(status, result, current));
         }},
        {std::string(SetLeaderboardScoreCompleteEvent::SET_LEADERBOARD_SCORE_COMPLETE),
         withResult(std::type_identity<SetLeaderboardScoreCompleteEvent>{})},
        {std::string(GetUserPhotoThumbnailCompleteEvent::GET_USER_PHOTO_THUMBNAIL_COMPLETE),
         [](INativeExtensionContext& context, const std::string& level) {
             // The level here is the base64 text of the picture itself, not JSON. Text that cannot
             // be decoded gives empty bytes, and the raw level is passed along in both cases.
             context.dispatchEvent(
                 GetUserPhotoThumbnailCompleteEvent(platform::base64Decode(level).valueOr(""), level));
         }},
        {std::string(SendRequestCompleteEvent::SEND_REQUEST_COMPLETE),
         [](INativeExtensionContext& context, const std::string& level) {
             // The status comes from inside the result, not from the reply's own "status" field,
             // so without a result the event carries a null one.
             const auto result = splitIntoStatusAndData(level, true, false).result;
             context.dispatchEvent(SendRequestCompleteEvent(result ? result->resultStatus() : nullptr, result));
         }},
        {std::string(GetRequestsCompleteEvent::GET_REQUESTS_COMPLETE),
         [](INativeExtensionContext& context, const std::string& level) {
             auto [status, _, dictionary] = splitIntoStatusAndData(level, false, true);
             std::vector<std::shared_ptr<KPLXRequest>> requests;
             // Requests are unpacked only on success. NO_DATA_AVAILABLE is an ordinary answer and
             // is not traced; other failures and a missing status are.
             if (status && status->isSuccess() && dictionary)
                 requests = requestsOf(*dictionary);
             else if (!status || !status->is(KPLXStatus::NO_DATA_AVAILABLE)) // no requests are waiting
                 KPLXTrace::line("status for getRequests response is: " + (status ? status->toString() : "null"));
             // Sent whatever the status was, so after a failure listeners get an empty list.
             context.dispatchEvent(GetRequestsCompleteEvent(status, std::move(requests)));
         }},
        {std::string(ReplyRequestsCompleteEvent::REPLY_REQUESTS_COMPLETE),
         [](INativeExtensionContext& context, const std::string& level) {
             auto [status, _, dictionary] = splitIntoStatusAndData(level, false, true);
             context.dispatchEvent(ReplyRequestsCompleteEvent(status, dictionary));
         }},
        {std::string(ChangePlayerHandleCompleteEvent::CHANGE_PLAYER_HANDLE_COMPLETE),
         withStatus(std::type_identity<ChangePlayerHandleCompleteEvent>{})},
        {std::string(SetIDMappingConflictResolutionCompleteEvent::SET_ID_MAPPING_CONFLICT_RESOLUTION_COMPLETE),
         withStatus(std::type_identity<SetIDMappingConflictResolutionCompleteEvent>{})},
    };
    return completions;
}

// A code without an entry is traced and dropped, and no event goes out for it.
void BaseController::dispatchCompletion(const std::string& code, const std::string& level) {
    if (const auto completion = completions().find(code); completion != completions().end())
        completion->second(*context, level);
    else
        KPLXTrace::line("BaseController: unsupported status code " + code);
}

// The closure holds its own copy of the callback, since it runs after the call that registered it
// has returned. Entry 0 of the outcome is the result, which may reach the callback as null.
NativeCallback BaseController::native(ResultCallback callback) {
    return NativeCallback::unowned([callback](const std::vector<Value>& outcome) {
        CallbackHelper([&] { callback(resultOf(outcome, 0)); });
    });
}

// Entry 0 is read as the status, with GENERIC_ERROR standing in when it is absent.
NativeCallback BaseController::native(StatusCallback callback) {
    return NativeCallback::unowned([callback](const std::vector<Value>& outcome) {
        CallbackHelper([&] { callback(statusAt(outcome, 0)); });
    });
}

// Entry 0 is the status and entry 1 the dictionary, which is null when the native side sent none.
NativeCallback BaseController::native(DictionaryCallback callback) {
    return NativeCallback::unowned([callback](const std::vector<Value>& outcome) {
        CallbackHelper([&] { callback(statusAt(outcome, 0), dictionaryOf(outcome, 1)); });
    });
}

// Reads the immediate answer of a call. One that is no number falls back to GENERIC_ERROR.
KPLXStatus BaseController::statusOf(const Value& answer) {
    return KPLXStatus(answer.toInt(KPLXStatus::GENERIC_ERROR));
}

// Always returns an object, so callers need not test the pointer, only what the status says.
AggregateStatusPtr BaseController::aggregateOf(const Value& answer) {
    auto status = std::make_shared<KPLXAggregateStatus>();
    Value read = answer;
    status->fromJSON(read);
    return status;
}

// An empty callback is sent as null, so the argument count stays the same with or without one. The
// callback is moved from, so use this once per parameter. Its type picks the overload of native,
// and with it how the outcome is read.
#define MIREL_KPLX_CALLBACK(callback) (callback ? NativeArgument(native(std::move(callback))) : NativeArgument(Value()))

// The returned status is only the immediate answer to the call, as it is for the methods below
// that also take a callback; what comes of their operation arrives later.
KPLXStatus BaseController::initializeLibrary(const KPLXDictionary& settings) {
    return statusOf(callContext("initializeLibrary", {jsonOf(&settings)}));
}

// The list in braces is positional: network, settings, callback. Changing its order changes what
// the native side receives.
AggregateStatusPtr BaseController::openSession(const KPLXSocialNetwork& socialNetwork, const KPLXDictionary& settings,
                                               ResultCallback callback) {
    return aggregateOf(callContext("openSession", {socialNetwork.value(), jsonOf(&settings), MIREL_KPLX_CALLBACK(callback)}));
}

// Names its network in the method and not in an argument, so it answers one plain status where
// openSession answers an aggregate.
KPLXStatus BaseController::openFacebookSession(const KPLXDictionary& settings, ResultCallback callback) {
    return statusOf(callContext("openFacebookSession", {jsonOf(&settings), MIREL_KPLX_CALLBACK(callback)}));
}

// No native call is made here, and the callback is dropped without being run. IOSController has
// the working version.
KPLXStatus BaseController::openGameCenterSession(const KPLXDictionary&, ResultCallback) {
    return unsupported();
}

// Makes no native call either, so a caller must act on the returned status and not wait for the
// callback.
KPLXStatus BaseController::openGooglePlusSession(const KPLXDictionary&, ResultCallback) {
    return unsupported();
}

AggregateStatusPtr BaseController::closeSession(const KPLXSocialNetwork& socialNetwork, ResultCallback callback) {
    return aggregateOf(callContext("closeSession", {socialNetwork.value(), MIREL_KPLX_CALLBACK(callback)}));
}

KPLXStatus BaseController::closeFacebookSession(ResultCallback callback) {
    return statusOf(callContext("closeFacebookSession", {MIREL_KPLX_CALLBACK(callback)}));
}

// Callback dropped unrun, as in openGameCenterSession; IOSController makes the real call.
KPLXStatus BaseController::closeGameCenterSession(ResultCallback) {
    return unsupported();
}

KPLXStatus BaseController::closeGooglePlusSession(ResultCallback) {
    return unsupported();
}

// Answered within the call itself, with no callback and no entry in the maps.
KPLXSessionState BaseController::getSessionState(const KPLXSocialNetwork& socialNetwork) {
    return KPLXSessionState(callContext("getSessionState", {socialNetwork.value()}).toInt());
}

// Any truthy answer counts as authorized, and a null one as not.
bool BaseController::isSNAuthorized(const KPLXSocialNetwork& socialNetwork) {
    return callContext("isSNAuthorized", {socialNetwork.value()}).truthy();
}

bool BaseController::isSNLoggedIn(const KPLXSocialNetwork& socialNetwork) {
    return callContext("isSNLoggedIn", {socialNetwork.value()}).truthy();
}

AggregateStatusPtr BaseController::publishActivity(const KPLXSocialNetwork& socialNetwork, const KPLXActivity& activity,
                                                   ResultCallback callback) {
    return aggregateOf(
        callContext("publishActivity", {socialNetwork.value(), jsonOf(&activity), MIREL_KPLX_CALLBACK(callback)}));
}

KPLXStatus BaseController::getStrangers(std::int32_t maxCount, ResultCallback callback) {
    return statusOf(callContext("getStrangers", {maxCount, MIREL_KPLX_CALLBACK(callback)}));
}

// filterSettings may be null and is then sent as null, which keeps the two paging numbers in
// place. Starting from 20 with a limit of 10 sends 20, then 10.
AggregateStatusPtr BaseController::getFriends(const KPLXSocialNetwork& sn, const KPLXFriendFilter& friendFilter,
                                              const KPLXDictionary* filterSettings, std::int32_t startFrom,
                                              std::int32_t limitMax, ResultCallback callback) {
    return aggregateOf(callContext("getFriends", {sn.value(), friendFilter.value(), jsonOf(filterSettings), startFrom,
                                                  limitMax, MIREL_KPLX_CALLBACK(callback)}));
}

KPLXStatus BaseController::getUsersByIDs(const KPLXSocialNetwork& socialNetwork, const KPLXArray& usersIDs,
                                         ResultCallback callback) {
    return statusOf(
        callContext("getUsersByIDs", {socialNetwork.value(), jsonOf(&usersIDs), MIREL_KPLX_CALLBACK(callback)}));
}

AggregateStatusPtr BaseController::getCurrentUser(const KPLXSocialNetwork& socialNetwork, ResultCallback callback) {
    return aggregateOf(callContext("getCurrentUser", {socialNetwork.value(), MIREL_KPLX_CALLBACK(callback)}));
}

AggregateStatusPtr BaseController::setLeaderboardScore(const KPLXSocialNetwork& socialNetwork, double score,
                                                       ResultCallback callback) {
    return aggregateOf(
        callContext("setLeaderboardScore", {socialNetwork.value(), score, MIREL_KPLX_CALLBACK(callback)}));
}

// The callback does not go through the callback map: it travels in the photo request, which
// onStatus hands over together with the picture.
KPLXStatus BaseController::getUserPhotoThumbnail(const KPLXSocialNetwork& socialNetwork,
                                                  const KPLXUserPhotoThumbnailSize& photoSize,
                                                  const std::shared_ptr<KPLXUser>& user, PhotoCallback callback,
                                                  std::shared_ptr<display::DisplayObjectContainer> imageDestination,
                                                  std::optional<PhotoBox> imageDimensions) {
    auto photo = std::make_shared<PhotoRequest>();
    photo->imageDestination = imageDestination;
    photo->socialNetwork = socialNetwork;
    photo->user = user;
    photo->gameCallback = std::move(callback);
    // Holds what identifies the picture. A null user is sent as null, both here and as an
    // argument.
    Value dictionary = Value::map({{"socialNetwork", socialNetwork.value()}, {"user", jsonOf(user.get())}});
    // Without dimensions the request keeps its default size and the dictionary has neither size
    // key. With a box 64 wide and 48 high, both receive 64 and 48.
    if (imageDimensions) {
        photo->imageWidth = imageDimensions->width;
        photo->imageHeight = imageDimensions->height;
        dictionary.set("imageHeight", imageDimensions->height).set("imageWidth", imageDimensions->width);
    }
    // The dictionary stands last because callContextWithDictionary stores the last argument.
    return statusOf(callContextWithDictionary(
        "getUserPhotoThumbnail", {socialNetwork.value(), photoSize.value(), jsonOf(user.get()), dictionary},
        std::move(photo)));
}

KPLXStatus BaseController::changePlayerHandle(const std::string& newHandle, StatusCallback callback) {
    return statusOf(callContext("changePlayerHandle", {newHandle, MIREL_KPLX_CALLBACK(callback)}));
}

// Sends the same filter and paging values as getFriends but no network, and so answers a plain
// status.
KPLXStatus BaseController::getFacebookFriends(const KPLXFriendFilter& friendFilter, const KPLXDictionary* filterSettings,
                                              std::int32_t paginationStartFrom, std::int32_t paginationLimitMax,
                                              ResultCallback callback) {
    return statusOf(callContext("getFacebookFriends", {friendFilter.value(), jsonOf(filterSettings), paginationStartFrom,
                                                       paginationLimitMax, MIREL_KPLX_CALLBACK(callback)}));
}

AggregateStatusPtr BaseController::getNeighbors(const KPLXSocialNetwork& socialNetwork,
                                                const KPLXFriendFilter& friendFilter,
                                                const KPLXDictionary* filterSettings, ResultCallback callback) {
    return aggregateOf(callContext("getNeighbors", {socialNetwork.value(), friendFilter.value(), jsonOf(filterSettings),
                                                    MIREL_KPLX_CALLBACK(callback)}));
}

// Makes no native call and drops the callback; IOSController has the version that asks Game
// Center.
KPLXStatus BaseController::getGameCenterFriends(const KPLXFriendFilter&, const KPLXDictionary*, std::int32_t,
                                                std::int32_t, ResultCallback) {
    return unsupported();
}

std::string BaseController::getPlayerHandle() {
    return callContext("getPlayerHandle", {}).toText();
}

// The callback gets the reply's dictionary as it is, while the completion event for the same
// operation carries the requests already unpacked by requestsOf.
KPLXStatus BaseController::getRequests(std::int32_t paginationStart, std::int32_t paginationLimitMax,
                                       DictionaryCallback callback) {
    return statusOf(callContext("getRequests", {paginationStart, paginationLimitMax, MIREL_KPLX_CALLBACK(callback)}));
}

KPLXStatus BaseController::getRequestsByType(const KPLXRequestType& type, std::int32_t paginationStart,
                                             std::int32_t paginationLimitMax, DictionaryCallback callback) {
    return statusOf(callContext("getRequestsByType",
                                {type.value(), paginationStart, paginationLimitMax, MIREL_KPLX_CALLBACK(callback)}));
}

// The ids go as one JSON list in a single argument, so one reply type applies to the whole list.
KPLXStatus BaseController::replyRequests(const KPLXReplyType& replyType, const KPLXArray& requestIDs,
                                         DictionaryCallback callback) {
    return statusOf(
        callContext("replyRequests", {replyType.value(), jsonOf(&requestIDs), MIREL_KPLX_CALLBACK(callback)}));
}

AggregateStatusPtr BaseController::sendRequest(const KPLXSocialNetwork& socialNetwork, const KPLXRequest& request,
                                               ResultCallback callback) {
    return aggregateOf(
        callContext("sendRequest", {socialNetwork.value(), jsonOf(&request), MIREL_KPLX_CALLBACK(callback)}));
}

KPLXStatus BaseController::setIDMappingConflictResolution(const KPLXIDMappingConflictResolution& resolution,
                                                          StatusCallback callback) {
    return statusOf(
        callContext("setIDMappingConflictResolution", {resolution.value(), MIREL_KPLX_CALLBACK(callback)}));
}

// Passes the interval on unchanged, with no check of its range here.
KPLXStatus BaseController::setRunFrameInterval(double interval) {
    return statusOf(callContext("setRunFrameInterval", {interval}));
}

// Lists BaseController's description as a base, which is where the injected fields and the
// post-inject method come from; make lets the class be created.
Class IOSController::describeClass() {
    using namespace extensions::central;
    static const Class BASES[] = {BaseController::describeClass()};
    static const ClassDescription DESCRIPTION{.type = TYPE, .bases = BASES, .make = &makeInstance<IOSController>};
    return &DESCRIPTION;
}

// The base call has to stay: it attaches the status listener, without which no callback or
// completion would arrive.
void IOSController::onPostInject() {
    BaseController::onPostInject();
    platform::Application::instance().addEventListener(platform::InvokeEvent::INVOKE, this, &IOSController::onInvoke);
}

void IOSController::onInvoke(Event& event) {
    const auto* invoked = dynamic_cast<platform::InvokeEvent*>(&event);
    // Only an "openUrl" invocation on iOS goes on. The test for empty arguments protects the read
    // of arguments[0] below.
    if (!invoked || !extensions::NorvaneExtensionContext::isIOS() || invoked->arguments.empty() || invoked->reason != "openUrl")
        return;
    const auto& arguments = invoked->arguments;
    // Goes straight to the context, so it has no call id and can have no callback. Arguments two
    // and three are optional: a lone first one is sent with two nulls after it.
    context->call("handleOpenURL", {Value(arguments[0]), arguments.size() > 1 ? Value(arguments[1]) : Value(),
                                    arguments.size() > 2 ? Value(arguments[2]) : Value()});
}

// Replaces the base's unsupported answer with a real call, following the same path as
// openFacebookSession.
KPLXStatus IOSController::openGameCenterSession(const KPLXDictionary& settings, ResultCallback callback) {
    return statusOf(callContext("openGameCenterSession", {jsonOf(&settings), MIREL_KPLX_CALLBACK(callback)}));
}

KPLXStatus IOSController::closeGameCenterSession(ResultCallback callback) {
    return statusOf(callContext("closeGameCenterSession", {MIREL_KPLX_CALLBACK(callback)}));
}

// Sends the arguments in the order of getFacebookFriends: filter, settings, start, limit,
// callback.
KPLXStatus IOSController::getGameCenterFriends(const KPLXFriendFilter& friendFilter,
                                               const KPLXDictionary* filterSettings, std::int32_t paginationStartFrom,
                                               std::int32_t paginationLimitMax, ResultCallback callback) {
    return statusOf(callContext("getGameCenterFriends", {friendFilter.value(), jsonOf(filterSettings), paginationStartFrom,
                                                         paginationLimitMax, MIREL_KPLX_CALLBACK(callback)}));
}

// The base sees each event first, so ids and ordinary completions are dealt with there; what
// follows is for the Game Center friends alone.
void IOSController::onStatus(platform::StatusEvent& event) {
    BaseController::onStatus(event);
    if (event.code != GetGameCenterFriendsCompleteEvent::GET_GAMECENTER_FRIENDS_COMPLETE)
        return;
    auto result = std::make_shared<KPLXResult>();
    if (auto parsed = parseJson(event.level)) {
        // Accepts the data wrapped or bare: {"result": {...}} reads the inner map, and a reply
        // without that key is read whole. A level that does not parse leaves the result empty.
        Value* level = parsed->isMap() && parsed->contains("result") ? parsed->find("result") : &*parsed;
        result->fromJSON(*level);
    }
    // Sent under the code of all friends, as Facebook's are, so one listener hears of both. It
    // goes out even when the result is empty.
    context->dispatchEvent(GetGameCenterFriendsCompleteEvent(result, GetFriendsCompleteEvent::GET_FRIENDS_COMPLETE));
}

#undef MIREL_KPLX_CALLBACK

// Takes its fields and post-inject method from the base description and adds only make, with which
// an AndroidController is created.
Class AndroidController::describeClass() {
    using namespace extensions::central;
    static const Class BASES[] = {BaseController::describeClass()};
    static const ClassDescription DESCRIPTION{.type = TYPE, .bases = BASES, .make = &makeInstance<AndroidController>};
    return &DESCRIPTION;
}

} // namespace mirel::kplx
