/*
 * Checks the SDK facade's side of the conversation with the native half. A call goes out with a
 * running id and answers twice: with a value returned at once, and later, when the half announces
 * the id, through the callback stored under it. The tests follow the ids, the callbacks and the
 * photo's destination along this path, then the completion codes that reach the facade as events.
 * Because the fixture's initializeLibrary call takes the id "0", the first call of a test is "1".
 * The last test uses the desktop stub, which has no native half.
 */
#include "kplx/FakeKPLXHalf.h"
#include "kplx/events/KPLXEvents.h"
#include "kplx/controllers/BaseController.h"
#include "kplx/types/KPLXArray.h"
#include "platform/Application.h"
#include "platform/ImageCodec.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "support/GameTest.h"

namespace mirel::kplx {
namespace {

using platform::DeviceKind;

const KPLXSocialNetwork COMMUNITY(KPLXSocialNetwork::COMMUNITY);
const KPLXSocialNetwork FACEBOOK(KPLXSocialNetwork::FACEBOOK);

class KPLXProtocolTest : public GameTest {
protected:
    // Any test that names an id literally depends on this being the one call made before its own.
    // A further call here would move all those ids up by one.
    FakeKPLXHalf& playAs(DeviceKind kind) {
        auto& half = FakeKPLXHalf::installOn(kind);
        half.results["initializeLibrary"] = KPLXStatus::SUCCESS;
        sdk().initializeLibrary(KPLXDictionary());
        return half;
    }
    static KPLXController& sdk() { return KPLXController::instance(); }
};

TEST_F(KPLXProtocolTest, EveryNativeCallTakesTheNextIdAndTheUnsupportedTakeNone) {
    auto& half = playAs(DeviceKind::ANDROID);
    sdk().isSNLoggedIn(FACEBOOK);
    bool heard = false;
    // These three calls are refused before they reach the native half on Android: the status comes
    // back at once, no id is used up and the callback is not called. That is why getFriends below
    // has the id "2", directly after isSNLoggedIn with "1".
    EXPECT_EQ(sdk().openGooglePlusSession(KPLXDictionary(), {this, [&] { heard = true; }}).value(),
              KPLXStatus::OPERATION_NOT_SUPPORTED);
    EXPECT_EQ(sdk().openGameCenterSession(KPLXDictionary(), {this, [&] { heard = true; }}).value(),
              KPLXStatus::OPERATION_NOT_SUPPORTED);
    EXPECT_EQ(sdk().getGameCenterFriends(KPLXFriendFilter(), nullptr, 0, 200, {this, [&] { heard = true; }}).value(),
              KPLXStatus::OPERATION_NOT_SUPPORTED);
    sdk().getFriends(COMMUNITY, KPLXFriendFilter());
    runFrames(2);

    // No outcome is scripted in this test, so nothing is announced and no retrieveResult call adds
    // to the three.
    ASSERT_EQ(half.calls.size(), 3u);
    EXPECT_EQ(half.calls[0].method, "initializeLibrary");
    EXPECT_EQ(half.calls[0].value(0), Value("0"));
    EXPECT_EQ(half.calls[1].value(0), Value("1"));
    EXPECT_EQ(half.calls[2].method, "getFriends");
    EXPECT_EQ(half.calls[2].value(0), Value("2"));
    // Only a network and a filter given: no filter settings, from 0, at most 200, no callback.
    EXPECT_TRUE(half.calls[2].value(3).isNull());
    EXPECT_EQ(half.calls[2].value(4), Value(0));
    EXPECT_EQ(half.calls[2].value(5), Value(200));
    EXPECT_FALSE(half.calls[2].hasFunction(6));
    EXPECT_FALSE(heard);
}

TEST_F(KPLXProtocolTest, OnIOSTheGameCenterReachesTheNativeSide) {
    auto& half = playAs(DeviceKind::IOS);
    // The same call that Android refuses is passed on here, and it takes the first id after
    // initializeLibrary.
    sdk().getGameCenterFriends(KPLXFriendFilter(), nullptr, 0, 200);
    ASSERT_EQ(half.callsOf("getGameCenterFriends").size(), 1u);
    EXPECT_EQ(half.callsOf("getGameCenterFriends")[0]->value(0), Value("1"));

    // Just the invocation with the reason "openUrl" is passed on. The native call carries the
    // address at index 0, where other calls have their id, and nothing behind it.
    platform::Application::instance().invoke({"mirel://open"}, "openUrl");
    platform::Application::instance().invoke({"mirel://other"}, "standard");
    ASSERT_EQ(half.callsOf("handleOpenURL").size(), 1u);
    EXPECT_EQ(half.callsOf("handleOpenURL")[0]->value(0), Value("mirel://open"));
    EXPECT_TRUE(half.callsOf("handleOpenURL")[0]->value(1).isNull());
}

TEST_F(KPLXProtocolTest, EachAnswerGoesToTheCallbackOfItsOwnCall) {
    auto& half = playAs(DeviceKind::IOS);
    half.outcomes["changePlayerHandle"] = {KPLXStatus::SUCCESS};
    // With the outcomes held, both calls are open together under the ids "1" and "2", and can be
    // answered in reverse order.
    half.held.insert("changePlayerHandle");
    Strings heard;
    sdk().changePlayerHandle("first", {this, [&] { heard.push_back("first"); }});
    sdk().changePlayerHandle("second", {this, [&] { heard.push_back("second"); }});
    half.release("2");
    // A frame has to pass for an announced id to be fetched. Running one after each release makes
    // the order of the answers certain.
    runFrames(1);
    half.release("1");
    runFrames(1);
    EXPECT_EQ(heard, Strings({"second", "first"}));
    // A callback is taken out of the store when its answer is fetched, so it cannot be called
    // twice for one id.
    EXPECT_FALSE(BaseController::holdsCallbackFor("1"));

    // An id under which nothing waits, or one answered already, hands back no function.
    half.release("0");
    half.release("1");
    runFrames(1);
    // The fetches are for the ids 2, 1, 0 and 1 again. The facade still asks for the result in the
    // last two cases but brings no function. For the last one the half does hold an outcome, so it
    // is the missing callback that stops a second answer.
    const auto retrieved = half.callsOf("retrieveResult");
    ASSERT_EQ(retrieved.size(), 4u);
    EXPECT_EQ(retrieved[2]->value(0), Value("0"));
    EXPECT_FALSE(retrieved[2]->hasFunction(1));
    EXPECT_FALSE(retrieved[3]->hasFunction(1));
}

TEST_F(KPLXProtocolTest, APhotoArrivesInItsDestinationAndOnItsUser) {
    auto& half = playAs(DeviceKind::ANDROID);
    platform::PixelBuffer picture(100, 50, 0xFF3366AA);
    half.outcomes["getUserPhotoThumbnail"] = {KPLXStatus::SUCCESS, platform::encodePng(picture)};

    auto destination = create<display::Sprite>();
    auto user = std::make_shared<KPLXUser>();
    std::optional<KPLXStatus> heard;
    sdk().getUserPhotoThumbnail(COMMUNITY, KPLXUserPhotoThumbnailSize(KPLXUserPhotoThumbnailSize::NORMAL), user,
                                {this, [&](const KPLXStatus& status) { heard = status; }}, destination,
                                PhotoBox{40, 40});
    // The destination is held under the call's id until the photo comes, and must be let go
    // afterwards, as is checked below.
    EXPECT_TRUE(BaseController::holdsPhotoFor("1"));
    ASSERT_TRUE(runUntil([&] { return heard.has_value(); }));

    EXPECT_TRUE(heard->isSuccess());
    EXPECT_FALSE(BaseController::holdsPhotoFor("1"));
    const auto retrieved = half.callsOf("retrieveResult");
    ASSERT_EQ(retrieved.size(), 1u);
    EXPECT_TRUE(retrieved[0]->hasFunction(1));
    // The box is sent along with the request for the result and handed back behind the picture's
    // bytes, so the size wanted arrives together with the photo.
    EXPECT_EQ(retrieved[0]->value(2)["imageWidth"], Value(40));
    ASSERT_EQ(destination->numChildren(), 1);
    // The picture is 100 by 50 and the box 40 by 40. The larger of 40/100 and 40/50 is taken, 0.8,
    // which fits the height and lets the width stick out.
    EXPECT_DOUBLE_EQ(destination->getChildAt(0)->scaleX(), 0.8) << "covers the box: 80 by 40";
    EXPECT_TRUE(user->getPhotoThumbnailBitmapData(COMMUNITY));

    // Bytes that are no picture still answer, with no picture.
    half.outcomes["getUserPhotoThumbnail"] = {KPLXStatus::SUCCESS, "not a picture"};
    heard.reset();
    // The bitmap starts out as a real one, so finding none afterwards proves that the callback set
    // it. The native status is success here; the error comes from decoding the bytes, which
    // happens on this side.
    std::shared_ptr<display::BitmapData> shown = std::make_shared<display::BitmapData>(1, 1);
    sdk().getUserPhotoThumbnail(COMMUNITY, KPLXUserPhotoThumbnailSize(), std::make_shared<KPLXUser>(),
                                {this, [&](const KPLXStatus& status, const auto& bitmap) {
                                     heard = status;
                                     shown = bitmap;
                                 }});
    ASSERT_TRUE(runUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(heard->value(), KPLXStatus::GENERIC_ERROR);
    EXPECT_FALSE(shown);
}

TEST_F(KPLXProtocolTest, CompletionCodesBecomeEventsOnTheFacade) {
    auto& half = playAs(DeviceKind::IOS);
    Strings heard;
    sdk().addEventListener(GetFriendsCompleteEvent::GET_FRIENDS_COMPLETE, this,
                           [&](Event& event) { heard.push_back(typeid(event).name()); });
    std::vector<std::shared_ptr<KPLXRequest>> requests;
    sdk().addEventListener(GetRequestsCompleteEvent::GET_REQUESTS_COMPLETE, this,
                           [&](GetRequestsCompleteEvent& event) { requests = event.requests; });
    std::shared_ptr<KPLXAggregateStatus> sent;
    sdk().addEventListener(SendRequestCompleteEvent::SEND_REQUEST_COMPLETE, this,
                           [&](SendRequestCompleteEvent& event) { sent = event.status; });
    std::shared_ptr<KPLXUser> current;
    sdk().addEventListener(GetCurrentUserCompleteEvent::GET_CURRENT_USER_COMPLETE, this,
                           [&](GetCurrentUserCompleteEvent& event) { current = event.currentUser; });

    // Most completion codes carry their answer as JSON text in the level, with a status beside the
    // result. The Game Center friends' code below carries the bare result without this wrapper.
    const auto level = [](Value status, Value result) {
        return toJson(Value::map({{"status", std::move(status)}, {"result", std::move(result)}}));
    };
    half.report("getFacebookFriendsComplete", level(0, resultJson(1, 0)));
    half.report("getFriendsComplete", level(0, resultJson(8, 0)));
    half.report("getGameCenterFriendsComplete", toJson(resultJson(4, 0)));
    const Value invite = Value::map({{"type", "KPLXRequest"}, {"requestType", 0}, {"requestID", "i"}});
    const Value gift = Value::map({{"type", "KPLXRequest"}, {"requestType", 1}, {"requestID", "g"}});
    half.report("getRequestsComplete", level(0, Value::map({{"type", "KPLXDictionary"},
                                                            {"requestTypes", arrayJson({1, 0})},
                                                            {"REQUEST_TYPE_INVITE", arrayJson({invite})},
                                                            {"REQUEST_TYPE_GIFT", arrayJson({gift})}})));
    runFrames(2);
    // This must be checked before the event with no requests is sent: the list has to be full
    // first for its being empty later to show that the event came.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]->requestID, "g") << "in the order of the request types";
    // The outer status of 1 is a generic error, while the result holds success for both networks
    // in 9, which is 1 for Facebook plus 8 for the community. The event must carry the inner
    // statuses.
    half.report("sendRequestComplete", level(1, resultJson(9, 0)));
    half.report("getCurrentUserComplete",
                level(0, resultJson(1, 0, Value::map({{"SN_FACEBOOK", arrayJson({userJson("me", "Me", true)})}}))));
    // No requests waiting is an ordinary answer, and no puzzle to trace.
    half.report("getRequestsComplete", level(KPLXStatus::NO_DATA_AVAILABLE, nullptr));
    runFrames(2);
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(KPLXTrace::instance().saw("getRequests"));
    // A code that nobody knows makes no event. It leaves a line in the trace, which is checked at
    // the end.
    half.report("somethingElseComplete", "{}");
    runFrames(2);

    // Three different completion codes lead to the same event type, so one listener hears all of
    // them.
    EXPECT_EQ(heard.size(), 3u) << "Facebook's, everyone's and, on iOS, Game Center's friends";

    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->hasError()) << "the result's statuses, not the level's";
    ASSERT_TRUE(current);
    EXPECT_EQ(current->kplxID(), "me");
    EXPECT_TRUE(KPLXTrace::instance().saw("unsupported status code somethingElseComplete"));
}

/// What a callback heard: its status, and whether it came at all.
struct Heard {
    bool called = false;
    std::optional<std::int32_t> status;
    bool data = false;
};

TEST_F(KPLXProtocolTest, EveryOperationAnswersItsSuccessAndFailureShapes) {
    using Invoke = std::function<void(KPLXController&, Heard&, Tracked*)>;
    // The network says whose status and users are read from the result. A null result sets called
    // but leaves the status unset, which keeps "no result" apart from a status of 0.
    const auto onResult = [](Heard& heard, Tracked* owner, KPLXSocialNetwork network) {
        return ResultCallback(owner, [&heard, network](const std::shared_ptr<KPLXResult>& result) {
            heard.called = true;
            if (result)
                heard.status = result->getStatusForNetwork(network).value();
            // Data means that the result has a list of users for this network. Operations that
            // bring no users, such as opening a session, must answer false even when they succeed.
            heard.data = result && result->getKPLXArrayForNetwork(network);
        });
    };
    const auto onDictionary = [](Heard& heard, Tracked* owner) {
        return DictionaryCallback(owner, [&heard](const KPLXStatus& status, const std::shared_ptr<KPLXDictionary>& data) {
            heard.called = true;
            heard.status = status.value();
            heard.data = data != nullptr;
        });
    };
    const auto onStatus = [](Heard& heard, Tracked* owner) {
        return StatusCallback(owner, [&heard](const KPLXStatus& status) {
            heard.called = true;
            heard.status = status.value();
        });
    };
    const Value users = Value::map({{"SN_COMMUNITY", arrayJson({userJson("a", "Ann")})}});
    const Value facebookUsers = Value::map({{"SN_FACEBOOK", arrayJson({userJson("a", "Ann", true)})}});
    const Value replied = Value::map({{"type", "KPLXDictionary"}, {"complete", arrayJson({"r1"})}});
    const KPLXDictionary settings;
    // Each row scripts one method twice. For methods answering with a result, the failure code
    // stands inside it for each network; for the others it is the first value, with no dictionary
    // behind it. A new operation needs a row here and its name among those the fake half answers.
    const struct {
        const char* method;
        std::vector<Value> success;
        std::vector<Value> failure;
        Invoke invoke;
        std::int32_t failed;
        bool dataOnSuccess;
    } cases[] = {
        {"openSession", {resultJson(8, 0)}, {resultJson(8, 14)},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.openSession(COMMUNITY, settings, onResult(heard, owner, COMMUNITY)); },
         KPLXStatus::ID_MAPPING_CONFLICT_CASE_1, false},
        {"closeSession", {resultJson(1, 0)}, {resultJson(1, 11)},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.closeSession(FACEBOOK, onResult(heard, owner, FACEBOOK)); },
         KPLXStatus::INVALID_STATE, false},
        {"getFriends", {resultJson(8, 0, users)}, {resultJson(8, 5)},
         [&](auto& sdk, auto& heard, auto* owner) {
             sdk.getFriends(COMMUNITY, KPLXFriendFilter(), &settings, 0, 200, onResult(heard, owner, COMMUNITY));
         },
         KPLXStatus::NO_DATA_AVAILABLE, true},
        {"getFacebookFriends", {resultJson(1, 0, facebookUsers)}, {resultJson(1, 7)},
         [&](auto& sdk, auto& heard, auto* owner) {
             sdk.getFacebookFriends(KPLXFriendFilter(), nullptr, 0, 200, onResult(heard, owner, FACEBOOK));
         },
         KPLXStatus::NOT_AUTHORIZED, true},
        {"getNeighbors", {resultJson(8, 0, users)}, {resultJson(8, 18)},
         [&](auto& sdk, auto& heard, auto* owner) {
             sdk.getNeighbors(COMMUNITY, KPLXFriendFilter(), nullptr, onResult(heard, owner, COMMUNITY));
         },
         KPLXStatus::NETWORK_ERROR, true},
        {"getStrangers", {resultJson(8, 0, users)}, {resultJson(8, 6)},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.getStrangers(32, onResult(heard, owner, COMMUNITY)); },
         KPLXStatus::NOT_FOUND, true},
        {"getUsersByIDs", {resultJson(8, 0, users)}, {resultJson(8, 6)},
         [&](auto& sdk, auto& heard, auto* owner) {
             KPLXArray ids;
             ids.pushValue("a");
             sdk.getUsersByIDs(COMMUNITY, ids, onResult(heard, owner, COMMUNITY));
         },
         KPLXStatus::NOT_FOUND, true},
        {"getCurrentUser", {resultJson(1, 0, facebookUsers)}, {resultJson(1, 11)},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.getCurrentUser(COMMUNITY, onResult(heard, owner, FACEBOOK)); },
         KPLXStatus::INVALID_STATE, true},
        {"publishActivity", {resultJson(1, 0)}, {resultJson(1, 7)},
         [&](auto& sdk, auto& heard, auto* owner) {
             sdk.publishActivity(FACEBOOK, KPLXActivity(), onResult(heard, owner, FACEBOOK));
         },
         KPLXStatus::NOT_AUTHORIZED, false},
        {"setLeaderboardScore", {resultJson(4, 0)}, {resultJson(4, 9)},
         [&](auto& sdk, auto& heard, auto* owner) {
             sdk.setLeaderboardScore(KPLXSocialNetwork(4), 12, onResult(heard, owner, KPLXSocialNetwork(4)));
         },
         KPLXStatus::NOT_IMPLEMENTED, false},
        {"sendRequest", {resultJson(8, 0)}, {resultJson(8, 17)},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.sendRequest(COMMUNITY, KPLXRequest(), onResult(heard, owner, COMMUNITY)); },
         KPLXStatus::PARTIAL_SUCCESS, false},
        {"openFacebookSession", {resultJson(1, 0)}, {resultJson(1, 10)},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.openFacebookSession(settings, onResult(heard, owner, FACEBOOK)); },
         KPLXStatus::USER_CANCELED, false},
        {"closeFacebookSession", {resultJson(1, 0)}, {resultJson(1, 11)},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.closeFacebookSession(onResult(heard, owner, FACEBOOK)); },
         KPLXStatus::INVALID_STATE, false},
        {"getRequests", {0, replied}, {18},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.getRequests(0, 200, onDictionary(heard, owner)); },
         KPLXStatus::NETWORK_ERROR, true},
        {"getRequestsByType", {0, replied}, {5},
         [&](auto& sdk, auto& heard, auto* owner) {
             sdk.getRequestsByType(KPLXRequestType(1), 0, 200, onDictionary(heard, owner));
         },
         KPLXStatus::NO_DATA_AVAILABLE, true},
        {"replyRequests", {0, replied}, {1},
         [&](auto& sdk, auto& heard, auto* owner) {
             sdk.replyRequests(KPLXReplyType(), KPLXArray(), onDictionary(heard, owner));
         },
         KPLXStatus::GENERIC_ERROR, true},
        {"changePlayerHandle", {0}, {2},
         [&](auto& sdk, auto& heard, auto* owner) { sdk.changePlayerHandle("Wren", onStatus(heard, owner)); },
         KPLXStatus::INVALID_ARGUMENT, false},
        {"setIDMappingConflictResolution", {0}, {3},
         [&](auto& sdk, auto& heard, auto* owner) {
             sdk.setIDMappingConflictResolution(KPLXIDMappingConflictResolution(), onStatus(heard, owner));
         },
         KPLXStatus::INTERNAL_ERROR, false},
    };

    auto& half = playAs(DeviceKind::IOS);
    for (const auto& test : cases) {
        for (const bool succeeds : {true, false}) {
            // The script is replaced for each round, and both rounds share the half, so ids keep
            // rising across the table without being reset.
            half.outcomes[test.method] = succeeds ? test.success : test.failure;
            Heard heard;
            test.invoke(sdk(), heard, this);
            // The outcome waits for the next frame, so a callback that has already come would mean
            // that the facade called it before its own method returned. Callers may not be ready
            // for that.
            EXPECT_FALSE(heard.called) << test.method << ": never inside the call";
            EXPECT_TRUE(runUntil([&] { return heard.called; }, 1s)) << test.method;
            EXPECT_EQ(heard.status, succeeds ? KPLXStatus::SUCCESS : test.failed) << test.method;
            if (succeeds) {
                // A failed answer may or may not bring data, so data is checked for the successful
                // round alone.
                EXPECT_EQ(heard.data, test.dataOnSuccess) << test.method;
            }
        }
    }

    // An answer with no result reaches the callback as none.
    half.outcomes["getStrangers"] = {};
    // The empty outcome above is still an entry, so the id is announced and the function is called
    // with no values. Removing the entry instead would mean no announcement, and the wait below
    // would run out.
    Heard empty;
    sdk().getStrangers(5, onResult(empty, this, COMMUNITY));
    ASSERT_TRUE(runUntil([&] { return empty.called; }, 1s));
    EXPECT_FALSE(empty.status);
}

