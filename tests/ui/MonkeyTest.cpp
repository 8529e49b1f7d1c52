#include "drive/Monkey.h"
#include "drive/Session.h"
#include "drive/Targets.h"
#include "hud/HUD.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "support/GameTest.h"

namespace mirel::drive {
namespace {

using display::DisplayEvent;
using display::Stage;

/// The random player's proof that the game still answers, met by a window that comes up by itself, as an
/// order's does when a villager reaches a building that the player tapped a while before.
class MonkeyTest : public GameTest {
protected:
    /// What a proof did, by the frames counted from its start.
    struct Proof {
        /// What each press of a finger fell on, in order: "market" for the market's button.
        Strings presses;
        int marketPressed = 0;
        int marketOpened = 0;
    };

    /// Proves a new game, calling `atFrame` at the start of each frame.
    Proof prove(const std::function<void(int)>& atFrame) {
        Session game;
        game.start();
        Proof proof;
        int frame = 0;
        Stage& stage = Stage::instance();
        stage.addEventListener(DisplayEvent::ENTER_FRAME, this, [&] {
            atFrame(++frame);
            if (proof.marketOpened == 0 && contains(openWindows(), "BasicMarket"))
                proof.marketOpened = frame;
        });
        stage.addEventListener(display::MouseEvent::MOUSE_DOWN, this, [&](Event& event) {
            const std::string target = dynamic_cast<display::DisplayObject&>(*event.target()).namePath();
            const bool onMarket = contains(target, "defaultStrip.menuItem_1");
            if (onMarket && proof.marketPressed == 0)
                proof.marketPressed = frame;
            proof.presses.push_back(onMarket ? "market" : target);
        });
        Monkey(game, 1).proveAnswering();
        stage.removeEventListeners(this);
        return proof;
    }
};

TEST_F(MonkeyTest, AWindowThatComesUpByItselfWhileTheMarketIsProvedIsClosedAndTheButtonTappedAgain) {
    const Proof alone = prove([](int) {});
    ASSERT_FALSE(alone.presses.empty());
    ASSERT_EQ(alone.presses.front(), "market");
    ASSERT_GT(alone.marketOpened, alone.marketPressed);

    // A window opens by itself at each frame from a few before the proof presses the market's button until
    // the market would open: before the proof looks for the button, over the button as it looks, under the
    // finger as it comes down, and while the market is on its way. The proof closes it and taps again.
    int tapsTaken = 0;
    for (int at = alone.marketPressed - 5; at < alone.marketOpened; ++at) {
        SCOPED_TRACE(at - alone.marketPressed);
        Proof proof;
        ASSERT_NO_THROW(proof = prove([&](int frame) {
                            if (frame == at)
                                hud::HUD::instance().openModalWindow("INVENTORY");
                        }));
        ASSERT_GT(proof.marketOpened, 0);
        const auto closed = std::ranges::find_if(
            proof.presses, [](const std::string& target) { return contains(target, "InventoryWindow"); });
        ASSERT_NE(closed, proof.presses.end()) << join(proof.presses, ", ");
        EXPECT_NE(std::find(closed, proof.presses.end(), "market"), proof.presses.end())
            << "the market's button is tapped once the window is closed: " << join(proof.presses, ", ");
        tapsTaken += closed != proof.presses.begin();
    }
    EXPECT_GT(tapsTaken, 0) << "some window came as the finger came down, and took the tap";
}

} // namespace
} // namespace mirel::drive
