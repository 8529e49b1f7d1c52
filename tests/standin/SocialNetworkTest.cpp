/*
 * Plays the game's community calls against a network that keeps its state in files of the test's
 * temporary folder. A test opens a session with an account's ID and key, gets a token and sends it
 * with the calls that follow; a `status` of 0 in the answer means that the call was granted.
 * `answer` is handed the time, so a day passes without waiting. A second network built over the
 * same folder stands for a restart and shows what the first one kept.
 */
#include "standin/SocialNetwork.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "support/FullDisk.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

// A fixed moment in milliseconds, so that the limits counted by day do not depend on when the
// tests run.
constexpr EpochMs NOW = 1'700'000'000'000;
// 24 * 60 * 60 * 1000 milliseconds.
constexpr EpochMs A_DAY = 86'400'000;

class SocialNetworkTest : public GameTest {
protected:
    // The accounts are generated after the network was built, so it has to accept accounts that
    // are newer than itself.
    SocialNetworkTest() : accounts(disk, tempDir()), network(disk, tempDir(), accounts) {
        first = accounts.generate();
        second = accounts.generate();
    }

    /// Opens a player's community session and answers its token.
    std::string open(const Accounts::Account& account) {
        // Network 8 is opened with the account's ID and key. Network 1, further down, is joined
        // with the token that this call gave.
        const Value opened = network.answer(
            "session", Value::map({{"network", 8}, {"gameAccountID", account.userId}, {"authKey", account.authKey}}),
            NOW);
        EXPECT_EQ(opened["status"], Value(0));
        return opened["token"].toText();
    }

    // The token is put into the body here, so callers leave it out. Only a test that needs another
    // day passes `when`.
    Value ask(const std::string& call, const std::string& token, Value body = Value::map(), EpochMs when = NOW) {
        return network.answer(call, body.set("token", token), when);
    }

    static Strings handles(const Value& people) {
        Strings found;
        for (const auto& person : people.items())
            found.push_back(person["handle"].toText());
        return found;
    }

    // Members are built in the order of their declaration: `disk` and `accounts` have to stand
    // before `network`, which is built with them, and so they also outlive it.
    Disk disk;
    Accounts accounts;
    SocialNetwork network;
    Accounts::Account first;
    Accounts::Account second;
};

TEST_F(SocialNetworkTest, OnlyTheAccountsOwnKeyOpensItsSession) {
    // In turn: another player's key, no key, a key without an ID, and an ID with a key that
    // `accounts` did not give out here.
    const struct {
        std::string gameAccountID;
        std::string authKey;
    } refused[] = {{first.userId, second.authKey}, {first.userId, ""}, {"", first.authKey}, {"999", "999:x"}};
    for (const auto& attempt : refused) {
        const Value opened = network.answer(
            "session", Value::map({{"network", 8}, {"gameAccountID", attempt.gameAccountID}, {"authKey", attempt.authKey}}),
            NOW);
        EXPECT_EQ(opened["status"], Value(7)) << attempt.gameAccountID;
    }
    EXPECT_EQ(ask("requests", "not a token")["status"], Value(7));
    // A bad token has a status of its own when it tries to join network 1: 11, where the other
    // calls answer 7.
    EXPECT_EQ(network.answer("session", Value::map({{"network", 1}, {"token", "not a token"}}), NOW)["status"],
              Value(11));
}