TEST_F(KPLXProtocolTest, TheDesktopStubAnswersAtOnceAndNeverCallsBack) {
    // No half is installed here; the kind of device alone decides that the stub answers.
    platform::Device::instance().becomeKind(DeviceKind::DESKTOP);
    EXPECT_TRUE(sdk().initializeLibrary(KPLXDictionary()).isSuccess());
    bool heard = false;
    const auto opened = sdk().openSession(COMMUNITY, KPLXDictionary(), {this, [&] { heard = true; }});
    // The network that was asked for reports that there is no data. One that the call did not name
    // reads as success, so a caller has to look at the status of its own network.
    EXPECT_EQ(opened->getStatusForNetwork(COMMUNITY).value(), KPLXStatus::NO_DATA_AVAILABLE);
    EXPECT_TRUE(opened->getStatusForNetwork(FACEBOOK).isSuccess());
    EXPECT_EQ(sdk().getSessionState(COMMUNITY).toString(), "NOT_LOGGED_IN | APP_NOT_AUTHORIZED");
    EXPECT_EQ(sdk().getPlayerHandle(), "DUMMY_PLAYER_HANDLE");
    EXPECT_TRUE(sdk().getUsersByIDs(COMMUNITY, KPLXArray(), {this, [&] { heard = true; }}).isSuccess());
    // The stub reports success even for Game Center, which Android refuses as unsupported.
    EXPECT_TRUE(sdk().getGameCenterFriends(KPLXFriendFilter(), nullptr, 0, 1).isSuccess());
    // Two of the calls were given a callback. A few frames give them the chance to be called,
    // since an answer that comes late would not show right after the calls.
    runFrames(3);
    EXPECT_FALSE(heard);
}

} // namespace
} // namespace mirel::kplx
