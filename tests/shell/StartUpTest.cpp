#include "core/localserver/persistence/Sqlite.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "drive/Script.h"
#include "engine/loading/ExternalLoadingScreenMovie.h"
#include "foundation/Log.h"
#include "loading/CMS.h"
#include "model/Model.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "services/BITrack.h"
#include "shell/AuthenticationManager.h"
#include "shell/Mirel_Mobile.h"
#include "shell/ServerSyncModule.h"
#include "support/FileModes.h"
#include "support/FullDisk.h"
#include "support/GameTest.h"
#include "support/KillAtChange.h"

#include <fmt/format.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <iostream>
#include <unistd.h>

namespace mirel::shell {
namespace {

using drive::Milestone;
using standin::Fault;
using namespace testing;

class StartUpTest : public GameTest {
protected:
    // The manager is one for the process, so it answers for whichever session runs, a test's own
    // second session included.
    static AuthenticationManager& login() { return AuthenticationManager::instance(); }

    /// Plays once, and answers the user's id.
    std::string playAndQuit() {
        game.start(Milestone::PLAYER);
        const std::string id = login().userId();
        game.quit();
        // Emptied so that the requests a test takes next are those of its next start alone.
        game.standIn().takeRequests();
        return id;
    }

    // The bytes of the main file only. What still lies in the journal beside it is not seen, so
    // tests compare saves after a quit. The file has to exist, as the result is dereferenced
    // unasked.
    std::string save() { return *platform::readFile(game.options().dataDir + "/mirel.db"); }

    std::string storedLoginFile() {
        for (const std::string& file : platform::listFiles(game.options().dataDir)) {
            // The stored login is known by the key within its file's name. The list gives bare
            // names, so the folder is put in front again.
            if (contains(file, AuthenticationManager::STORAGE_KEY))
                return game.options().dataDir + "/" + file;
        }
        throw std::runtime_error("no login is stored");
    }

    // Every call makes a new script on the same session. Several tests call it first of all or
    // right after a quit, so its waiting lines also bring the game up.
    void play(std::string_view lines) { drive::Script(game, std::cout).runAll(lines); }

