/*
 * Checks the game's social manager, its photo cache and its user-list and photo helpers against a
 * scripted native half. The manager tests share one path: the fixture stores a device account,
 * logIn scripts the network's answers and runs frames until the first log in completes, and each
 * test then changes single answers and calls the manager again. Callbacks arrive while frames run,
 * so a test has to run frames before it reads what its lambdas captured. The cache and helper
 * tests need no native half and work on users they make themselves.
 */
#include "game/module/social/KPLXManager.h"
#include "game/module/social/KPLXPhotoCache.h"
#include "game/module/social/KPLXUtils.h"
#include "game/module/social/SocialConnectionManager.h"
#include "kplx/FakeKPLXHalf.h"
#include "model/Model.h"
#include "model/content/GiftType.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "platform/LocalStorage.h"
#include "platform/Time.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "shell/AuthenticationManager.h"
#include "support/GameTest.h"
#include "support/RecordedCommands.h"

namespace mirel::game {
namespace {

using kplx::arrayJson;
using kplx::KPLXRequestType;
using kplx::FakeKPLXHalf;
using kplx::resultJson;
using kplx::userJson;
using platform::DeviceKind;

constexpr std::int32_t FACEBOOK = KPLXSocialNetwork::FACEBOOK;
constexpr std::int32_t GAMECENTER = KPLXSocialNetwork::GAMECENTER;
constexpr std::int32_t COMMUNITY = KPLXSocialNetwork::COMMUNITY;

// The sender is derived from the request's id, so each request comes from a different person: "g1"
// is sent by the user "sg1", whose account is "account-sg1".
Value requestJson(const std::string& id, std::int32_t type) {
    return Value::map({{"type", "KPLXRequest"}, {"requestType", type}, {"requestID", id},
                       {"sender", userJson("s" + id, "Sender")}});
}

/// The game's social manager on a phone whose native half a test writes. The player has a device account.
class KPLXManagerTest : public GameTest {
protected:
    // The stored account is what lets the first log in start; one test removes it again to show
    // that. EXPECT stands here because the fatal ASSERT macros return from the function and cannot
    // be used in a constructor.
    KPLXManagerTest() {
        EXPECT_TRUE(platform::DataFolder::instance().open(tempDir() + "/data"));
        EXPECT_TRUE(platform::LocalStorage::write(shell::AuthenticationManager::STORAGE_KEY,
                                                  Value::map({{"id", "1000001"}, {"secret", "kept"}})));
        gift.uid = "honey";
    }

