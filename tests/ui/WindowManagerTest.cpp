/*
 * Drives ModalWindowManager through its queue, its entrances and exits, its shade and the back
 * key. Test windows write down when they are opened and closed, and the fixture puts the manager's
 * sprite on the shared stage and moves time on frame by frame. A request seldom takes effect at
 * once, so the tests let frames pass between asking and checking. The play mode is shared by the
 * whole program, so tests that change it set it back to PLAY.
 */
#include "Boxes.h"
#include "iso/PlayMode.h"
#include "platform/FrameLoop.h"
#include "platform/Window.h"
#include "shell/FrontController.h"
#include "support/GameTest.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::ui {
namespace {

using namespace display;

// A window with a background and a close button that logs what the manager does to it. The default
// member initialisers run before the constructor's body, which relies on clip and closeButton
// being there.
struct PlainWindow : Tracked, IWindow {
    explicit PlainWindow(double width = 400, double height = 300) {
        clip->addChild(box("bg", width, height));
        clip->addChild(closeButton);
    }

    void doOpen() override { calls += "open "; }
    void doClose() override { calls += "close "; }
    std::shared_ptr<DisplayObject> getSprite() override { return clip; }
    bool isReplaceable() const override { return replaceable; }

    std::shared_ptr<Sprite> clip = create<Sprite>();
    std::shared_ptr<MovieClip> closeButton = box("close_btn", 20, 20);
    // Each call adds a word and a space, so "open close " proves both the order and that neither
    // came twice, while an empty log means the window has not had its turn.
    std::string calls;
    bool replaceable = false;
};

class WindowManagerTest : public GameTest {
protected:
    static constexpr int POP_IN_FRAMES = 10;
    /// A shade outlasts its window by a quarter of a second.
    static constexpr int SHADE_FRAMES = 15;

    WindowManagerTest() {
        stage.resize(1024, 768);
        stage.addChild(manager.sprite());
    }

    // Wires the close button to the manager, asks for the window and lets an entrance's worth of
    // frames pass. If another window is up or the player builds, the window returned is merely
    // queued, and its log is still empty.
    std::shared_ptr<PlainWindow> open(ModalWindowManager& on,
                                      std::shared_ptr<PlainWindow> window = create<PlainWindow>()) {
        window->closeButton->addEventListener(MouseEvent::CLICK, &on, &ModalWindowManager::closeWindow);
        on.openModalWindow(window);
        runFrames(POP_IN_FRAMES);
        return window;
    }

    // Time moves before the loop steps, so the step already sees the new time. The flag tells
    // whether this frame is drawn, which the picture tests vary.
    static void step(bool drawn) {
        platform::Time::advance(platform::FrameLoop::FRAME_TIME);
        platform::FrameLoop::instance().step(drawn);
    }

    /// Opens the GPU's window and plays a window in and out: the GPU's first frames are slow, and leave no time
    /// to paint anything ahead.
    void warmUpTheGpu() {
        platform::Window::instance().open({.width = 1024, .height = 768, .offscreen = true});
        const auto warmUp = create<PlainWindow>();
        open(manager, warmUp);
        for (int frame = 0; frame < 5; ++frame)
            step(true);
        manager.closeWindow();
        runFrames(POP_IN_FRAMES + SHADE_FRAMES);
    }

    /// The picture that an entrance or an exit shows, if one does.
    std::shared_ptr<BitmapData> shownPicture() {
        // Walks the whole tree depth first and keeps the last bitmap met, so of several the one
        // latest in child order wins. The result is null when there is none.
        std::shared_ptr<BitmapData> picture;
        // A std::function, since the lambda has to call itself by name.
        const std::function<void(const DisplayObject&)> find = [&](const DisplayObject& object) {
            if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object))
                picture = bitmap->bitmapData();
            if (const auto* container = object.asContainer())
                for (const auto& child : container->children())
                    find(*child);
        };
        find(*manager.sprite());
        return picture;
    }

    Stage& stage = Stage::instance();
    ModalWindowManager manager;
};