    // A quit ends the run but not the session: its options, faults and data folder stay for the
    // next start.
    drive::Session game;
};

TEST_F(StartUpTest, TheSecondStartIsTheSameUserAndFetchesNoContentAgain) {
    game.start(Milestone::PLAYER);
    const std::string id = login().userId();
    EXPECT_TRUE(login().newUser());
    EXPECT_TRUE(loading::CMS::isReady());
    EXPECT_TRUE(model::Model::instance().playerScalarCodec().contains("GOLD"));
    EXPECT_THAT(services::BITrack::instance().headerNVC(), HasSubstr("user_id=" + id + "&network=www"));
    // Other requests may be among them; these four kinds have to be.
    EXPECT_THAT(game.standIn().takeRequests(),
                IsSupersetOf({HasSubstr("generateUser"), HasSubstr("/manifest/"), HasSubstr("/content/"),
                              HasSubstr("/flash_log?")}));
    game.runFor(5s);
    game.quit();
    // Without this the second start would be blamed for the first one's generateUser and content
    // requests.
    game.standIn().takeRequests();

    game.start(Milestone::PLAYER);
    EXPECT_EQ(login().userId(), id);
    EXPECT_FALSE(login().newUser());
    const auto requests = game.standIn().takeRequests();
    // This would also hold for no requests at all; the batch looked for below shows that there
    // were some.
    EXPECT_THAT(requests, Each(Not(AnyOf(HasSubstr("generateUser"), HasSubstr("/content/")))));
    // One round trip, not three.
    EXPECT_THAT(join(requests, " "),
                HasSubstr("batch/json player.login player.manifestVersion player.abtest"));
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, ABadServerShowsTheConnectionPopupAndLeavesTheSaveAlone) {
    const std::string id = playAndQuit();
    const std::string before = save();

    // One round for a server that fails in some way: the login has to fail, the popup has to show,
    // and the user and the save have to be as they were. It ends with the game quit and the faults
    // lifted, ready for the next round.
    const auto expectNoLogin = [&](const char* reason) {
        SCOPED_TRACE(reason);
        // The limit has to cover the late answer too, where the failure comes only once the game
        // has waited. Taking the error also removes it from the record, so the next round waits
        // for one of its own.
        ASSERT_TRUE(game.runUntil([&] { return game.takeErrors("Login failed"); }, 20s));
        play("expect window ConnectionLostNoticePopup");
        EXPECT_FALSE(login().userLoggedIn());
        EXPECT_FALSE(game.isDesynced());
        EXPECT_EQ(login().userId(), id);
        game.quit();
        game.clearFaults();
        // Compared after the quit, so that a write made while leaving would show as well.
        EXPECT_EQ(save(), before);
    };

    // Only the first pair names its type; the list takes its element type from that one, and the
    // others are built to match.
    for (const auto& [fault, reason] : {std::pair{Fault::LATE, "slow"},
                                        {Fault::CUT_OFF, "cut off"},
                                        {Fault::MALFORMED, "rubbish"},
                                        {Fault::EMPTY, "empty"},
                                        {Fault::REFUSED, "refused"}}) {
        // A fault is matched by a part of the request's name, so this one strikes the login's
        // calls whatever follows the dot.
        game.addFault("auth.", fault);
        expectNoLogin(reason);
    }
    // Here nothing answers at all, rather than answering badly. It comes last because it is a
    // setting, which lifting the faults does not undo.
    game.options().config.set("serverUrl", "http://127.0.0.1:1");
    expectNoLogin("down");
}

TEST_F(StartUpTest, TheNoticeOfAFailedLoginClosedOnceALaterOneWentThroughLogsInNoMore) {
    // The count of 1 spends the fault on the first login, so the one tried after the resume goes
    // through.
    game.addFault("auth.getAuthToken", Fault::REFUSED, 1);
    // Coming back to the game tries the login again, and it goes through under the notice of the first.
    play("expect error Login failed at auth.getAuthToken \n suspend \n resume \n start player \n"
         "expect window ConnectionLostNoticePopup");
    ASSERT_TRUE(login().userLoggedIn());
    // Drops the two logins made so far, so that a request for a token found below can only come
    // from closing the notice.
    game.standIn().takeRequests();

    // Another login would sign the game's calls with its request until it is answered.
    game.addFault("auth.getAuthToken", Fault::LATE);
    // The notice belongs to the login that failed, while the later one has already succeeded. The
    // wait gives a needless third login the time to show itself.
    play("tap ok_btn \n wait 20000");
    EXPECT_THAT(game.standIn().takeRequests(), Each(Not(HasSubstr("auth.getAuthToken"))));
    EXPECT_THAT(game.errors(), IsEmpty());
    EXPECT_FALSE(game.isDesynced());
}

TEST_F(StartUpTest, AReturningPlayerGetsPastAContentServerThatNeverAnswers) {
    // The first play leaves the content on the device, which is what lets the next start do
    // without the answer held back below.
    playAndQuit();
    game.addFault("player.manifestVersion", Fault::LATE);
    game.start(Milestone::PLAYER);
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, ALostLoginStopsTheStartAndDeletesNothing) {
    playAndQuit();
    const std::string before = save();
    // Looked up while the file is still there, since the search throws once it is gone.
    const std::string file = storedLoginFile();
    const auto expectRefusal = [&](const char* word) {
        // The launch itself has to throw, before any frame is run, with a message that names what
        // is wrong and the way out.
        EXPECT_THAT([&] { game.launch(); },
                    ThrowsMessage<std::runtime_error>(AllOf(HasSubstr(word), HasSubstr("begin a new game"))));
        EXPECT_EQ(save(), before);
    };

    // The first is cut off and does not parse. The second parses but holds an id and nothing else,
    // so being readable is not enough for a login to be taken.
    for (const char* damage : {"{\"id\": ", "{\"id\": \"7\"}"}) {
        ASSERT_TRUE(platform::writeFile(file, damage));
        expectRefusal("damaged");
    }
    ASSERT_TRUE(platform::removePath(file));
    expectRefusal("missing");
}

TEST_F(StartUpTest, NoSecretReachesTheLogOrAnAddress) {
    game.options().config.set("logLevel", "CUSTOM");
    game.start(Milestone::PLAYER);
    // The three places where a secret could come out: the log, the network parameters' debug text
    // and the requests as the server saw them.
    const std::string seen =
        Log::getLogAsString() + NetParameter::debug() + join(game.standIn().takeRequests(), "\n");
    // Shows that the text gathered really covers the login; without it the two checks below would
    // pass on a text that says nothing.
    EXPECT_THAT(seen, HasSubstr(login().userId()));
    EXPECT_THAT(seen, Not(HasSubstr(login().secret())));
    EXPECT_THAT(seen, Not(HasSubstr(vexlin::VexlinContext::AUTHKEY().stringValue())));
}

TEST_F(StartUpTest, TheLoginPageKeepsOrReplacesTheUser) {
    // The setting stays for the whole test, so every start below stops at the login page until a
    // button is tapped.
    game.options().config.set("enableLoginPage", true);
    play("tap login_btn \n wait 1000");
    EXPECT_FALSE(login().userLoggedIn()) << "there is no name to log in with";
    play("tap newUser_btn");
    const std::string first = playAndQuit();

    // The page offers the last user's name by itself, and logging in with it has to give the same
    // user.
    play("expect text loginPage.name_txt " + first + "\n tap login_btn");
    EXPECT_EQ(playAndQuit(), first);

    // Refused once only: the new user fails now, and the try that the resume makes below gets one.
    game.addFault("generateUser", Fault::REFUSED, 1);
    play("tap newUser_btn \n expect error Login failed");
    EXPECT_EQ(login().userId(), first) << "the old user stays until there is a new one";
    play("suspend \n resume");
    EXPECT_NE(playAndQuit(), first);
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, ANewPlayersUserIsAskedForWhileTheShellSettlesAndKeptOnlyByTheLogin) {
    game.launch();
    // Well within the settling time, so what has been asked by now was asked before the login
    // began.
    game.runFor(250ms);
    // Without HasSubstr this compares the whole request, so only a call with exactly this name
    // counts.
    EXPECT_THAT(game.standIn().takeRequests(), Contains("auth.preauth.generateUser"));
    EXPECT_EQ(login().userId(), "") << "the answer waits for the login";
    game.start(Milestone::PLAYER);
    EXPECT_TRUE(login().newUser());
    EXPECT_NE(login().userId(), "");
    // The login uses the answer that was waiting. Asking again here would make a second user on
    // the server.
    EXPECT_THAT(game.standIn().takeRequests(), Not(Contains("auth.preauth.generateUser")));
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, TheShellSettlesForAFixedTimeOfTheGameAndThenTheInterfaceStarts) {
    game.launch();
    // The end of the settling is closed in from both sides: 50 ms before it the shell still
    // settles, and the 100 ms run next end 50 ms after it.
    game.runFor(Mirel_Mobile::SETTLING_TIME - 50ms);
    EXPECT_TRUE(Mirel_Mobile::settling());
    EXPECT_FALSE(login().userLoggedIn());
    game.runFor(100ms);
    // A main loop that hurries through the settling would otherwise never wait for a frame again.
    EXPECT_FALSE(Mirel_Mobile::settling());
    game.start(Milestone::PLAYER);
    EXPECT_FALSE(Mirel_Mobile::settling());
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, TheFirstLoadingScreenPlaysOutOnceThePlaceIsInAndNoLongerOncePlayBegins) {
    // A main loop hurries through it, and would run play at the speed of its frames.
    using engine::ExternalLoadingScreenMovie;
    game.launch();
    game.start(Milestone::PLAYER);
    EXPECT_FALSE(ExternalLoadingScreenMovie::playsOut());
    // Reaching the player is not yet the end of the loading screen, so the frames run on until it
    // starts to play out.
    ASSERT_TRUE(game.runUntil([] { return ExternalLoadingScreenMovie::playsOut(); }));
    // With no milestone named, the start goes on until play begins, which has to end the playing
    // out.
    game.start();
    EXPECT_FALSE(ExternalLoadingScreenMovie::playsOut());
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, TheSessionIsAskedForAndTheSaveCheckedWhileTheShellSettles) {
    playAndQuit();
    game.launch();
    const std::string copy = localserver::Sqlite::copyPath();
    // The first play may have left a copy. With it gone, a copy found after 250 ms can only come
    // from this launch's check.
    ASSERT_TRUE(platform::removePath(copy));
    game.runFor(250ms);
    EXPECT_FALSE(login().userLoggedIn());
    EXPECT_TRUE(platform::fileExists(copy)) << "the check makes the last good copy";
    EXPECT_THAT(game.standIn().takeRequests(), Contains("auth.getAuthToken"));
    game.start(Milestone::PLAYER);
    // Asked for once in all: a second request here would mean that the answer fetched during the
    // settling was thrown away.
    EXPECT_THAT(game.standIn().takeRequests(), Not(Contains("auth.getAuthToken")))
        << "the login takes that answer";
    EXPECT_THAT(game.errors(), IsEmpty());
}

/// A journal that is there and that the system keeps from the game is a matter of permissions: it is named, the
/// only way is out, and once it may be read everything in it plays on.
TEST_F(StartUpTest, AJournalThatMayNotBeReadIsNamedAndPlaysOnOnceItMay) {
    const WithoutFileModeOverride asAPlayer;
    playAndQuit();
    game.start(Milestone::PLAYER);
    game.call("player.client.store.string", json(R"({"contentKey": "FAVOURITE", "value": "plums"})"));
    // Killed rather than quit, since a quit would bring the journal into the save and leave
    // nothing to forbid.
    game.kill();
    const std::string journal = game.options().dataDir + "/mirel.db-wal";
    ASSERT_TRUE(platform::fileExists(journal)) << "the answered command is in the journal only";
    ASSERT_EQ(chmod(journal.c_str(), 0), 0);
    // A process with root's rights reads the file even at mode 0, and then the case cannot be set
    // up. The mode is given back before the test is skipped.
    if (platform::accessTo(journal) != platform::Access::FORBIDDEN) {
        ASSERT_EQ(chmod(journal.c_str(), 0600), 0);
        GTEST_SKIP() << "this process reads files whatever their modes, and cannot be kept from it";
    }

    play("expect window ForbiddenSavePopup \n expect text ok_btn.STRING_btn_okay Quit");
    EXPECT_THAT(game.takeErrors(""), IsFalse());
    EXPECT_FALSE(login().userLoggedIn()) << "nothing opens the save";
    game.quit();
    ASSERT_EQ(chmod(journal.c_str(), 0600), 0);
    game.start(Milestone::PLAYER);
    // The value was in the journal alone, so finding it shows that the journal was played on and
    // not dropped.
    EXPECT_EQ(game.call("player.client.get.string", json(R"({"contentKey": "FAVOURITE"})")).result,
              Value("plums"));
    // A journal set aside as damaged would have this name; one that is merely forbidden must not
    // be treated so.
    EXPECT_FALSE(platform::fileExists(game.options().dataDir + "/mirel.db.damaged-wal"));
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, ADamagedSaveIsToldAndTheLastGoodCopyPlaysOn) {
    playAndQuit();
    const auto favourite = [&](const char* value) {
        game.call("player.client.store.string", Value::map({{"contentKey", "FAVOURITE"}, {"value", value}}));
    };
    // Two plays store two values, so that the copy restored below can be told apart: "pears" is
    // the last play's, "plums" would be an older one's.
    game.start(Milestone::PLAYER);
    favourite("plums");
    game.quit();
    game.start(Milestone::PLAYER);
    favourite("pears");
    game.quit();

    const std::string path = game.options().dataDir + "/mirel.db";
    // As long as the real save but no database, so the damage shows in the contents and not in the
    // size.
    ASSERT_TRUE(platform::writeFile(path, std::string(save().size(), 'x')));
    play("expect window DamagedSavePopup \n expect text ok_btn.STRING_btn_okay Restore");
    EXPECT_THAT(game.takeErrors(""), IsFalse()) << "a damaged save is told, not logged as a fault";
    EXPECT_FALSE(login().userLoggedIn()) << "nothing opens the save before the player chooses";
    play("tap ok_btn");
    game.start(Milestone::PLAYER);
    // The quit that ended the last play kept the copy fresh.
    EXPECT_EQ(game.call("player.client.get.string", json(R"({"contentKey": "FAVOURITE"})")).result,
              Value("pears"));
    EXPECT_TRUE(platform::fileExists(path + ".damaged"));
    game.quit();

    // Without a copy, an emptied save offers only a new village, and a damaged one only the way out.
    ASSERT_TRUE(platform::removePath(game.options().dataDir + "/mirel-last-good.db"));
    ASSERT_TRUE(platform::writeFile(path, ""));
    play("expect text ok_btn.STRING_btn_okay Begin anew \n tap ok_btn");
    game.start(Milestone::PLAYER);
    game.quit();
    // The new village's play leaves a copy of its own, with which the popup would offer to restore
    // again.
    ASSERT_TRUE(platform::removePath(game.options().dataDir + "/mirel-last-good.db"));
    ASSERT_TRUE(platform::writeFile(path, std::string(save().size(), 'x')));
    play("expect text ok_btn.STRING_btn_okay Quit \n tap ok_btn");
    EXPECT_TRUE(platform::Application::instance().exitRequested());
    // Leaving must not touch the damaged file: whatever its length, it still has to be x
    // throughout.
    EXPECT_EQ(save(), std::string(save().size(), 'x'));
}

/// Longer than a first start takes, from the launch to its last file.
constexpr int FIRST_START_FRAMES = 60 * platform::FrameLoop::FRAME_RATE;

/// A new game killed as the disk takes each change of its first start in turn (none, the first, the
/// second...), as the game and the stand-in that it runs are killed together, starts again as a game that
/// plays.
TEST_F(StartUpTest, AFirstStartKilledAtEachChangeOfTheDiskIsFollowedByAGame) {
    // The last round whose kill struck and whose game then played.
    int steps = 0;
    // Has no end of its own. It stops when a start is over before the kill could strike, or at the
    // first failure. If the kill strikes in rounds 0 to 3 and not in round 4, steps ends at 3.
    for (int killedAfter = 0;; ++killedAfter) {
        SCOPED_TRACE(fmt::format("killed after {} changes", killedAfter));
        // A folder for each round, so that each one is a first start and not the return of the
        // round before.
        const std::string folder = tempDir() + fmt::format("/killed-{}", killedAfter);
        drive::Session doomed(drive::Options{.dataDir = folder});
        // Each command that answers says so, which the kill looks for.
        doomed.options().config.set("logLevel", "INFO");
        // The folder's names and bytes in one string, so that a new file, a removed one or a
        // changed byte all make it differ.
        const auto onDisk = [&] {
            std::string state;
            for (const auto& [name, bytes] : doomed.diskImage())
                state += name + '\n' + bytes + '\n';
            return state;
        };
        // The launch clears what listens to the log; it writes nothing yet.
        doomed.launch();
        const bool struck = killAtChange(doomed, killedAfter, onDisk, {}, FIRST_START_FRAMES);

        // A start that throws is noted as a failure, which ends the loop below with the number of
        // changes in the trace.
        EXPECT_NO_THROW(doomed.start(Milestone::PLAYER));
        EXPECT_TRUE(login().userLoggedIn());
        EXPECT_FALSE(platform::fileExists(doomed.playerFolder() + "/mirel.db.damaged"));
        EXPECT_THAT(doomed.errors(), IsEmpty());
        doomed.quit();
        if (HasFailure() || !struck)
            break;
        steps = killedAfter;
    }
    // The login kept with its mark of a save, the save's first commit, and what play writes after.
    EXPECT_GE(steps, 3);
}

TEST_F(StartUpTest, AnAccountThatTheServerLostIsToldAndRegisteredAgainWithTheVillage) {
    // The device gives its secret back to the server that made it, and to nothing else.
    game.options().config.set("logLevel", "CUSTOM");
    game.start(Milestone::PLAYER);
    const std::string id = login().userId();
    game.call("player.client.store.string", json(R"({"contentKey": "FAVOURITE", "value": "plums"})"));
    game.quit();

    const std::string record = game.options().dataDir + "/standin/" + id + ".json";
    // Every round needs the record whole again, which registering in the round before has seen to.
    // The last word is no contents but a mark to remove the file.
    for (const char* damage : {"{\"secret\": ", "", "gone"}) {
        SCOPED_TRACE(damage);
        if (std::string_view(damage) == "gone") {
            ASSERT_TRUE(platform::removePath(record));
        } else {
            ASSERT_TRUE(platform::writeFile(record, damage));
        }
        play("expect window LostAccountPopup \n expect text ok_btn.STRING_btn_okay Register again");
        EXPECT_THAT(Log::getLogAsString(), HasSubstr("The server has lost the player's account: " + record));
        EXPECT_FALSE(login().userLoggedIn());
        EXPECT_FALSE(game.takeErrors("")) << "a lost account is told, not logged as a fault";
        play("tap ok_btn");
        game.start(Milestone::PLAYER);
        EXPECT_EQ(login().userId(), id);
        // The account is made anew on the server only; the village comes from the save on the
        // device.
        EXPECT_EQ(game.call("player.client.get.string", json(R"({"contentKey": "FAVOURITE"})")).result,
                  Value("plums"));
        EXPECT_THAT(game.errors(), IsEmpty());
        EXPECT_THAT(Log::getLogAsString() + NetParameter::debug(), Not(HasSubstr(login().secret())));
        game.quit();
    }
}

TEST_F(StartUpTest, ASaveThatCannotBeWrittenIsToldOnceInPlayAndAtTheStart) {
    playAndQuit();
    const auto favourite = [&](const char* value) {
        return game.call("player.client.store.string",
                         Value::map({{"contentKey", "FAVOURITE"}, {"value", value}}));
    };
    game.start();
    localserver::Sqlite::instance().close();
    {
        // The disk is full for as long as this lives, so the closing brace is what gives the room
        // back.
        const FullDisk full;
        // The command is answered as done although it could not be written: play goes on in
        // memory.
        EXPECT_EQ(favourite("plums").status, 0);
        EXPECT_EQ(favourite("pears").status, 0);
        EXPECT_TRUE(game.takeErrors("An error occured running SQL statement"));
        play("expect window UnsavedProgressPopup \n tap ok_btn \n expect window none");
        EXPECT_EQ(favourite("figs").status, 0);
        // Takes the error off the record without asking whether there was one; what counts is that
        // no second popup comes.
        game.takeErrors("An error occured running SQL statement");
        play("expect window none");
    }
    game.quit();
    game.start(Milestone::PLAYER);
    // All three values were stored while the disk was full. The last one is found because there
    // was room again before the quit.
    EXPECT_EQ(game.call("player.client.get.string", json(R"({"contentKey": "FAVOURITE"})")).result,
              Value("figs"));
    game.quit();

    // At the start the save cannot even be checked: the player is told so, and the game ends, leaving it as
    // it was.
    const std::string before = save();
    {
        const FullDisk full;
        play("expect window UnsavedProgressPopup \n expect text ok_btn.STRING_btn_okay Quit \n tap ok_btn");
    }
    EXPECT_TRUE(platform::Application::instance().exitRequested());
    EXPECT_FALSE(login().userLoggedIn());
    EXPECT_EQ(save(), before);
}

TEST_F(StartUpTest, ADiskThatFillsBeforeThePlayerIsLoadedKeepsTheStartsChangesUntilThereIsRoom) {
    const auto favourite = [&] {
        return game.call("player.client.get.string", json(R"({"contentKey": "FAVOURITE"})")).result;
    };
    // A new village, whose disk fills once the save has its tables, and then a returning one, whose disk
    // fills at the login.
    std::string id;
    // The first round meets a new village and the second the same one returning, stopped at
    // different milestones before the disk fills.
    for (const auto& [value, milestone] :
         {std::pair{"plums", Milestone::CONTENT}, {"pears", Milestone::LOGIN}}) {
        SCOPED_TRACE(value);
        game.start(milestone);
        {
            const FullDisk full;
            game.start();
            const auto stored = game.call("player.client.store.string",
                                          Value::map({{"contentKey", "FAVOURITE"}, {"value", value}}));
            EXPECT_EQ(stored.status, 0);
            EXPECT_TRUE(game.takeErrors("An error occured running SQL statement"));
            play("expect window UnsavedProgressPopup \n tap ok_btn \n expect window none");
            // Told once: the tries every ten seconds fail in silence.
            game.runFor(11s);
            // Eleven seconds go past one try of every ten, so a new error is logged, yet no window
            // may follow it.
            EXPECT_TRUE(game.takeErrors("An error occured running SQL statement"));
            play("expect window none");
        }
        game.quit();
        game.start(Milestone::PLAYER);
        EXPECT_EQ(favourite(), Value(value));
        // The first round finds no id yet, keeps the one it gets and compares it with itself. The
        // second has to find that same user.
        EXPECT_EQ(login().userId(), id.empty() ? id = login().userId() : id);
        game.quit();
    }
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, AQuitOnAFullDiskGivesUpTheCachesForTheSaveAndDamagesNothingSaved) {
    const auto favourite = [&](const char* value) {
        return game.call("player.client.store.string",
                         Value::map({{"contentKey", "FAVOURITE"}, {"value", value}}));
    };
    game.start();
    favourite("plums");
    const std::string cache = game.options().dataDir + "/cache";
    // The cache has to be there now, or its absence after the quit would show nothing.
    ASSERT_TRUE(platform::folderExists(cache + "/assets"));
    {
        const FullDisk full;
        EXPECT_EQ(favourite("pears").status, 0);
        EXPECT_TRUE(game.takeErrors("An error occured running SQL statement"));
        play("expect window UnsavedProgressPopup \n tap ok_btn");
        // Unlike a quit with room regained, this one happens while the disk is full, so its last
        // write fails too.
        game.quit();
        EXPECT_TRUE(game.takeErrors("An error occured running SQL statement"));
    }
    EXPECT_FALSE(platform::folderExists(cache));
    game.start(Milestone::PLAYER);
    // "pears" was answered but never reached the disk. The value saved before it is the one that
    // has to survive.
    EXPECT_EQ(game.call("player.client.get.string", json(R"({"contentKey": "FAVOURITE"})")).result,
              Value("plums"));
    game.quit();
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, ASaveThatCannotTakeItsTablesIsToldAsAFolderThatCannotBeWritten) {
    // The disk fills once the login is kept, before the frame's end makes the tables.
    std::optional<FullDisk> full;
    game.launch();
    // Fills the disk from within the start, at the moment the token has arrived, which no line
    // between two calls could hit.
    login().addGetAuthTokenFinishCallback({this, [&] { full.emplace(); }});
    game.start(Milestone::LOGIN);
    {
        // Shows that the callback ran; otherwise the rest would be tried on a disk with room.
        ASSERT_TRUE(full);
        game.runFor(1s);
        EXPECT_TRUE(game.takeErrors("An error occured running SQL statement"));
        EXPECT_TRUE(game.takeErrors("Error occured running command sql.createSchema"));
        // No command after it runs into the missing tables.
        play("expect window UnsavedProgressPopup \n expect text ok_btn.STRING_btn_okay Quit \n tap ok_btn");
        full.reset();
    }
    EXPECT_TRUE(platform::Application::instance().exitRequested());
    EXPECT_FALSE(game.isDesynced());
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, ALoginThatCannotBeKeptIsToldAsAFolderThatCannotBeWritten) {
    // The server's answer is held back while the disk fills.
    game.addFault("auth.getAuthToken", Fault::LATE);
    const auto asked = [](const std::string& request) { return contains(request, "auth.getAuthToken"); };
    // Each try empties the record as it looks, so the request is seen once. From then on the
    // answer is under way and held back.
    ASSERT_TRUE(game.runUntil([&] { return std::ranges::any_of(game.standIn().takeRequests(), asked); }));
    {
        const FullDisk full;
        // The order matters: the disk is full first and the answer let go after, or the login
        // could be kept before the room is gone.
        game.clearFaults();
        play("expect window UnsavedProgressPopup \n expect text ok_btn.STRING_btn_okay Quit \n tap ok_btn");
    }
    EXPECT_TRUE(platform::Application::instance().exitRequested());
    EXPECT_FALSE(login().userLoggedIn());
    EXPECT_FALSE(game.isDesynced());
    EXPECT_THAT(game.errors(), IsEmpty());
}

TEST_F(StartUpTest, AnUncaughtErrorDesyncsAndTheNextSuspendExits) {
    game.start(Milestone::PLAYER);
    // The same suspend without an error before it must not end the game, so the exit below is due
    // to the desync.
    play("suspend \n resume");
    EXPECT_FALSE(platform::Application::instance().exitRequested());

    // Thrown from a frame's callback, where no caller of the game's is there to catch it; the
    // single step below runs it.
    platform::FrameLoop::instance().nextFrame({this, [] { throw std::runtime_error("boom"); }});
    game.step();
    EXPECT_TRUE(game.takeErrors("Desync because of uncaught error event (boom)."));
    platform::Application::instance().setActive(false);
    EXPECT_TRUE(platform::Application::instance().exitRequested());
}

TEST_F(StartUpTest, SnapshotsLeaveAtTheSyncInterval) {
    game.start(Milestone::PLAYER);
    game.call("player.place.get", json(R"({"placeId": "place1"})"));
    model::Model::instance().constantCodec().getConstant("SYNC_INTERVAL").string = "600";
    // Run again so that the module takes up the interval just changed.
    ServerSyncModule::instance().setup();

    for (int round = 0; round < 2; ++round) {
        game.standIn().takeRequests();
        // 900 s go past an interval of 600 in each round. The second round shows that snapshots go
        // on after the first, as the requests are emptied in between.
        game.skip(900s);
        game.runFor(1s);
        EXPECT_THAT(game.standIn().takeRequests(), Contains(HasSubstr("sync.player")));
    }
    EXPECT_THAT(game.errors(), IsEmpty());
}

// The game server has a disk of its own, which the player's filling up does not touch.
TEST_F(StartUpTest, TheServerKeepsASnapshotThatReachesItWhileThePlayersDiskIsFull) {
    game.start(Milestone::PLAYER);
    const std::string snapshot = game.options().dataDir + "/standin/snapshots/" + login().userId() + ".json";
    game.call("player.place.get", json(R"({"placeId": "place1"})"));
    game.standIn().takeRequests();
    {
        const FullDisk full;
        EXPECT_EQ(game.call("sync.userdata").status, 0);
        game.runFor(6s);
        EXPECT_THAT(game.standIn().takeRequests(), Contains(HasSubstr("sync.player")));
        // The error is taken off if there is one, as the last check wants a clean record.
        game.takeErrors("An error occured running");
        EXPECT_FALSE(game.isDesynced());
        EXPECT_FALSE(platform::fileExists(snapshot));
    }
    game.quit();
    EXPECT_THAT(game.errors(), IsEmpty());
}

} // namespace
} // namespace mirel::shell