TEST_F(SocialNetworkTest, ASessionOutlivesARestartThoughOnlyItsDigestIsKept) {
    const std::string mine = open(first);
    // With a `Disk` of its own, the second network shares only the folder and the accounts with
    // the first, so the session must come from the files.
    Disk nextDisk;
    SocialNetwork next(nextDisk, tempDir(), accounts);
    EXPECT_EQ(next.answer("requests", Value::map({{"token", mine}}), NOW)["status"], Value(0));
    EXPECT_EQ(next.answer("session", Value::map({{"network", 1}, {"token", mine}}), NOW)["status"], Value(0));
    const std::string kept = platform::readFile(tempDir() + "/social-sessions.json").valueOr("");
    // The file names the session by the SHA-256 of its token in hex. The token itself cannot be
    // read back from it, yet a token that a game sends can be hashed and looked up.
    EXPECT_THAT(kept, testing::HasSubstr(platform::toHex(platform::sha256(mine))));
    EXPECT_THAT(kept, testing::Not(testing::HasSubstr(mine)));

    // A token that names no session, or no longer one, says so, and the game opens another.
    const Value unknown = Value::map({{"status", 7}, {"session", "unknown"}});
    EXPECT_EQ(next.answer("requests", Value::map({{"token", "not a token"}}), NOW), unknown);
    EXPECT_EQ(next.answer("requests", Value::map(), NOW), unknown);
    // With `mine` already open, this makes one session more than a person keeps, so the oldest,
    // `mine`, has to go.
    for (std::size_t opened = 0; opened < Sessions::KEPT_PER_PERSON; ++opened)
        open(first);
    EXPECT_EQ(ask("requests", mine), unknown) << "the oldest of more than a person keeps";
    EXPECT_EQ(ask("requests", open(first))["status"], Value(0));
}

TEST_F(SocialNetworkTest, PlayersAreNeighboursOfOneAnotherAndOfTheResidents) {
    const std::string mine = open(first);
    const std::string theirs = open(second);

    const Value neighbours = ask("friends", mine, Value::map({{"network", 8}}));
    // Settler2 is the second player, who has chosen no handle yet; TobinTheMiller is a neighbour
    // from the start, and so is not among the strangers.
    EXPECT_THAT(handles(neighbours["users"]), testing::Contains("Settler2"));
    EXPECT_THAT(handles(neighbours["users"]), testing::Contains("TobinTheMiller"));
    EXPECT_THAT(handles(ask("strangers", mine)["users"]), testing::Not(testing::Contains("TobinTheMiller")));

    EXPECT_EQ(ask("friends", mine, Value::map({{"network", 1}}))["status"], Value(7)) << "not signed in to Facebook";
    // The same token goes on to serve network 1 too: the call that was just refused with 7 works
    // from here on.
    EXPECT_EQ(network.answer("session", Value::map({{"network", 1}, {"token", mine}}), NOW)["status"], Value(0));
    network.answer("session", Value::map({{"network", 1}, {"token", theirs}}), NOW);
    const Value facebook = ask("friends", mine, Value::map({{"network", 1}}));
    EXPECT_THAT(handles(facebook["users"]), testing::Contains("Settler2"));
    EXPECT_THAT(handles(facebook["users"]), testing::Not(testing::Contains("Hollis")));

    // A new player finds an invitation waiting.
    const Value waiting = ask("requests", mine);
    ASSERT_EQ(waiting["requests"].size(), 1u);
    EXPECT_EQ(waiting["requests"][0]["type"], Value(0));
    EXPECT_EQ(waiting["requests"][0]["sender"]["handle"], Value("IdaOfTheFens"));

    // Accepted, it makes her a neighbour, whom the network no longer suggests, and who stays after a restart.
    EXPECT_THAT(handles(ask("strangers", mine)["users"]), testing::Contains("IdaOfTheFens"));
    const Value invitation = waiting["requests"][0]["requestID"];
    // A `reply` of 0 accepts the requests that `ids` names.
    ask("reply", mine, Value::map({{"reply", 0}, {"ids", Value::list({invitation})}}));
    EXPECT_THAT(handles(ask("friends", mine, Value::map({{"network", 8}}))["users"]),
                testing::Contains("IdaOfTheFens"));
    EXPECT_THAT(handles(ask("strangers", mine)["users"]), testing::Not(testing::Contains("IdaOfTheFens")));
    // Accepting counts for one player only: the second one's neighbours stay as they were.
    EXPECT_THAT(handles(ask("friends", theirs, Value::map({{"network", 8}}))["users"]),
                testing::Not(testing::Contains("IdaOfTheFens")));
    SocialNetwork again(disk, tempDir(), accounts);
    const Value token = again.answer(
        "session", Value::map({{"network", 8}, {"gameAccountID", first.userId}, {"authKey", first.authKey}}), NOW);
    const Value kept = again.answer("friends", Value::map({{"network", 8}, {"token", token["token"]}}), NOW);
    EXPECT_THAT(handles(kept["users"]), testing::Contains("IdaOfTheFens"));
}