    /// Opens every session, with the lists below as the network's answers.
    FakeKPLXHalf& logIn(DeviceKind kind, bool facebookAuthorized = true) {
        // All answers are scripted before init, since init sets off the calls that use them.
        auto& half = FakeKPLXHalf::installOn(kind);
        half.results["initializeLibrary"] = KPLXStatus::SUCCESS;
        half.results["isSNAuthorized"] = facebookAuthorized;
        half.results["isSNLoggedIn"] = true;
        half.results["getPlayerHandle"] = "Wren";
        // This is what sendRequest returns at once: a status object that names no network and so
        // holds no refusal. The real verdict comes later, from the outcome that each sending test
        // scripts.
        half.results["sendRequest"] = resultJson(0, 0)["status"];
        // The account info travels as percent-encoded JSON text inside the community's dictionary.
        // Its limit of 5 accepted gifts is the number that the gift tests calculate with.
        const Value account = Value::map(
            {{"type", "KPLXDictionary"},
             {"uaiJsonString", "%7B%22type%22:%22KPLXUserAccountInfo%22,%22acceptGiftLimit%22:5,"
                               "%22acceptedGiftCountExpiration%22:1800000000%7D"}});
        // One outcome serves all three openSession calls, so it carries a status for each network,
        // whichever of them a call asks about.
        half.outcomes["openSession"] = {
            resultJson(FACEBOOK | GAMECENTER | COMMUNITY, 0, Value::map({{"SN_COMMUNITY", account}}))};
        // The community's four users are out of order on purpose: "Zed", lower-case "anna", one
        // without a name, and "Gail". Facebook adds a single friend with the id "fb".
        half.outcomes["getFriends"] = {resultJson(
            FACEBOOK | COMMUNITY, 0,
            Value::map({{"SN_COMMUNITY", arrayJson({userJson("zed", "Zed"), userJson("ann", "anna"),
                                                    Value::map({{"type", "KPLXUser"}, {"kplxID", "nameless"}}),
                                                    userJson("gc", "Gail")})},
                        {"SN_FACEBOOK", arrayJson({userJson("fb", "Fay", true)})}}))};
        // A requests outcome is a status followed by a dictionary. The requestTypes list says
        // which types are present, and each type's requests lie under its own key: one invitation,
        // two gifts and one materials request, four in all.
        half.outcomes["getRequests"] = {
            0, Value::map({{"type", "KPLXDictionary"},
                           {"requestTypes", arrayJson({0, 1, 3})},
                           {"REQUEST_TYPE_INVITE", arrayJson({requestJson("i1", 0)})},
                           {"REQUEST_TYPE_GIFT", arrayJson({requestJson("g1", 1), requestJson("g2", 1)})},
                           {"REQUEST_TYPE_MATERIALS", arrayJson({requestJson("m1", 3)})}})};
        // The listener goes on before init, so no completion can be missed, and it keeps counting
        // afterwards, which lets a test notice a second one.
        manager().addEventListener(Event::COMPLETE, this, [this] { ++completions; });
        manager().init();
        EXPECT_TRUE(runUntil([&] { return completions > 0; }, 2s));
        return half;
    }

    static KPLXManager& manager() { return KPLXManager::instance(); }

    // Finds a user that logIn's answers brought. An unknown id fails the test with that id in the
    // message, but the null pointer is still returned.
    std::shared_ptr<KPLXUser> neighbour(std::string_view kplxID) {
        auto found = manager().getKPLXUserByKPLXID(std::string(kplxID));
        EXPECT_TRUE(found) << kplxID;
        return found;
    }

