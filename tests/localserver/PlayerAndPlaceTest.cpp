/*
 * Checks how a player and the player's places are created, changed and read back, by sending
 * commands to the local server and comparing replies, models and the state after a restart.
 * `content` and `layouts` have to be assigned before `boot` or `play`, because they take effect at
 * the next start. A player must be loaded before a place can be entered; `play` keeps that order,
 * and one test goes through it by hand. Restarting, or emptying `layouts`, separates what the save
 * holds from what would be built anew.
 */
#include "localserver/LocalServerTest.h"

#include "core/localserver/ContentTables.h"
#include "model/Model.h"
#include "model/content/ThrowawayInteractionType.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Time.h"

#include <cmath>

namespace mirel::localserver {
namespace {

using testing::ElementsAre;

struct PlayerAndPlaceTest : LocalServerTest {
    // Hides the fixture's own `enter()` and returns the reply unchecked, so that a test can also
    // ask for a place that must be refused.
    Reply enter(const char* placeId) { return send("player.place.get", Value::map({{"placeId", placeId}})); }
};

TEST_F(PlayerAndPlaceTest, ANewPlayerGetsTheDefaultsOnce) {
    // Of these four only GOLD reaches the new player: DEBT has a negative default, XP has none,
    // and HAT names no bag.
    content = R"({"PlayerScalar": [
        {"uid": "GOLD", "bag": "scalars", "defaultAmount": 50}, {"uid": "DEBT", "bag": "scalars", "defaultAmount": -1},
        {"uid": "XP", "bag": "scalars"}, {"uid": "HAT", "defaultAmount": 1}]})";
    boot();
    // The first two parts give VERSION_NUMBER as 1 * 65536 + 2 * 256 = 66048, and the "x" adds
    // nothing.
    platform::Application::instance().versionNumber = "1.2.x";
    EXPECT_EQ(succeed("player.get").result,
              json(R"({"playerId": "player-1", "locale": null, "currentPlace": null,
        "scalars": {"GOLD": 50, "defaultsPlacesLoaded": 1, "VERSION_NUMBER": 66048}, "clientStorage": {}, "buckets": []})"));

    const Reply cheat = succeed("cheat.player.setScalar", R"({"scalar": "GOLD", "value": 7})");
    EXPECT_EQ(cheat.result, "GOLD,7");
    EXPECT_EQ(delta(cheat), Value::map());
    // Paying the defaults a second time would bring GOLD back to 50 in place of the stored 7.
    restart();
    EXPECT_EQ(succeed("player.getScalar", R"({"scalar": "GOLD"})").result, 7);
}

TEST_F(PlayerAndPlaceTest, EnergyComesBackAUnitAPeriodUpToItsMaximumCountedFromTheSavedClock) {
    content = R"({"PlayerScalar": [
        {"uid": "ENERGY", "bag": "scalars", "defaultAmount": 10, "maxScalar": "ENERGY_MAX", "regenRate": 300,
         "lastTimeScalar": "ENERGY_TIME"},
        {"uid": "ENERGY_MAX", "bag": "scalars", "defaultAmount": 12}]})";
    play();
    // The model's time is in milliseconds, while ENERGY_TIME holds whole seconds.
    const auto now = [] { return std::floor(model::Model::instance().time() / 1000); };
    const double start = scalar("ENERGY_TIME");
    EXPECT_EQ(start, now());

    const auto skip = [](int seconds) { platform::Time::advance(Millis(seconds * 1000.0)); };
    // One second short of the period of 300 pays nothing, and the next second completes the unit.
    skip(299);
    EXPECT_EQ(delta(succeed("player.scalars.regenerate")), Value::map());
    skip(1);
    Reply regenerated = succeed("player.scalars.regenerate");
    EXPECT_EQ(delta(regenerated), json(R"({"ENERGY": 1})"));
    EXPECT_EQ(regenerated.result, Value::map({{"ENERGY_TIME", start + 300}}));

    // An hour away fills it to its maximum, and no further; the clock then stands at the moment it filled.
    skip(3600);
    // The hour holds twelve periods, but from 11 there is room for only one unit below the maximum
    // of 12.
    EXPECT_EQ(delta(succeed("player.scalars.regenerate")), json(R"({"ENERGY": 1})"));
    EXPECT_EQ(scalar("ENERGY_TIME"), now());

    // Standing full for an hour, then spent: the first unit still takes its period.
    skip(3600);
    // This read comes while ENERGY is still full. The unit is spent only afterwards, so ten
    // seconds later nothing may be due, although an hour has passed since the last regeneration.
    succeed("player.getScalar", R"({"scalar": "ENERGY"})");
    give("ENERGY", 11);
    skip(10);
    EXPECT_EQ(delta(succeed("player.scalars.regenerate")), Value::map());

    // A save from before regeneration has no clock: it starts counting, and pays nothing for the past.
    give("ENERGY", 5);
    // If 0 were taken for a real moment, the periods since then would fill ENERGY at once. It has
    // to stay at 5.
    give("ENERGY_TIME", 0);
    skip(600);
    EXPECT_EQ(delta(succeed("player.scalars.regenerate")), Value::map());
    EXPECT_EQ(scalar("ENERGY_TIME"), now());

    // The clock is kept with the save, and the game's start counts what came while it was shut.
    restart();
    skip(900);
    // 900 seconds are three periods, so 5 becomes 8.
    EXPECT_EQ(succeed("player.get").result["scalars"]["ENERGY"], 8);
}