TEST_F(WindowManagerTest, AHeldGemPriceTakesTapsHalfASecondAfterItsWindowOpensHoweverLongItWaited) {
    open(manager);
    // Filled as it is asked for, behind a window that stays up for a while.
    const auto waiting = create<PlainWindow>();
    const auto price = box("buy_btn", 80, 40);
    waiting->clip->addChild(price);
    const auto held = create<HeldTaps>();
    held->hold(*price);
    manager.openModalWindow(waiting);
    // Two seconds is well over the half second of the hold, yet the button stays disabled, because
    // its window is still queued and not on the stage.
    runFor(2s);
    EXPECT_FALSE(price->mouseEnabled());

    manager.closeWindow();
    // Its entrance plays a picture of it; then the window itself stands there to be read.
    for (int frame = 0; frame < 120 && !price->stage(); ++frame)
        runFrames();
    // The loop above gives up after 120 rounds, so this tells a window that came from one that
    // never did. From here the half second is counted.
    ASSERT_TRUE(manager.isOpen() && price->stage());
    // 400 ms falls short of the half second, and the 150 ms further down bring it to 550 ms, just
    // past it.
    runFor(400ms);
    EXPECT_FALSE(price->mouseEnabled());
    runFor(150ms);
    EXPECT_TRUE(price->mouseEnabled());
    EXPECT_FALSE(held->holding());
}

TEST_F(WindowManagerTest, WindowsTakeTurnsAndUrgentOnesGoFirst) {
    const auto first = open(manager);
    const auto patient = open(manager);
    const auto urgent = create<PlainWindow>();
    manager.openModalWindow(urgent, "center", true);
    // Being urgent moves a window ahead in the queue but does not push out the one that is open.
    EXPECT_EQ(manager.activeWindow(), first.get());

    manager.closeWindow();
    EXPECT_EQ(first->calls, "open close ");
    // Closing also empties the window's clip.
    EXPECT_EQ(first->clip->numChildren(), 0);
    // No window is active 250 ms after the close, but one is at 400 ms, so the pause between two
    // windows ends somewhere in between.
    runFor(250ms);
    EXPECT_EQ(manager.activeWindow(), nullptr);
    runFor(150ms);
    EXPECT_EQ(urgent->calls, "open ");
    EXPECT_EQ(patient->calls, "");

    // A replaceable window gives way as soon as another is asked for. The patient one still comes
    // next, since it has waited longer than the request that caused the change.
    urgent->replaceable = true;
    manager.openModalWindow(create<PlainWindow>());
    EXPECT_EQ(urgent->calls, "open close ");
    runFor(400ms);
    EXPECT_EQ(patient->calls, "open ");
}

// The pause between two windows belongs to the queue: windows asked for meanwhile, or while the player builds
// as the next one's turn comes, follow those that waited before them, the urgent ones first, each in the order
// asked for.
TEST_F(WindowManagerTest, WindowsAskedForInThePauseBetweenWindowsTakeTheirTurnsInOrder) {
    for (const bool builds : {false, true}) {
        open(manager);
        const auto waiting = create<PlainWindow>();
        manager.openModalWindow(waiting);
        manager.closeWindow();
        // 100 ms lies inside the pause, so the requests below arrive when no window is active but
        // one is already waiting.
        runFor(100ms);
        if (builds)
            shell::FrontController::instance().setPlayMode(iso::PlayMode::EDIT);
        const auto late = create<PlainWindow>();
        manager.openModalWindow(late);
        const auto firstUrgent = create<PlainWindow>();
        manager.openModalWindow(firstUrgent, "center", true);
        const auto secondUrgent = create<PlainWindow>();
        manager.openModalWindow(secondUrgent, "center", true);
        // Long enough for the pause to run out. In the building round the next turn therefore
        // falls due in EDIT, and nothing may open until PLAY returns.
        runFor(400ms);
        if (builds) {
            EXPECT_EQ(manager.activeWindow(), nullptr);
            shell::FrontController::instance().setPlayMode(iso::PlayMode::PLAY);
        }

        // The urgent ones overtake the waiting window although it was asked for before them, and
        // they keep their own order. The late one comes last.
        for (const auto& next : {firstUrgent, secondUrgent, waiting, late}) {
            EXPECT_EQ(manager.activeWindow(), next.get()) << builds;
            manager.closeWindow();
            runFor(400ms);
        }
        EXPECT_EQ(manager.activeWindow(), nullptr) << builds;
        EXPECT_EQ(late->calls, "open close ") << builds;
    }
}