    GiftType gift;
    int completions = 0;
    /// The claims of accepted gifts.
    RecordedCommands commands;
};

TEST_F(KPLXManagerTest, TheFirstLogInRunsCommunityFacebookAndGameCenterThenCompletesOnce) {
    auto& half = logIn(DeviceKind::IOS);
    // A further second gives a wrongly repeated completion time to show up; without it the count
    // of 1 would prove little.
    runFor(1s);
    EXPECT_EQ(completions, 1);

    // In an openSession call the native arguments are the call id at 0, the network at 1 and the
    // settings at 2.
    std::vector<std::int32_t> opened;
    for (const auto* call : half.callsOf("openSession"))
        opened.push_back(call->value(1).toInt());
    EXPECT_EQ(opened, (std::vector<std::int32_t>{COMMUNITY, FACEBOOK, GAMECENTER}));
    const auto& settings = half.callsOf("openSession")[0]->value(2);
    EXPECT_EQ(settings["SN_COMMUNITY"]["gameAccountID"], Value("1000001"));
    EXPECT_EQ(settings["SN_FACEBOOK"]["permissions"], Value("read_stream,email,user_photos"));
    EXPECT_TRUE(settings["SN_GAMECENTER"].isMap());

    EXPECT_EQ(manager().playerHandle(), "Wren");
    EXPECT_EQ(manager().fbFriends().size(), 1u);
    EXPECT_EQ(manager().requests().size(), 4u);
    // Upper case before lower, and the nameless at the end: a strict order.
    Strings names;
    // The expected order is that of the character codes: G (71), Z (90), then a (97). The
    // comparison must also be strict for the nameless user, or sorting with it would be undefined.
    for (const auto& user : manager().neighbors())
        names.push_back(manager().getPreferredName(user.get()).value_or("-"));
    EXPECT_EQ(names, Strings({"Gail", "Zed", "anna", "-"}));
    EXPECT_EQ(manager().getGiftAcceptsRemaining(), 5);
}

TEST_F(KPLXManagerTest, WithoutADeviceAccountTheFirstLogInNeverStarts) {
    ASSERT_TRUE(platform::LocalStorage::remove(shell::AuthenticationManager::STORAGE_KEY));
    auto& half = FakeKPLXHalf::installOn(DeviceKind::ANDROID);
    half.results["initializeLibrary"] = KPLXStatus::SUCCESS;
    manager().addEventListener(Event::COMPLETE, this, [this] { ++completions; });
    manager().init();
    // There is no event to wait for, so the test lets a full second of frames pass and then checks
    // that nothing was sent.
    runFor(1s);
    EXPECT_TRUE(half.callsOf("openSession").empty());
    EXPECT_EQ(completions, 0);
}

TEST_F(KPLXManagerTest, ASendCompletesOnceWithTheFirstRefusal) {
    auto& half = logIn(DeviceKind::IOS);
    auto facebookFriend = manager().fbFriends().front();
    auto gameCenterOnly = neighbour("gc");
    // Gail now has a Game Center id beside her community one. The third case below shows that a
    // request to her is still sent through the community.
    gameCenterOnly->setID(manager().gcNetwork(), "gc-id");

    // Each case gives the recipients, the answer for the networks, the native calls expected in
    // order, and the single status the caller should hear. Two recipients on two networks make two
    // native calls but one callback; no recipients make no call and still report success.
    const struct {
        const char* name;
        UserList recipients;
        Value answer;
        std::vector<std::int32_t> networksSent;
        std::int32_t reported;
    } cases[] = {
        {"a Facebook friend and a neighbour", {facebookFriend, neighbour("zed")}, resultJson(FACEBOOK | COMMUNITY, 0),
         {FACEBOOK, COMMUNITY}, KPLXStatus::SUCCESS},
        {"a refusal", {facebookFriend, neighbour("zed")}, resultJson(FACEBOOK | COMMUNITY, 7), {FACEBOOK, COMMUNITY},
         KPLXStatus::NOT_AUTHORIZED},
        {"Game Center's player goes through the community", {gameCenterOnly}, resultJson(COMMUNITY, 0), {COMMUNITY},
         KPLXStatus::SUCCESS},
        {"nobody", {}, resultJson(COMMUNITY, 0), {}, KPLXStatus::SUCCESS},
    };
    for (const auto& test : cases) {
        // Drops the calls of the log in and of the previous case, so that the networks collected
        // below belong to this send alone.
        half.calls.clear();
        half.outcomes["sendRequest"] = {test.answer};
        int heard = 0;
        std::optional<KPLXStatus> reported;
        manager().sendRequest(KPLXRequestType::GIFT, gift, test.recipients,
                              {this, [&](const KPLXStatus& status, const auto& request) {
                                   ++heard;
                                   reported = status;
                                   EXPECT_EQ(request->requestTypeSpecificID, "honey");
                               }});
        runFor(500ms);
        std::vector<std::int32_t> sent;
        for (const auto* call : half.callsOf("sendRequest"))
            sent.push_back(call->value(1).toInt());
        EXPECT_EQ(sent, test.networksSent) << test.name;
        EXPECT_EQ(heard, 1) << test.name;
        EXPECT_EQ(reported->value(), test.reported) << test.name;
    }
    // Zed is a recipient in the first two cases. The first succeeds and counts one gift; the
    // second is refused with status 7 and must leave the count at 1.
    EXPECT_EQ(manager().userAccountInfo()->getSentGiftCount("account-zed"), 1) << "only the send that went through";
}

TEST_F(KPLXManagerTest, SendsUnderWayKeepTheirOwnRequests) {
    auto& half = logIn(DeviceKind::ANDROID);
    half.outcomes["sendRequest"] = {resultJson(COMMUNITY, 0)};
    // Holding the outcomes keeps both sends open at the same time, so the test can choose the
    // order in which they finish.
    half.held.insert("sendRequest");
    GiftType other;
    other.uid = "bread";
    std::vector<std::string> heard;
    const auto record = [&](const KPLXStatus&, const std::shared_ptr<KPLXRequest>& request) {
        heard.push_back(request->requestTypeSpecificID);
    };
    half.calls.clear();
    manager().sendRequest(KPLXRequestType::GIFT, gift, {neighbour("zed")}, {this, record});
    manager().sendRequest(KPLXRequestType::MATERIALS, other, {neighbour("ann")}, {this, record});
    const auto sent = half.callsOf("sendRequest");
    ASSERT_EQ(sent.size(), 2u);
    // The second send is answered first. Each callback must receive the request it was made with,
    // not the latest one, so "bread" is heard before "honey". Both ids are read before any frame
    // runs, because the sent pointers lead into the list of recorded calls, which then grows.
    half.release(sent[1]->value(0).toText());
    half.release(sent[0]->value(0).toText());
    runFor(200ms);
    EXPECT_EQ(heard, Strings({"bread", "honey"}));
}

TEST_F(KPLXManagerTest, RepliesCountOnlyWhatWasSentAndAlwaysHandOnAcceptedGifts) {
    auto& half = logIn(DeviceKind::ANDROID);
    // Builds a reply outcome: status 0 and a dictionary whose "complete" array names the requests
    // that went through. The caller's verdict depends on that array too, since a status of 0 with
    // an empty array is expected to end in an error further down.
    const auto complete = [](Value::List ids) {
        return std::vector<Value>{0, Value::map({{"type", "KPLXDictionary"}, {"complete", arrayJson(std::move(ids))}})};
    };
    std::optional<KPLXStatus> status;
    std::optional<RequestList> accepted;
    const auto heard = [&](const KPLXStatus& replied, const std::optional<RequestList>& gifts) {
        status = replied;
        accepted = gifts;
    };

    // Both gifts went through: the invitation and the materials that the type left out are no failures.
    half.outcomes["replyRequests"] = complete({"g1", "g2"});
    // No list of requests is given, so the type picks them: of i1, g1, g2 and m1 just g1 and g2 go
    // out. Both come back complete, which leaves two of the four waiting.
    manager().replyRequests(true, std::nullopt, {this, heard}, KPLXRequestType::GIFT);
    ASSERT_TRUE(runUntil([&] { return status.has_value(); }, 1s));
    EXPECT_EQ(half.callsOf("replyRequests").back()->value(2)["data"], Value::list({"g1", "g2"}));
    EXPECT_TRUE(status->isSuccess());
    EXPECT_EQ(accepted->size(), 2u);
    EXPECT_EQ(manager().requests().size(), 2u);
    EXPECT_EQ(manager().userAccountInfo()->acceptedGiftCount(), 2);
    EXPECT_EQ(commands.sent("player.gifting.rewardGift", "requestID"), Strings({"g1", "g2"}))
        << "claimed by the request that brought each";

    // An accepted invitation refreshes the neighbours; a refresh that fails still hands on the gift.
    half.outcomes["getRequests"][1].set("REQUEST_TYPE_GIFT", arrayJson({requestJson("g3", 1)}));
    // The scripted dictionary still holds i1 and m1, and g3 has replaced the two gifts, so this
    // fetch leaves three requests waiting.
    manager().getRequests();
    runFor(200ms);
    half.outcomes["replyRequests"] = complete({"i1", "g3"});
    half.outcomes["getFriends"] = {resultJson(COMMUNITY, 18)};
    // Clearing the status is needed before each new reply; otherwise the wait below would end at
    // once on the previous answer.
    status.reset();
    manager().replyRequests(true, std::nullopt, {this, heard});
    ASSERT_TRUE(runUntil([&] { return status.has_value(); }, 1s));
    // The reply itself arrives with status 0; 18 comes from the friends' refresh that the accepted
    // invitation sets off. The gift g3 must be handed on all the same, or the player would lose it
    // to an unrelated failure.
    EXPECT_EQ(status->value(), KPLXStatus::NETWORK_ERROR);
    ASSERT_EQ(accepted->size(), 1u);
    EXPECT_EQ(accepted->front()->requestID, "g3");
    EXPECT_EQ(manager().requests().size(), 1u) << "the materials stay";

    // Partly through.
    half.outcomes["replyRequests"] = complete({});
    // Just m1 is still waiting. The reply comes back with status 0 but names nothing as complete,
    // so the request counts as failed.
    status.reset();
    manager().replyRequests(false, std::nullopt, {this, heard});
    ASSERT_TRUE(runUntil([&] { return status.has_value(); }, 1s));
    EXPECT_EQ(status->value(), KPLXStatus::GENERIC_ERROR);
}

TEST_F(KPLXManagerTest, StrangersComeFiveAtATimeFromABatch) {
    auto& half = logIn(DeviceKind::ANDROID);
    Value::List strangers;
    for (int index = 0; index < 12; ++index)
        strangers.push_back(userJson(fmt::format("x{}", index), "Stranger"));
    // Twelve strangers make two full helpings of five with two left over, which is too few for a
    // third.
    half.outcomes["getStrangers"] = {resultJson(COMMUNITY, 0, Value::map({{"SN_COMMUNITY", arrayJson(strangers)}}))};

    std::vector<std::size_t> handedOut;
    const auto take = [&](const KPLXStatus&, const UserList& users) { handedOut.push_back(users.size()); };
    manager().getStrangers({this, take});
    EXPECT_TRUE(handedOut.empty()) << "the first batch is fetched";
    runFor(200ms);
    manager().getStrangers({this, take});
    EXPECT_EQ(handedOut.size(), 2u) << "served from memory before returning";
    // Two strangers remain, so this call cannot be served from memory. The second batch brings
    // twelve again and five are handed out, which makes two native calls for three helpings.
    manager().getStrangers({this, take});
    runFor(200ms);
    EXPECT_EQ(handedOut, (std::vector<std::size_t>{5, 5, 5}));
    EXPECT_EQ(half.callsOf("getStrangers").size(), 2u) << "two left over are dropped for a new batch";
}

TEST_F(KPLXManagerTest, GiftAcceptsStartOverOnceTheirCountExpiresByTheGamesClock) {
    logIn(DeviceKind::ANDROID);
    auto& info = *manager().userAccountInfo();
    // Seven accepted against a limit of five leaves 5 - 7 = -2: the remainder is not cut off at
    // zero, and accepting is refused below zero as well.
    info.setAcceptedGiftCount(7);
    EXPECT_EQ(manager().getGiftAcceptsRemaining(), -2);
    EXPECT_FALSE(manager().canAcceptGifts());
    // The device's clock, set days ahead or back, neither starts them over early nor holds them back.
    model::Model::instance().setZeroTime(std::floor(platform::Time::epochMs() / 1000) - 3600);
    const auto gameSeconds = [] { return static_cast<std::int32_t>(model::Model::instance().time() / 1000); };
    info.setAcceptedGiftCountExpiration(gameSeconds() + 60);
    // Three days ahead, the device's clock is far past the expiration, which is still 60 game
    // seconds away. Accepting must stay refused.
    platform::Time::stopAt(platform::Time::epochMs() + 3 * 86'400'000.0);
    EXPECT_FALSE(manager().canAcceptGifts());
    info.setAcceptedGiftCountExpiration(gameSeconds() - 1);
    // Six days back from a clock that stands three days ahead puts it three days behind. The count
    // expired one game second ago, so accepting is allowed again and the count is back at 0.
    platform::Time::stopAt(platform::Time::epochMs() - 6 * 86'400'000.0);
    EXPECT_TRUE(manager().canAcceptGifts());
    EXPECT_EQ(info.acceptedGiftCount(), 0);
}

/// A photo frame as the pages make it: a frame shape and, above it, the photo.
std::shared_ptr<display::Sprite> photoFrame() {
    // The shape is 50 by 50 and the frame's first child, so a photo added later is child 1. The
    // photo scales in the tests are worked out from this size.
    auto frame = create<display::Sprite>();
    auto shape = create<display::Shape>();
    shape->graphics().beginFill(0x806040);
    shape->graphics().drawRect(0, 0, 50, 50);
    frame->addChild(shape);
    return frame;
}

TEST_F(KPLXManagerTest, PhotosComeFromMemoryThenDiskThenTheNetwork) {
    auto& half = logIn(DeviceKind::ANDROID);
    manager().setKPLXPhotoCache(std::make_shared<KPLXPhotoCache>());
    half.outcomes["getUserPhotoThumbnail"] = {KPLXStatus::SUCCESS, platform::encodePng(platform::PixelBuffer(200, 100, 0xFF40A060))};
    const auto community = manager().commNetwork();

    // Asks for a photo with a new frame and runs until the callback comes. Two children afterwards
    // mean the frame shape and one photo, whichever source it came from.
    const auto fetch = [&](const std::shared_ptr<KPLXUser>& user) {
        auto frame = photoFrame();
        int heard = 0;
        manager().getPhoto(community, user, frame, {this, [&] { ++heard; }});
        EXPECT_TRUE(runUntil([&] { return heard == 1; }, 2s));
        EXPECT_EQ(frame->numChildren(), 2);
        return frame;
    };

    const auto first = neighbour("zed");
    const auto shown = fetch(first);
    // The photo is 200 by 100 and the frame 50 by 50. The larger of 50/200 and 50/100 is taken,
    // 0.5, so the frame is covered and the photo is 100 wide.
    EXPECT_DOUBLE_EQ(shown->getChildAt(1)->scaleX(), 0.5) << "fills the frame along its shorter side";
    EXPECT_EQ(half.callsOf("getUserPhotoThumbnail").size(), 1u);

    // The same user again: from memory, before returning.
    auto frame = photoFrame();
    int heard = 0;
    manager().getPhoto(community, first, frame, {this, [&] { ++heard; }});
    // No frame has run since the request, so the callback must have come inside getPhoto itself.
    EXPECT_EQ(heard, 1);

    // Another copy of the same person: from the disk.
    auto copy = std::make_shared<KPLXUser>();
    // This user object is new and holds no photo, but its community id gives the same file name,
    // 8_zed. The count of native calls therefore stays at 1.
    copy->setID(community, "zed");
    fetch(copy);
    EXPECT_EQ(half.callsOf("getUserPhotoThumbnail").size(), 1u);

    // A damaged file goes, and the photo is fetched again.
    const std::string file = platform::DataFolder::instance().cachePath("kplxUserPhotoCache/8_zed.jpg");
    // The test relies on the copy holding no photo in memory after its read from the disk;
    // otherwise the damaged file would not be looked at.
    ASSERT_TRUE(platform::writeFile(file, "no picture"));
    fetch(copy);
    EXPECT_EQ(half.callsOf("getUserPhotoThumbnail").size(), 2u);
    // The damaged text is 10 bytes long, so a size above 100 shows that the fetched photo has
    // replaced it.
    EXPECT_GT(platform::fileInfo(file)->size, 100u) << "stored again";
}

class KPLXPhotoCacheTest : public GameTest {
protected:
    KPLXPhotoCacheTest() { EXPECT_TRUE(platform::DataFolder::instance().open(tempDir() + "/data")); }