TEST_F(SocialNetworkTest, GiftsGoOncePerPersonADayAndAreAcceptedWithinTheLimit) {
    const std::string mine = open(first);
    const std::string theirs = open(second);
    // "p2" is the second player, as the gift count under `second.userId` shows below.
    const Value gift = Value::map({{"type", 1}, {"requestTypeSpecificID", "honey"}, {"recipients", Value::list({"p2"})}});

    EXPECT_EQ(ask("send", mine, Value::map({{"network", 8}, {"request", gift}}))["status"], Value(0));
    // The same gift at the same moment is refused with 1, and the count after it stays at 1. A day
    // later it goes through, which makes two gifts in the letterbox.
    EXPECT_EQ(ask("send", mine, Value::map({{"network", 8}, {"request", gift}}))["status"], Value(1));
    EXPECT_EQ(ask("account", mine)["account"]["sentGiftCountPerUser_" + second.userId], Value(1));
    EXPECT_EQ(ask("send", mine, Value::map({{"network", 8}, {"request", gift}}), NOW + A_DAY)["status"], Value(0));

    const Value received = ask("requests", theirs);
    Strings ids;
    for (const auto& request : received["requests"].items()) {
        // The letterbox also holds the invitation of type 0, which must not be counted as a gift.
        if (request["type"] == Value(1))
            ids.push_back(request["requestID"].toText());
    }
    ASSERT_EQ(ids.size(), 2u);

    // Nobody answers another player's requests.
    const Value stolen = ask("reply", mine, Value::map({{"reply", 0}, {"ids", Value(ids)}}));
    // Both IDs exist, but for this player they count as not found. They stay unanswered, or the
    // reply of their owner below would not find the first.
    EXPECT_EQ(stolen["notFound"].size(), 2u);

    const Value accepted =
        ask("reply", theirs, Value::map({{"reply", 0}, {"ids", Value(Strings{ids[0], "nope", ids[0]})}}));
    EXPECT_EQ(accepted["complete"], Value::list({ids[0]})) << "named twice, answered once";
    EXPECT_EQ(accepted["notFound"], Value::list({"nope"}));
    EXPECT_EQ(ask("account", theirs)["account"]["acceptedGiftCount"], Value(1));

    // Kept between runs.
    SocialNetwork again(disk, tempDir(), accounts);
    const Value token = again.answer(
        "session", Value::map({{"network", 8}, {"gameAccountID", second.userId}, {"authKey", second.authKey}}), NOW);
    const Value kept = again.answer("requests", Value::map({{"token", token["token"]}}), NOW);
    // One invitation and two gifts, less the gift that was accepted, leave two.
    EXPECT_EQ(kept["requests"].size(), 2u) << "the invitation and the second gift";
}