TEST_F(WindowManagerTest, AWindowClosedAtAnyPointOfItsOpeningLeavesNothingBehind) {
    // Each round closes the window one frame later, from before the first frame up to the ninth.
    for (int frames = 0; frames < POP_IN_FRAMES; ++frames) {
        const auto window = create<PlainWindow>();
        manager.openModalWindow(window);
        runFrames(frames);
        manager.closeWindow();
        // The second call finds the window already closing and must not log another "close ".
        manager.closeWindow();
        runFrames(POP_IN_FRAMES + SHADE_FRAMES);
        // With no frame or one frame gone the window has not been opened yet, but it is still told
        // to close. From two frames on it gets both calls.
        EXPECT_EQ(window->calls, frames < 2 ? "close " : "open close ") << frames;
        // A width of zero means that neither window, picture nor shade is left on the sprite.
        EXPECT_EQ(manager.sprite()->width(), 0) << frames;
    }
}

TEST_F(WindowManagerTest, TheEntrancesPictureIsTheWindowAsItOpensWhetherFramesAreDrawnOrNot) {
    warmUpTheGpu();
    // Plays the same entrance with the same changes at the same frames, drawn or not, and returns
    // the picture shown. Both runs must then agree pixel for pixel, whatever was painted ahead.
    const auto entrancePicture = [&](bool drawn) {
        const auto window = create<PlainWindow>();
        auto& title = window->clip->addNew<TextField>();
        title.setText("Bakery");
        title.setPosition(40, 20);
        const auto rim = box("rim", 400, 12, {0, 288});
        rim->setAlpha(0.5);
        window->clip->addChild(rim);
        // Under the title.
        const auto twinkle = box("twinkle", 16, 16, {44, 24});
        // Index 1 is just over the background and below the button and the title, so a change to
        // it also touches what is painted over it.
        window->clip->addChildAt(twinkle, 1);
        manager.openModalWindow(window);
        std::shared_ptr<BitmapData> picture;
        for (int frame = 0; frame < 8 && !picture; ++frame) {
            step(drawn);
            // What a frame that is drawn has painted of the window so far no longer shows it.
            if (frame == 0)
                title.setText("Bakery and mill");
            // It grows after the first frame, shrinks after the second and then rests, so anything
            // painted of it earlier is out of date twice.
            if (frame < 2)
                twinkle->setScale(frame == 0 ? 1.5 : 0.8);
            picture = shownPicture();
        }
        // The manager must be empty again before the next run, or that run's window would have to
        // queue.
        manager.closeWindow();
        runFrames(POP_IN_FRAMES + SHADE_FRAMES);
        return picture;
    };

    const auto paintedAtOnce = entrancePicture(false);
    const auto paintedAhead = entrancePicture(true);
    // A null picture means that none appeared within the eight frames, and the lines below would
    // dereference it.
    ASSERT_TRUE(paintedAtOnce && paintedAhead);
    EXPECT_TRUE(paintedAhead->image().pixels == paintedAtOnce->image().pixels);
    // Two blank pictures would be equal too. At least 30000 pixels must be filled, a quarter of
    // the window's 400 by 300.
    EXPECT_GT(std::ranges::count_if(paintedAhead->image().pixels, [](std::uint32_t pixel) { return pixel != 0; }),
              200 * 150 - 1);
}