TEST_F(PlayerAndPlaceTest, ClientStorageKeepsValuesButNotMarksWhoseRequirementsLapsed) {
    play();
    // A key that was never stored reads as 0, even when asked for as a string.
    EXPECT_EQ(succeed("player.client.get.string", R"({"contentKey": "name"})").result, 0);
    // The reply holds the number 12, but the client storage read below has it as the text "12".
    EXPECT_EQ(succeed("player.client.store.long", R"({"contentKey": "age", "value": "12"})").result, 12);
    for (const char* mark : {"HELLO_viewed", "RICH_viewed"})
        succeed("player.client.store.string", Value::map({{"contentKey", mark}, {"value", "007"}}));

    auto& lines = *contentTable<model::Codec<game::ThrowawayInteractionType>>("NPCThrowawayDialog");
    lines.getItem("HELLO");
    // A mark belongs to the line named before "_viewed". HELLO asks for nothing, while RICH now
    // asks for 5 GOLD that this player lacks, so only RICH's mark is left out of the answer.
    lines.getItem("RICH").requirements = {"5*GOLD"};
    EXPECT_EQ(succeed("player.get").result["clientStorage"], json(R"({"age": "12", "HELLO_viewed": "007"})"));
}

TEST_F(PlayerAndPlaceTest, EveryTableThatTheRulesReadIsRoutedOnceTheGameRuns) {
    play();
    for (const std::string_view table : LENT_TABLES)
        EXPECT_NE(model::Model::instance().getCastingRule(table), nullptr) << table;
}

TEST_F(PlayerAndPlaceTest, APlaceIsBuiltFromItsLayoutOnceAndStoredFromThen) {
    // The layout mixes the forms a flag can take, "true", 1 and "false", and carries a uid of its
    // own and an unknown key, "colour". Neither of those two survives in the built place.
    layouts = json(R"({"place1": {
        "decals": [{"decalUID": "PATH", "x": 1, "y": 2, "isRotated": "true"}],
        "avatars": [{"avatarUID": "CAT", "x": 3}],
        "objects": [{"uid": 77, "buildableUID": "HUT", "x": 4, "y": 5, "isRotated": 1, "colour": "red"},
                    {"buildableUID": "TREE", "isRotated": "false", "endWaitStateTime": 1700000123,
                     "moduleParams": ["CRAFTING:PIE"]}],
        "width": 8, "height": 6}})");
    boot();
    EXPECT_THAT(enter("place1"), FailsWith(GameStatus::PLAYER_NOT_FOUND));
    succeed("player.get");
    const Value built = enter("place1").result;
    // Uids are dealt out afresh in the order objects, avatars, decals: HUT gets 1 and not 77, TREE
    // 2, CAT 3 and PATH 4.
    EXPECT_EQ(built["objects"][0], json(R"({"uid": 1, "buildableUID": "HUT", "x": 4, "y": 5, "z": 0, "zr": 0,
        "artIndex": null, "templateId": null, "major": 1, "minor": 0, "state": 1, "isRotated": true, "isVisible": true,
        "stored": false, "repeatCount": 0, "endWaitStateTime": 0, "endActionStateTime": 0, "timeRemaining": 0,
        "indicatorId": 0, "progressBarId": 0, "moduleParams": []})"));
    EXPECT_EQ(built["objects"][1]["isRotated"], false);
    EXPECT_EQ(built["objects"][1]["endWaitStateTime"], 1700000123);
    EXPECT_EQ(built["avatars"][0]["uid"], 3);
    EXPECT_EQ(built["decals"],
              json(R"([{"uid": 4, "decalUID": "PATH", "x": 1, "y": 2, "isRotated": true}])"));

    // With no layout left to build from, the same answer can only come from the save.
    layouts = Value::map();
    restart();
    EXPECT_EQ(enter("place1").result, built);
}