TEST_F(SocialNetworkTest, HandlesAreUniqueShortAndPlain) {
    const std::string mine = open(first);
    open(second);
    // A row without `kept` leaves it null, and then only the status is checked. Names are compared
    // without regard to case, so "settler2" is taken by Settler2. Spaces at the ends are cut off
    // first: "  Wren  " becomes "Wren", and three spaces become an empty name, which is refused.
    // "Wren of the High Hill" is refused with 21 characters, "Wren of the Hill" passes with 16.
    const struct {
        const char* handle;
        std::int32_t status;
        const char* kept;
    } cases[] = {
        {"Wren of the Hill", 0, "Wren of the Hill"},
        {"settler2", 2},
        {"tobinthemiller", 2},
        {"", 2},
        {"a\nb", 2},
        {"<b>x</b>", 2},
        {"Fish&amp;Chips", 0, "Fish&amp;Chips"},
        {"   ", 2},
        {"Wren of the High Hill", 2},
        {"Wren_2.0", 0, "Wren_2.0"},
        {"  Wren  ", 0, "Wren"},
        {"Tobin\u200BTheMiller", 2}, // a zero-width space
        {"T\u043Ebin", 2},           // a Cyrillic o among Latin letters
        {"\u0422\u043E\u0431\u0438\u043D", 0, "\u0422\u043E\u0431\u0438\u043D"}, // all Cyrillic
        {"abc\u202Edef", 2},                                                     // turns the text round
        {"x\u0085y", 2},       // a control of the second set
        {"Wren\u00A0Hill", 2}, // a space that is not one
        {"Wren\uFEFF", 2},
        {"\u03A9mega", 2}, // a Greek letter among Latin ones
        {"Zo\u00EB", 0, "Zo\u00EB"},
    };
    // The rows run in one session, so an accepted handle replaces the one accepted before it.
    for (const auto& test : cases) {
        const Value answer = ask("handle", mine, Value::map({{"handle", test.handle}}));
        EXPECT_EQ(answer["status"], Value(test.status)) << test.handle;
        if (test.kept) {
            EXPECT_EQ(answer["handle"], Value(test.kept)) << test.handle;
        }
    }
}

TEST_F(SocialNetworkTest, OneCallNamesNoMoreIdsThanAGameHasPeople) {
    const std::string mine = open(first);
    const std::string theirs = open(second);
    // Repeats one ID, so that the length of the list is tested apart from the number of people it
    // names.
    const auto many = [](std::size_t count, const std::string& id) { return Value(Strings(count, id)); };
    constexpr std::size_t MOST = SocialNetwork::IDS_A_CALL;

    // More ids than any game names are refused whole; as many as that, each named once, are answered.
    EXPECT_EQ(ask("reply", theirs, Value::map({{"reply", 0}, {"ids", many(MOST + 1, "5001")}}))["status"],
              Value(2));
    EXPECT_EQ(ask("users", mine, Value::map({{"ids", many(MOST + 1, "p2")}}))["status"], Value(2));
    // The longest list allowed names p2 again and again, and the answer still holds one user.
    const Value users = ask("users", mine, Value::map({{"ids", many(MOST, "p2")}}));
    EXPECT_EQ(users["status"], Value(0));
    EXPECT_EQ(users["users"].size(), 1u);
    const Value message = Value::map({{"type", 4}, {"message", "hello"}});
    EXPECT_EQ(
        ask("send", mine,
            Value::map({{"request", Value(message).set("recipients", many(MOST + 1, "p2"))}}))["status"],
        Value(2));
    // This message is the first of those that wait for p2. The loop below therefore starts at 1
    // and sends one fewer than `WAITING_FROM_ONE`; the next message after it is over the limit and
    // gets 1.
    const Value once =
        ask("send", mine, Value::map({{"request", Value(message).set("recipients", many(MOST, "p2"))}}));
    EXPECT_EQ(once["delivered"], Value(1)) << "a person named twice gets it once";

    // A sender's requests that wait for one person are few; what a game does not send is refused.
    for (std::size_t sent = 1; sent < SocialNetwork::WAITING_FROM_ONE; ++sent)
        ask("send", mine, Value::map({{"request", Value(message).set("recipients", Value::list({"p2"}))}}));
    EXPECT_EQ(ask("send", mine,
                  Value::map({{"request", Value(message).set("recipients", Value::list({"p2"}))}}))["status"],
              Value(1));
    EXPECT_EQ(ask("requests", theirs)["requests"].size(), SocialNetwork::WAITING_FROM_ONE + 1)
        << "and Ida's invitation";
    // Each differs from a good message in one field. 257 cut to eight bits would be 1, the type of
    // a gift, so the range has to be checked on the whole number; a "1" given as text is no type
    // either. The long text fills `REQUEST_BYTES` by itself, before the rest of the request is
    // counted.
    for (const Value& refused :
         {Value(message).set("type", 257), Value(message).set("type", -1), Value(message).set("type", "1"),
          Value(message).set("message", std::string(SocialNetwork::REQUEST_BYTES, 'x'))})
        EXPECT_EQ(
            ask("send", theirs,
                Value::map({{"request", Value(refused).set("recipients", Value::list({"p1"}))}}))["status"],
            Value(2))
            << toJson(refused["type"]);

    // Answering them takes them away, each once.
    Strings ids;
    const Value waiting = ask("requests", theirs);
    for (const auto& request : waiting["requests"].items())
        ids.push_back(request["requestID"].toText());
    // The first ID stands in the list twice, so `complete` has to be one shorter than `ids`.
    ids.push_back(ids.front());
    const Value replied = ask("reply", theirs, Value::map({{"reply", 1}, {"ids", Value(ids)}}));
    EXPECT_EQ(replied["complete"].size(), ids.size() - 1);
    EXPECT_EQ(ask("requests", theirs)["requests"].size(), 0u);
    // The limit is 65,536 bytes: the long lists sent above must not swell the file.
    EXPECT_LT(platform::readFile(tempDir() + "/social.json").valueOr("").size(), 64u << 10);
}

