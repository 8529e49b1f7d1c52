/*
 * Gives the tests of this directory a running game with a village, and short ways to buy, find,
 * pay and travel in it. A test calls start() first, which lays its own rows over the sample data;
 * the other helpers need the game it started. Requests go to the game's services, and a helper
 * that depends on the outcome runs the game until it shows.
 */
#pragma once

#include "core/vexlin/ServerCommunicationManager.h"
#include "drive/Session.h"
#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "foundation/ICommandCall.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/BuildableService.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "platform/Files.h"
#include "support/GameTest.h"

namespace mirel::iso {

/// The whole game, in the sample village, with some rows of the test's own. A test fails when the game has
/// logged an error or desynced.
class VillageTest : public GameTest {
protected:
    // Checks the game before the base class cleans up, so a test that logs an error fails even
    // when its own expectations hold.
    void TearDown() override {
        EXPECT_EQ(game.errors(), Strings());
        EXPECT_FALSE(game.isDesynced());
        GameTest::TearDown();
    }

    void start(std::string_view patch = "{}") {
        const auto path = tempDir() + "/patch.json";
        ASSERT_TRUE(platform::writeFile(path, patch));
        // The patch has to be in place before the game starts and loads its data.
        ASSERT_TRUE(game.standIn().addPatch(path));
        game.start();
    }

    // Moves the clock on between quitting and starting, so the time counts as spent away. Look
    // buildings up again afterwards, since earlier pointers belong to the game that was quit.
    void restart(Millis away = 0ms) {
        game.quit();
        game.options().epoch += away.count();
        game.start();
        game.runFor(100ms);
    }

    void give(const std::string& reward) {
        ASSERT_EQ(game.call("cheat.player.reward", Value::map({{"value", reward}})).status, 0);
    }

    void visit(const std::string& placeId) {
        server().worldLoader().visitPlace(placeId);
        ASSERT_TRUE(game.runUntil([] { return !engine::Command::instance().worldLoadingModel(); }, 30s));
        ASSERT_EQ(engine::Command::instance().placeId(), placeId);
    }

    /// Buys one and sets it down on free ground.
    BuildableObject& build(const std::string& uid) {
        server().buildableService().placeNewBuildableFromMarket("place1", uid, _nextColumn++, 63);
        // Throws because a gtest ASSERT works only in functions that return void.
        if (!game.runUntil([&] { return find(uid); }))
            throw std::runtime_error(uid + " did not appear");
        return *find(uid);
    }

    // Returns the first match in the current place, or null. Tests that need two buildings use two
    // uids, as a second one of the same uid would stay hidden behind the first.
    static BuildableObject* find(const std::string& uid) {
        for (const auto& buildable : engine::Command::instance().sPlace().objectsOf<BuildableObject>())
            if (buildable->buildableUID() == uid)
                return buildable.get();
        return nullptr;
    }

    static double amountOf(const std::string& uid) { return model::player().getScalar(uid); }
    static vexlin::ServerCommunicationManager& server() {
        return vexlin::ServerCommunicationManager::instance();
    }

    drive::Session game;

private:
    // Grows with each build(), so that small buildings stand side by side in row 63: 68, then 69.
    int _nextColumn = 68;
};

} // namespace mirel::iso