    static std::shared_ptr<display::Bitmap> picture() {
        return create<display::Bitmap>(std::make_shared<display::BitmapData>(8, 8, false, 0xFF336699));
    }

    KPLXSocialNetwork facebook{KPLXSocialNetwork::FACEBOOK};
};

TEST_F(KPLXPhotoCacheTest, KeepsPhotosInsideItsFolderForFortyEightHours) {
    KPLXPhotoCache cache;
    KPLXUser user;
    // A slash becomes %2F, a line feed %0A and the percent sign itself %25, while dots stay as
    // they are. With the slashes gone the id can name no other folder, and escaping the percent
    // sign keeps two different ids from ending up with the same key.
    user.setID(facebook, "/../../escape\n%");
    EXPECT_EQ(KPLXPhotoCache::generateKey(&user, &facebook), "1_%2F..%2F..%2Fescape%0A%25");
    KPLXUser plain;
    plain.setID(facebook, "1234.5");
    EXPECT_EQ(KPLXPhotoCache::generateKey(&plain, &facebook), "1_1234.5");

    ASSERT_TRUE(cache.store(&user, &facebook, picture()));
    const std::string folder = platform::DataFolder::instance().cachePath(KPLXPhotoCache::FOLDER);
    EXPECT_EQ(platform::listFiles(folder), Strings({"1_%2F..%2F..%2Fescape%0A%25.jpg"}));

    const double now = platform::Time::epochMs();
    const std::string file = folder + "/" + platform::listFiles(folder).front();
    // The age limit lies between these two times: at 48 hours 29 minutes the photo still counts,
    // at 48 hours 30 minutes it does not. Asking about an expired photo also deletes its file.
    ASSERT_TRUE(platform::setModifiedMs(file, now - (48 * 60 + 29) * 60'000.0));
    EXPECT_TRUE(cache.exists(&user, &facebook));
    ASSERT_TRUE(platform::setModifiedMs(file, now - (48 * 60 + 30) * 60'000.0));
    EXPECT_FALSE(cache.exists(&user, &facebook));
    EXPECT_FALSE(platform::fileExists(file));

    // A user without an id on the network has no key of its own. Storing is refused, as otherwise
    // all such users would share one file.
    KPLXUser nobody;
    EXPECT_FALSE(cache.exists(&nobody, &facebook));
    EXPECT_FALSE(cache.store(&nobody, &facebook, picture()));
}

TEST_F(KPLXPhotoCacheTest, AFileThatIsNoPictureAnswersNoneAndGoes) {
    KPLXPhotoCache cache;
    KPLXUser user;
    user.setID(facebook, "42");
    ASSERT_TRUE(cache.store(&user, &facebook, picture()));
    int answers = 0;
    std::shared_ptr<display::Bitmap> fetched;
    cache.fetch(&user, &facebook, {this, [&](const auto& bitmap) {
                                       ++answers;
                                       fetched = bitmap;
                                   }});
    ASSERT_TRUE(runUntil([&] { return answers == 1; }));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->bitmapData()->width(), 8);

    const std::string file = platform::DataFolder::instance().cachePath("kplxUserPhotoCache/1_42.jpg");
    // The file is written anew in each round, since fetching a file that holds no picture deletes
    // it. The callback must come each time, with a null bitmap, so that a caller waiting for an
    // answer is not left hanging.
    for (const char* bytes : {"", "no picture"}) {
        ASSERT_TRUE(platform::writeFile(file, bytes));
        answers = 0;
        cache.fetch(&user, &facebook, {this, [&](const auto& bitmap) {
                                           ++answers;
                                           fetched = bitmap;
                                       }});
        ASSERT_TRUE(runUntil([&] { return answers == 1; })) << bytes;
        EXPECT_FALSE(fetched);
    }
    EXPECT_FALSE(platform::fileExists(file));
}

} // namespace
} // namespace mirel::game

namespace mirel::game {
namespace {

// Makes a user from JSON as the SDK would. A network whose id is left empty is omitted altogether,
// so the user has no entry for it instead of a blank one.
std::shared_ptr<KPLXUser> person(std::string_view kplxID, std::string_view facebookId = {},
                                 std::string_view gameCenterId = {}) {
    Value json = Value::map({{"type", "KPLXUser"}, {"kplxID", kplxID}});
    if (!facebookId.empty())
        json.set("SN_FACEBOOK", Value::map({{"user_id", facebookId}}));
    if (!gameCenterId.empty())
        json.set("SN_GAMECENTER", Value::map({{"user_id", gameCenterId}}));
    auto user = std::make_shared<KPLXUser>();
    user->fromJSON(json);
    return user;
}

class KPLXUtilsTest : public GameTest {};

TEST_F(KPLXUtilsTest, RepeatedUsersAreFoundByTheirIds) {
    auto a = person("a", "fb1");
    auto b = person("b");
    auto aAgain = person("a2", "fb1");
    // The kplxIDs "a" and "a2" differ, but both have the Facebook id "fb1", and one shared id is
    // enough. The lists compare pointers, so the result also tells which of the two objects was
    // kept.
    UserList users{a, b, aAgain};
    SocialConnectionManager::instance().filterOutDuplicates(users);
    EXPECT_EQ(users, (UserList{b, aAgain})) << "the last of them stays";

    auto first = person("", "", "gc7");
    auto second = person("", "", "gc7");
    auto plain = person("");
    auto plainToo = person("");
    const UserList one{first, plain};
    const UserList two{second, plainToo};
    // Here the earlier of two matching users stays, unlike above: second shares "gc7" with first
    // and drops out. The two plain users have no id in common to match on, so both remain. Without
    // the filter all 2 + 2 users come back.
    EXPECT_EQ(KPLXUtils::getUniqueUserListFromLists(true, {&one, &two}), (UserList{first, plain, plainToo}));
    EXPECT_EQ(KPLXUtils::getUniqueUserListFromLists(false, {&one, &two}).size(), 4u);

    // The answer is 5, the first status after the success that is a failure, and not the later 1.
    // An empty list counts as success, which fits a send to nobody.
    EXPECT_EQ(KPLXUtils::isSuccessOrWhichFailed({KPLXStatus(0), KPLXStatus(5), KPLXStatus(1)}).value(), 5);
    EXPECT_TRUE(KPLXUtils::isSuccessOrWhichFailed({}).isSuccess());
    // In UTF-8 the letter É takes two bytes, so changing case byte by byte for ASCII alone would
    // not match it with é.
    EXPECT_TRUE(KPLXUtils::nameMatches("Élise Brook", "éLI")) << "upper case in every script";
}

TEST_F(KPLXUtilsTest, APhotoFillsItsFrameAndCentresWhatSticksOut) {
    // The mask is taken out of the children once it is set, so a masked frame too has just the
    // frame shape below its photo.
    const auto frame = [](bool masked) {
        auto destination = photoFrame();
        if (masked) {
            auto mask = create<display::Shape>();
            mask->graphics().beginFill(0).drawRect(0, 0, 50, 50);
            destination->addChild(mask);
            destination->setMask(mask.get());
            destination->removeChild(mask);
        }
        return destination;
    };
    const auto landscape = [] {
        return create<display::Bitmap>(std::make_shared<display::BitmapData>(200, 100));
    };

    auto masked = frame(true);
    auto photo = landscape();
    KPLXUtils::scalePositionAddPhoto(photo, masked.get());
    // The scale of 0.5 makes the 200 by 100 photo 100 by 50. With a mask the 50 that stick out are
    // shared between both sides: (50 - 100) / 2 = -25.
    EXPECT_DOUBLE_EQ(photo->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(photo->x(), -25);

    auto open = frame(false);
    // The frame's own scale must be put back to 1 before it is measured. At 0.8 it would be 40
    // wide and the photo would get 40/100 = 0.4 instead of 0.5.
    open->setScale(0.8);
    auto another = landscape();
    KPLXUtils::scalePositionAddPhoto(another, open.get());
    EXPECT_DOUBLE_EQ(open->scaleX(), 1);
    EXPECT_DOUBLE_EQ(another->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(another->x(), 0) << "without a mask the frame grows with the photo";

    // A later photo replaces the earlier one above the frame.
    KPLXUtils::scalePositionAddPhoto(landscape(), open.get());
    EXPECT_EQ(open->numChildren(), 2);
}

} // namespace
} // namespace mirel::game
