#pragma once

#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/PlayerService.h"
#include "foundation/ICommandCall.h"
#include "support/GameTest.h"
#include "support/TestContent.h"

namespace mirel::localserver {

using shell::Reply;

/// The local server on a real encrypted save, with no world, interface or remote server.
///
///     content = R"({"Consumable": [{"uid": "APPLE", "[cost]": "2*GOLD"}]})";
///     play();
///     give("GOLD", 5);
///     EXPECT_EQ(delta(succeed("player.purchase", R"({"scalar": "APPLE"})")), json(R"({"GOLD": -2, "APPLE":
///     1})"));
///
/// After every command it fails the test unless the models in memory equal those in the file.
class LocalServerTest : public GameTest {
protected:
    LocalServerTest();
    ~LocalServerTest() override;

    /// Starts as the game does, up to the loaded content, and leaves the save unopened.
    void launch();

    /// Launches, and creates the schema.
    void boot();

    /// Boots, loads the player and enters the player's place, which at first is "place1".
    void play();
    /// The part of `play` that follows `boot`.
    void enter();

    /// Forgets all that is in memory, and plays on from the file. The clock keeps its time.
    void restart();
    void shutDown();

    /// Sends a command, claims a failure, and runs frames until the reply is there.
    Reply send(const std::string& action, const Value& args);
    Reply send(const std::string& action, const char* argsJson = "{}") {
        return send(action, json(argsJson));
    }

    /// The same, and the test fails unless the command succeeds.
    Reply succeed(const std::string& action, const Value& args);
    Reply succeed(const std::string& action, const char* argsJson = "{}") {
        return succeed(action, json(argsJson));
    }

    /// Runs code in place of a command's rule, then commits or takes back what it did.
    ServiceResult transact(const std::function<void()>& rule);

    /// Sets and stores a scalar.
    void give(const std::string& uid, double amount);

    static double scalar(std::string_view uid) { return AbstractService::scalars().getScalar(uid); }
    static PlayerModel& player() { return AbstractService::player(); }
    static PlaceModel& place() { return AbstractService::place(); }

    /// A reply's delta, with numbers for values and without "scalars." before its keys.
    static Value delta(const Reply& reply);

    /// The player and the current place as memory holds them, and as the file does.
    static Value stateInMemory();
    static Value stateInFile();

    /// These take effect at the next start. `content` is in the form of `loadContent`; the rule
    /// "player_places" is made from `layouts`, a map from place id to layout.
    std::string content = "{}";
    Value layouts;
    Value config;
    std::string playerId = "player-1";
    std::string secret = "the player's secret";

    /// Whether deltas are applied to the client's copy of the player.
    bool handleRewards = false;

    /// Off for tests that break the file on purpose.
    bool comparesWithFile = true;

private:
    struct ModuleTables;

    void setUpModules();
    void serveLayouts();
    void expectSaved(const std::string& after);

    std::unique_ptr<ModuleTables> _tables;
};

/// `EXPECT_THAT(send(...), FailsWith(GameStatus::BAD_INPUT))`
MATCHER_P(FailsWith, status, "fails with " + std::string(status.getName())) {
    return arg.status == status.getCode();
}

} // namespace mirel::localserver

namespace mirel::shell {

inline void PrintTo(const Reply& reply, std::ostream* stream) {
    *stream << reply.toValue();
}

} // namespace mirel::shell
