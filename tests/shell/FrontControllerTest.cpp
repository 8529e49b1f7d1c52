/*
 * Exercises the front controller as the link between player data, client messages, play modes and
 * the engine, then the two helpers that hand skins and sizes to the interface. The controller
 * tests pass one recording callback to whatever would receive a text and compare the list that
 * results. The interface tests build small display trees and read what the registered elements
 * were given.
 */
#include "shell/FrontController.h"

#include "engine/CommandHandler.h"
#include "foundation/Log.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "iso/world/TagGenerator.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "platform/Device.h"
#include "platform/display/Display.h"
#include "support/GameTest.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIHooks.h"

namespace mirel::shell {
namespace {

using namespace testing;
using display::Sprite;
using iso::PlayMode;

class FrontControllerTest : public GameTest {
protected:
    FrontController& controller = FrontController::instance();
    Strings heard;
    // Copies of this callback write to the same list, so texts that arrive by different routes
    // appear in the order of their arrival.
    Callback<void(const std::string&)> hear{this, [this](const std::string& text) { heard.push_back(text); }};
};

TEST_F(FrontControllerTest, NoticesWaitForTheHudAndOpenOnceUntilClosed) {
    // Adapts the command interface to a callback; it receives the full command, "open B", not just
    // the argument.
    struct Opener : engine::IHandleCommand {
        void exec(const std::string& command) override { onCommand(command); }
        Callback<void(const std::string&)> onCommand;
    };
    const auto opener = std::make_shared<Opener>();
    opener->onCommand = hear;
    engine::CommandHandler::instance().registerCommand("open", opener);

    auto& notices = controller.getNoticeCodec();
    for (const std::string uid : {"A", "B", "SHINY"})
        notices.getItem(uid).openCommand = "open " + uid;
    // With this tag the notice stays shut, although it has an open command and its scalar is set
    // to 1 below.
    notices.getItem("SHINY").tags = {"@SHINY"};

    // Each text is a name and a value. B and A queue in that order, the second B adds nothing, and
    // the later A,0 does not take A out again.
    for (const char* scalar : {"B,1", "A,1", "B,1", "SHINY,1", "A,0", "GOLD,5"})
        controller.setPlayerScalar(scalar);
    EXPECT_THAT(heard, IsEmpty());

    ui::ModalWindowManager windows;
    controller.registerWindowManager(windows);
    hud::HUD::eventDispatcher().dispatchEvent(hud::HUD::EVENT_HUD_READY);
    EXPECT_THAT(heard, ElementsAre("open B", "open A"));

    // Closing A lets its scalar open it once more. B was never closed, so setting it again adds
    // nothing and the list grows by a single "open A".
    controller.noticeClosed(notices.getItem("A"));
    controller.setPlayerScalar("A", 1);
    controller.setPlayerScalar("B", 1);
    EXPECT_THAT(heard, ElementsAre("open B", "open A", "open A"));
}

TEST_F(FrontControllerTest, UiClientEventsSplitAtTheFirstCommaAndContainErrors) {
    controller.registerUIClientEventHandler("sale", hear);
    // A second registration under a taken name must not replace the first; this handler fails the
    // test if it is ever called.
    controller.registerUIClientEventHandler("sale", {this, [] { FAIL() << "the first handler stays"; }});
    controller.registerUIClientEventHandler("bad", {this, [] { throw std::runtime_error("boom"); }});
    // Everything behind the first comma is the argument: "hats,30" for the first message, an empty
    // text for the second. The next two reach no handler. "bad,7" comes last because its
    // exception, caught on the way, must be the newest log entry.
    for (const char* message : {"sale,hats,30", "sale", "unknown,1", ",1", "bad,7"})
        controller.handleUIClientEvent(message);

    EXPECT_THAT(heard, ElementsAre("hats,30", ""));
    EXPECT_EQ(Log::getLastLog()->message, "bad(7) - boom");
}

TEST_F(FrontControllerTest, PlayModesReachTheEngineExceptWhilePlacing) {
    controller.setCallback(hear);
    iso::TagGenerator::instance().sendCommand = hear;
    auto& modes = iso::PlayModeManager::instance();
    modes.init();
    EXPECT_TRUE(modes.isPlayingOrExploring());

    // Placing changes the mode for the game but sends nothing: the list below holds one pair of
    // mode commands, both for default_playing.
    controller.setPlayMode(PlayMode::PLACE_NEW);
    EXPECT_FALSE(modes.isPlayingOrExploring());
    modes.setPlayMode();
    // A sent text arrives wrapped in quotation marks, unlike the mode commands.
    controller.send("hello");
    EXPECT_THAT(heard, ElementsAre("$MOUSESTATE default_playing",
                                   "$echo [TEMP_INTERACTIONSTATE]|default_playing", "\"hello\""));
}

using UIHooksTest = GameTest;

TEST_F(UIHooksTest, ModulesClaimNestedChildrenButNotTheirInsides) {
    struct Market : ui::ISkinnable {
        void setup() override {}
        void setSkin(display::DisplayObject& skin) override { claimed.push_back(skin.namePath()); }
        Strings claimed;
    } market;
    const auto add = [](Sprite& parent, const char* name) -> Sprite& {
        auto& child = parent.addNew<Sprite>();
        child.setName(name);
        return child;
    };
    const auto skin = create<Sprite>();
    // The calls nest from the inside out: bar lies in the skin, a MARKET in bar and another MARKET
    // in that one. The innermost is not claimed, or bar.MARKET.MARKET would be in the list, while
    // the separate MARKET added next is claimed as well.
    add(add(add(*skin, "bar"), "MARKET"), "MARKET");
    add(*skin, "MARKET");

    ui::UIHooks hooks;
    hooks.registerSkin("MARKET", market);
    hooks.setSkin(skin.get());
    EXPECT_THAT(market.claimed, ElementsAre("bar.MARKET", "MARKET"));
}

TEST_F(UIHooksTest, TheUsableSizeStartsAtTheHudAndFollowsTheShapeOfTheStage) {
    struct Bar : Tracked, ui::IReposition {
        void reposition(int width, int height) override { size = {width, height}; }
        std::pair<int, int> size;
    } bar;
    auto& stage = display::Stage::instance();
    auto& hud = stage.addNew<Sprite>();
    // The offset comes off the usable height: 1024 - 20 gives the 1004 expected below.
    hud.setY(20);

    ui::UIRepositionNotifier notifier;
    notifier.registerUI(&bar);
    // This bar is destroyed at the end of the statement, so setup and the resizes run with a
    // registered element that no longer exists.
    notifier.registerUI(std::make_unique<Bar>().get());
    notifier.setup(&stage, &hud);
    // A phone held upright stays tall, as a tall desktop window does: its interface must fit its width, as
    // the scale that grows it does, or half of it would lie beyond the screen's edge.
    for (const auto kind : {platform::DeviceKind::IOS, platform::DeviceKind::DESKTOP}) {
        // The kind is set before the resize, as the resize is what passes on the new size.
        platform::Device::instance().becomeKind(kind);
        stage.resize(768, 1024);
        EXPECT_THAT(bar.size, Pair(768, 1004)) << nameOf(kind);
        EXPECT_EQ(stage.uiScale(), 1) << nameOf(kind);
        stage.resize(1080, 1920);
        // The scale follows the width, 1080 / 1024 or about 1.05, and at a width of 768 it stayed
        // at 1 instead of shrinking.
        EXPECT_EQ(stage.uiScale(), 1080 / 1024.0) << nameOf(kind);
    }
}

} // namespace
} // namespace mirel::shell