// An open window that stands still has its exit's picture painted meanwhile; what changes later, as a button
// under the pointer, a badge that goes or the press itself, is painted into it again.
TEST_F(WindowManagerTest, TheExitsPictureIsTheWindowAsItClosesWhetherFramesAreDrawnOrNot) {
    warmUpTheGpu();
    const auto exitPicture = [&](bool drawn) {
        const auto window = create<PlainWindow>();
        auto& title = window->clip->addNew<TextField>();
        title.setText("Bakery");
        title.setPosition(40, 20);
        const auto badge = box("badge", 30, 30, {300, 40});
        window->clip->addChildAt(badge, 1);
        window->clip->addChild(box("rim", 400, 12, {0, 288}));
        manager.openModalWindow(window);
        // Forty frames let the entrance end and leave the window standing still for a while before
        // anything changes.
        for (int frame = 0; frame < 40; ++frame)
            step(drawn);
        // The pointer comes over the button a few frames before the press.
        badge->removeFromParent();
        window->closeButton->setAlpha(0.8);
        for (int frame = 0; frame < 3; ++frame)
            step(drawn);
        // The button's art is swapped with no frame before the close, so nothing painted in an
        // earlier frame can hold it. The picture has to take it in during closeWindow itself.
        window->closeButton->removeChildren();
        window->closeButton->addChild(box("pressed", 24, 24));
        manager.closeWindow();
        // Read straight after the close, with no frame between: the exit's picture is already on
        // the sprite.
        const auto picture = shownPicture();
        runFrames(POP_IN_FRAMES + SHADE_FRAMES);
        return picture;
    };

    const auto paintedAtOnce = exitPicture(false);
    const auto paintedAhead = exitPicture(true);
    ASSERT_TRUE(paintedAtOnce && paintedAhead);
    EXPECT_TRUE(paintedAhead->image().pixels == paintedAtOnce->image().pixels);
    EXPECT_GT(
        std::ranges::count_if(paintedAhead->image().pixels, [](std::uint32_t pixel) { return pixel != 0; }),
        200 * 150 - 1);
}

TEST_F(WindowManagerTest, RequestsWaitWhileThePlayerBuilds) {
    auto& controller = shell::FrontController::instance();
    controller.setPlayMode(iso::PlayMode::EDIT);
    const auto window = open(manager);
    // Going from one mode that holds windows back to another must not let the queue through. PLAY
    // opens the window at once, without a further frame.
    controller.setPlayMode(iso::PlayMode::PLAY_EXPLORE);
    EXPECT_EQ(manager.activeWindow(), nullptr);
    controller.setPlayMode(iso::PlayMode::PLAY);
    EXPECT_EQ(manager.activeWindow(), window.get());
    manager.closeWindow();
    runFrames(POP_IN_FRAMES);

    // Each of these puts the HUD's layers away under a bar or panel of its own.
    for (const iso::PlayMode* mode : {&iso::PlayMode::EDIT, &iso::PlayMode::PLAY_EXPLORE, &iso::PlayMode::PLACE_NEW,
                                      &iso::PlayMode::PLACE_FROM_INVENTORY}) {
        SCOPED_TRACE(mode->name());
        controller.setPlayMode(*mode);
        const auto waiting = open(manager);
        EXPECT_EQ(manager.activeWindow(), nullptr);
        EXPECT_EQ(waiting->calls, "");
        controller.setPlayMode(iso::PlayMode::PLAY);
        // Since the previous window closed, 30 frames have passed: ten after the close, ten in
        // open and these ten. That outlasts the pause between windows, so only the mode can have
        // held this one back.
        runFrames(POP_IN_FRAMES);
        EXPECT_EQ(manager.activeWindow(), waiting.get());
        EXPECT_EQ(waiting->calls, "open ");
        manager.closeWindow();
        runFrames(POP_IN_FRAMES);
    }
}

TEST_F(WindowManagerTest, WindowAndShadeFollowTheStage) {
    const auto window = create<PlainWindow>(1000, 700);
    window->clip->addChild(box("blockingArt", 920, 600));
    open(manager, window);

    // The window is centred by its blockingArt of 920 by 600, not by its larger background: at
    // 1024 by 768 the corner is (1024 - 920) / 2 = 52 and (768 - 600) / 2 = 84. At 1920 by 1080
    // the scale is 1080 / 768 = 1.40625, the art is 1293.75 wide and the corner's x is 313.125,
    // expected as 313. At 459 by 800 the halved art is 460 wide, one more than the stage, and x is
    // 0.
    const struct {
        int width, height;
        Point corner;
        double scale;
    } screens[] = {{1920, 1080, {313, 118}, 1.40625},
                   {960, 640, {20, 20}, 1},
                   {459, 800, {0, 250}, 0.5},
                   {1024, 768, {52, 84}, 1}};
    for (const auto& [width, height, corner, scale] : screens) {
        stage.resize(width, height);
        EXPECT_EQ(window->clip->localToGlobal({}), corner) << width;
        EXPECT_EQ(window->clip->concatenatedMatrix().a, scale) << width;
        // The stage's last pixel must still hit something of the manager's, so the shade has to
        // grow and shrink with the stage.
        EXPECT_TRUE(manager.sprite()->contains(stage.targetAt({width - 1.0, height - 1.0}))) << width;
    }
    manager.closeWindow();
    runFrames(SHADE_FRAMES);
    EXPECT_EQ(stage.targetAt({1023, 767}), nullptr);
}