TEST_F(SocialNetworkTest, ARecordMadeAnewEndsEverySessionOfTheOldOne) {
    const std::string mine = open(first);
    const std::string again = open(first);
    const std::string theirs = open(second);
    // Ends both sessions of the first player, the newest too, without a call from the game.
    network.endSessionsOf(first.userId);
    const Value unknown = Value::map({{"status", 7}, {"session", "unknown"}});
    // A call that would change something is refused like one that only reads.
    EXPECT_EQ(ask("handle", mine, Value::map({{"handle", "OldTokenStillWorks"}})), unknown);
    EXPECT_EQ(ask("requests", again), unknown);
    EXPECT_EQ(ask("requests", theirs)["status"], Value(0)) << "another player's session stays";
    Disk nextDisk;
    EXPECT_EQ(
        SocialNetwork(nextDisk, tempDir(), accounts).answer("requests", Value::map({{"token", mine}}), NOW),
        unknown)
        << "nor does it come back with a restart";
}

// The change is granted while it cannot be written, and is held until `writeHeld` writes it. That
// has to come after `full` is gone and before the next network reads the folder.
TEST_F(SocialNetworkTest, WhatChangesWhileThePlayersDiskIsFullIsKeptOnceThereIsRoom) {
    const std::string mine = open(first);
    open(second);
    {
        const FullDisk full;
        EXPECT_EQ(ask("handle", mine, Value::map({{"handle", "Wren of the Hill"}}))["status"], Value(0));
    }
    EXPECT_TRUE(disk.writeHeld());

    // The network as the next start finds it.
    Disk nextDisk;
    // `nextDisk` is not the disk that held the change, so the new handle can only come from the
    // files.
    SocialNetwork next(nextDisk, tempDir(), accounts);
    const Value opened = next.answer(
        "session", Value::map({{"network", 8}, {"gameAccountID", second.userId}, {"authKey", second.authKey}}), NOW);
    const Value neighbours =
        next.answer("friends", Value::map({{"network", 8}, {"token", opened["token"]}}), NOW);
    EXPECT_THAT(handles(neighbours["users"]), testing::Contains("Wren of the Hill"));
}

TEST_F(SocialNetworkTest, EveryoneHasAPortrait) {
    open(first);
    for (const char* person : {"r1", "r12", "p1"}) {
        const auto png = network.photo(person);
        ASSERT_TRUE(png) << person;
        const auto decoded = platform::decodeImage(*png);
        ASSERT_TRUE(decoded) << person;
        EXPECT_EQ(decoded->width, SocialNetwork::PORTRAIT_SIZE);
        // A point well inside the picture has to differ from one by its corner; a single colour
        // all over would fail.
        EXPECT_NE(decoded->at(64, 64), decoded->at(2, 2)) << person << ": a face, not a blank";
    }
    // A person that the network does not know has no picture at all, rather than a plain one.
    EXPECT_FALSE(network.photo("nobody"));
}

} // namespace
} // namespace mirel::standin