TEST_F(PlayerAndPlaceTest, TravelMovesTheMarkAndAFailedJourneyGoesNowhere) {
    layouts = json(
        R"({"place1": {}, "place2": {"objects": [{"buildableUID": "HUT"}]}, "alias": {"placeId": "place2",
                       "objects": [{"buildableUID": "HUT"}]}, "lost": {}, "rubbish": 3})");
    play();
    // The layout files are there once the game has started, so this one is taken away only after
    // `play`. "lost" is then listed without a file, and "rubbish" has a file that holds no layout.
    ASSERT_TRUE(platform::removePath(tempDir() + "/content/lost.json"));
    succeed("player.client.store.string", R"({"contentKey": "_PERSISTED_GOTO", "value": "place2"})");
    // Going to the same place twice must not build its HUT twice, and "alias" leads to "place2"
    // through its placeId, so the count stays at 1.
    for (const char* placeId : {"place2", "place2", "alias"})
        EXPECT_EQ(enter(placeId).result["objects"].size(), 1) << placeId;
    for (const char* placeId : {"unknown", "lost", "rubbish"})
        EXPECT_THAT(enter(placeId), FailsWith(GameStatus::META_NOT_FOUND)) << placeId;

    // The three refused journeys above leave the player in "place2", with the mark there and no
    // longer on "place1".
    EXPECT_EQ(place().placeId(), "place2");
    EXPECT_EQ(scalar("CP_place2"), 1);
    EXPECT_FALSE(player().scalars().has("CP_place1"));
    EXPECT_FALSE(player().clientStorage().has("_PERSISTED_GOTO"));
}

TEST_F(PlayerAndPlaceTest, ABuildableTakesAlongWhatItCarries) {
    // ATTACHED lists the uids a buildable carries, and ATTACH names its carrier. Buildable 1
    // carries 2 and 3, while 3 claims to carry 1, which closes a circle. 99 belongs to no
    // buildable.
    layouts = json(R"({"place1": {"objects": [
        {"moduleParams": ["ATTACHED:2|3|99", "ATTACH:3"]}, {"moduleParams": ["ATTACH:1"]},
        {"moduleParams": ["ATTACH:1", "ATTACHED:1"]}, {}]}})");
    play();
    const auto remove = [&](ObjectId id) {
        return transact([&] { AbstractService::places().removeBuildable(id); });
    };

    remove(2);
    // Removing a carried buildable takes its uid out of the carrier's list and leaves the rest,
    // even the unknown 99.
    EXPECT_THAT(place().getObjectByUid(1)->moduleParams(), ElementsAre("ATTACH:3", "ATTACHED:3|99"));
    EXPECT_TRUE(remove(1).isSuccess());
    // Removing 1 takes 3 along, and the circle between them must not keep the removal from ending.
    // Only 4, tied to nothing, stays.
    EXPECT_THAT(place().objects(), ElementsAre(testing::Key(4)));
    EXPECT_EQ(remove(1).getStatus(), GameStatus::BAD_INPUT);
}

TEST_F(PlayerAndPlaceTest, SnapshotsHaveTheFormThatTheRemoteServerKnows) {
    layouts = json(R"({"place1": {"width": 2, "objects": [{"buildableUID": "HUT", "endActionStateTime": 5}],
        "avatars": [{"avatarUID": "CAT"}], "decals": [{"decalUID": "PATH"}]}})");
    play();
    // This form differs from the reply to `player.place.get`: an object's uid is text, its end
    // times are empty text even where the layout gave 5, and decals have no uid.
    EXPECT_EQ(place().toJSON(), json(R"({"placeId": "place1", "width": 2, "height": null, "revealedTiles": "",
        "questExplorationProgress": 0, "maxConcurrentActionStates": null, "questDiscoveriesFound": [],
        "objects": [{"uid": "1", "buildableUID": "HUT", "x": 0, "y": 0, "z": 0, "zr": 0, "major": 1, "minor": 0,
            "state": 1, "isRotated": false, "isVisible": true, "stored": false, "repeatCount": 0, "endWaitStateTime": "",
            "endActionStateTime": "", "timeRemaining": 0, "indicatorId": 0, "progressBarId": 0, "moduleParams": []}],
        "avatars": [{"uid": 2, "avatarUID": "CAT", "x": 0, "y": 0, "scale": 1, "isUserAvatar": false}],
        "decals": [{"decalUID": "PATH", "x": 0, "y": 0, "isRotated": false}]})"));
    EXPECT_EQ(player().toJSON()["playerSecret"], secret);
    // One object, one avatar and one decal have used up three uids.
    EXPECT_EQ(player().toJSON()["uidCounter"], 3);
    EXPECT_FALSE(player().toJSON().contains("locale"));
}

} // namespace
} // namespace mirel::localserver
