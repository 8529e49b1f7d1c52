#include "drive/Script.h"
#include "drive/Session.h"
#include "game/module/social/KPLXManager.h"
#include "model/Model.h"
#include "platform/Files.h"
#include "support/GameTest.h"
#include "support/KillAtChange.h"
#include "system/nativebridge/NativeBridge.h"

#include <sstream>

namespace mirel::game {
namespace {

using platform::DeviceKind;

constexpr double GIFT_GOLD = 25;
/// Longer than an accept takes from the tap to its claim's last file.
constexpr int ACCEPT_FRAMES = 600;

double gold() {
    return model::Model::instance().playerData().getScalar("GOLD");
}

bool giftListed() {
    return std::ranges::any_of(KPLXManager::instance().requests(), [](const auto& request) {
        return request->type.is(kplx::KPLXRequestType::GIFT);
    });
}

/// A phone's game, with the social SDK on, that accepts a friend's gift and is killed at each step of it.
class GiftKillTest : public GameTest, public testing::WithParamInterface<DeviceKind> {
protected:
    void startPlaying(bool isNew = false) {
        game.options().device = GetParam();
        game.options().config.set("KPLXEnabled", "true");
        game.options().config.set("logLevel", "VERBOSE");
        game.start();
        ASSERT_TRUE(game.runUntil([] { return KPLXManager::instance().isReady(); }));
        if (!isNew)
            return;
        game.runFor(1500ms);
        const auto* notifications = nativebridge::NativeBridge::instance().getNotificationsManager();
        if (notifications && notifications->obtainingConsent())
            run("tap no_btn");
    }
    void run(std::string_view lines) { drive::Script(game, said).runAll(lines); }

    /// What an accept changes that a kill keeps: the save, its journal and the count of its commits, the
    /// accepts and gifts that the device keeps, and the social network's record.
    std::string acceptOnDisk() {
        std::string state;
        for (const char* file : {"mirel.db", "mirel.db-wal", "mirel.db-commits",
                                 "storage/mirel.unansweredAccepts.json", "storage/mirel.unclaimedGifts.json"})
            state += platform::readFile(game.playerFolder() + "/" + file).valueOr("") + '\n';
        return state + platform::readFile(game.options().dataDir + "/standin/social.json").valueOr("");
    }

    /// Until the gift is paid and listed no more, and a while after, for a second payment to show.
    void settle(double expected) {
        ASSERT_TRUE(game.runUntil([&] { return gold() >= expected && !giftListed(); }, 10s))
            << "gold " << gold() << " of " << expected;
        game.runFor(3s);
    }

    drive::Session game;
    std::ostringstream said;
};

/// Whenever the game dies, a gift that the player accepted is paid once, and its request is gone.
TEST_P(GiftKillTest, AKillAtEveryStepOfAnAcceptLeavesTheGiftPaidOnce) {
    game.options().patches.push_back(MIREL_GIFT_PATCH);
    startPlaying(true);
    run("console social handle Wren \n wait 500");
    double expected = gold();
    int steps = 0;
    // The first change is the accept kept on the device, before it leaves: a kill before it is one before the
    // accept, which then never left either.
    for (int killedAfter = 1;; ++killedAfter) {
        SCOPED_TRACE(fmt::format("killed after {} changes", killedAfter));
        // The network counts the day's accepts.
        game.skip(24h);
        run("friend-sends r2 gift gift_honey \n console social refresh \n wait 500");
        ASSERT_TRUE(giftListed());
        const bool struck = killAtChange(
            game, killedAfter, [this] { return acceptOnDisk(); }, [this] { run("console social accept"); },
            ACCEPT_FRAMES);
        startPlaying();
        expected += GIFT_GOLD;
        settle(expected);
        ASSERT_EQ(gold(), expected);
        if (!struck)
            break;
        steps = killedAfter;
    }
    // The network, the save and the device's records all take part.
    EXPECT_GE(steps, 4);

    game.quit();
    startPlaying();
    game.runFor(3s);
    EXPECT_EQ(gold(), expected);
    EXPECT_FALSE(giftListed());
    EXPECT_EQ(game.errors(), Strings());
}

INSTANTIATE_TEST_SUITE_P(BothPhones, GiftKillTest, testing::Values(DeviceKind::IOS, DeviceKind::ANDROID),
                         [](const auto& kind) { return std::string(platform::nameOf(kind.param)); });

} // namespace
} // namespace mirel::game
