/*
 * Plays a session with the story switched on and checks that the intro movie shows once, with a
 * real picture, and not again after the player quits and returns.
 */
#include "drive/Session.h"
#include "game/module/cutscene/CutsceneScreen.h"
#include "platform/display/Display.h"
#include "support/GameTest.h"

namespace mirel::game {
namespace {

/// The movie that shows on the stage; null when none does.
const CutsceneScreen* screenShowing() {
    // Hidden screens are passed over, so one that stays on the stage after its movie does not
    // count.
    for (const auto& child : display::Stage::instance().children())
        if (const auto* screen = dynamic_cast<const CutsceneScreen*>(child.get()); screen && screen->visible())
            return screen;
    return nullptr;
}

class Intro : public GameTest {
protected:
    // The option is set before any test calls `start`.
    Intro() { session.options().story = true; }

    drive::Session session;
};

TEST_F(Intro, ANewPlayerSeesTheVillageAtDawnOnceBeforeTheFirstPlace) {
    session.start(drive::Milestone::PLAYER);
    session.runFor(1s);
    const CutsceneScreen* screen = screenShowing();
    ASSERT_TRUE(screen);
    const auto& picture = static_cast<const display::DisplayObjectContainer*>(screen)->children();
    ASSERT_FALSE(picture.empty());
    EXPECT_GT(picture.front()->width(), 0);

    session.start();
    EXPECT_FALSE(screenShowing());
    session.quit();
    // The same milestone and the same wait as the first time, so only the earlier visit can make
    // the difference.
    session.start(drive::Milestone::PLAYER);
    session.runFor(1s);
    EXPECT_FALSE(screenShowing());
    EXPECT_EQ(session.errors(), Strings());
}

} // namespace
} // namespace mirel::game