TEST_F(WindowManagerTest, TheRestOfADoubleTapOnCloseFallsOnTheShade) {
    const auto window = open(manager);
    const Point onClose = window->closeButton->localToGlobal({10, 10});
    ASSERT_EQ(stage.targetAt(onClose), window->closeButton.get());

    stage.handleInput(Input::press(onClose, 0));
    stage.handleInput(Input::release(onClose, 0));
    EXPECT_FALSE(manager.isOpen());
    // The window slides away at once; the shade stays a moment longer.
    const Point beside{100, 100};
    // On this stage the 400 by 300 window has its corner at (312, 234), so a hit at (100, 100) can
    // only be the shade.
    runFrames(2);
    EXPECT_TRUE(manager.sprite()->contains(stage.targetAt(beside)));
    runFrames(SHADE_FRAMES);
    EXPECT_EQ(stage.targetAt(beside), nullptr);

    // A window that follows at once takes the shade over.
    open(manager);
    manager.closeWindow();
    open(manager);
    // With the ten frames of open, 25 have passed since the close, more than the 15 after which an
    // abandoned shade is gone. A shade found now is one that was taken over, and two children mean
    // there is no second one beside it.
    runFrames(SHADE_FRAMES);
    EXPECT_EQ(stage.targetAt({1023, 767})->name(), "modalShade");
    EXPECT_EQ(manager.sprite()->numChildren(), 2);
}

TEST_F(WindowManagerTest, TheBackKeyClosesTheNewestWindowIfThatHasAButton) {
    ModalWindowManager above;
    stage.addChild(above.sprite());
    open(manager);
    const auto top = open(above);

    // Without its button the upper window cannot be closed by the key, and the key must not fall
    // through to the window below. The test window still owns the button, so it can be put back
    // later with its listener.
    top->closeButton->removeFromParent();
    stage.pressKey(Keyboard::BACK);
    EXPECT_TRUE(above.isOpen() && manager.isOpen());

    top->clip->addChild(top->closeButton);
    stage.pressKey(Keyboard::BACK);
    EXPECT_TRUE(!above.isOpen() && manager.isOpen());
    stage.pressKey(Keyboard::BACK);
    EXPECT_FALSE(manager.isOpen());
}

TEST_F(WindowManagerTest, TheBackKeyClosesTheWindowOnTopThoughOneBelowOpenedLater) {
    ModalWindowManager above;
    stage.addChild(above.sprite());
    // The upper manager's window opens first here, so the order of opening and the order on the
    // stage disagree. The stage's order decides.
    const auto question = open(above);
    const auto below = open(manager);

    stage.pressKey(Keyboard::BACK);
    EXPECT_TRUE(!above.isOpen() && manager.isOpen());
    stage.pressKey(Keyboard::BACK);
    EXPECT_FALSE(manager.isOpen());
}

TEST_F(WindowManagerTest, TheBackKeyIsTheUpperWindowsWhileItComesIn) {
    ModalWindowManager above;
    stage.addChild(above.sprite());
    const auto below = open(manager);
    const auto question = create<PlainWindow>();
    // Wired by hand, because the open helper would run the entrance to its end, and the key has to
    // be pressed while the window is still coming in.
    question->closeButton->addEventListener(MouseEvent::CLICK, &above, &ModalWindowManager::closeWindow);
    above.openModalWindow(question);

    // This press is swallowed: it closes neither the arriving window nor the one below. After the
    // entrance the same key closes the upper one.
    stage.pressKey(Keyboard::BACK);
    runFrames(POP_IN_FRAMES);
    EXPECT_TRUE(above.isOpen() && manager.isOpen());
    EXPECT_EQ(below->calls, "open ");
    stage.pressKey(Keyboard::BACK);
    EXPECT_TRUE(!above.isOpen() && manager.isOpen());
}

} // namespace
} // namespace mirel::ui
