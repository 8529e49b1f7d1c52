#include "drive/Script.h"
#include "drive/Session.h"
#include "engine/loading/ExternalLoadingScreenMovie.h"
#include "platform/AmbientSteps.h"
#include "platform/Window.h"
#include "platform/display/Compositor.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Renderer.h"
#include "platform/gpu/Scene.h"
#include "support/DisplayServer.h"
#include "support/GameTest.h"

#include <functional>
#include <sstream>

namespace mirel::drive {
namespace {

/// The differing pixels, and where the first of them lies.
std::string differences(const platform::PixelBuffer& kept, const platform::PixelBuffer& whole) {
    std::size_t count = 0;
    std::string first;
    for (std::size_t i = 0; i < kept.pixels.size() && i < whole.pixels.size(); ++i) {
        if (kept.pixels[i] != whole.pixels[i] && count++ == 0)
            first = fmt::format(" first at {}, {}: {:08X} kept, {:08X} whole", i % std::size_t(kept.width),
                                i / std::size_t(kept.width), kept.pixels[i], whole.pixels[i]);
    }
    return count ? fmt::format("{} pixels differ;{}", count, first) : "";
}

using KeptPicture = GameTest;

/// Starts the game in a window whose picture is kept.
gpu::Renderer& startKept(Session& game) {
    game.start();
    auto& renderer = platform::Window::instance().renderer();
    renderer.setRetained(true);
    return renderer;
}

/// The calls that the renderer makes while `draw` runs.
std::vector<gpu::DrawCommand> recorded(gpu::Renderer& renderer, const std::function<void()>& draw) {
    std::vector<gpu::DrawCommand> calls;
    renderer.record(&calls);
    draw();
    renderer.record(nullptr);
    return calls;
}

/// Runs a frame and draws it; answers its calls, none when it kept the picture of the last.
std::vector<gpu::DrawCommand> drawFrame(Session& game, gpu::Renderer& renderer) {
    return recorded(renderer, [&] { game.step(true); });
}

platform::PixelBuffer screenPicture(gpu::Renderer& renderer) {
    platform::PixelBuffer picture(renderer.targetWidth(), renderer.targetHeight());
    picture.pixels = renderer.readPixels().data;
    return picture;
}

/// The calls drawn whole aside. The kept picture goes on undisturbed, as a player's does, so that a fault
/// in what a frame paints shows in the frames after it too.
platform::PixelBuffer drawnWhole(gpu::Renderer& renderer, const std::vector<gpu::DrawCommand>& calls) {
    platform::PixelBuffer picture(renderer.targetWidth(), renderer.targetHeight());
    picture.pixels = renderer.drawnWholeAside(calls).data;
    return picture;
}

/// The village as played, each frame painted only where it changed, against a whole drawing of the same
/// frame.
TEST_F(KeptPicture, IsTheWholeDrawingAfterPansZoomsWindowsAndDrops) {
    Session game({.window = true});
    auto& renderer = startKept(game);
    std::ostringstream said;
    Script script(game, said);

    const struct {
        const char* does;
        /// Drawn, each painted over the last.
        int frames;
    } steps[] = {
        {"wait 100", 30},
        {"tap-object cottage", 20},
        {"skip 130", 2},
        {"tap-object cottage", 90},
        {"tap defaultStrip.menuItem_1", 40},
        {"tap tabFactory_mc.tab3_btn", 20},
        {"key escape", 40},
        {"drag 600 400 420 330", 12},
        {"pinch 1.5", 12},
        {"pinch 0.6", 12},
        // The mist drifts on at the new scale, a step each ten frames.
        {"wait 500", 30},
        {"console pause", 30},
        {"console pause", 20},
    };
    std::int64_t painted = 0;
    std::int64_t drawn = 0;
    for (const auto& [does, frames] : steps) {
        script.run(does);
        // The calls of the last frame that was drawn: later ones changed nothing, so were not drawn.
        std::vector<gpu::DrawCommand> shown;
        for (int frame = 0; frame < frames; ++frame) {
            if (auto calls = drawFrame(game, renderer); !calls.empty())
                shown = std::move(calls);
            painted += renderer.stats().paintedPixels;
            drawn += std::int64_t(renderer.targetWidth()) * renderer.targetHeight();
        }
        // As the frames left it, against those calls painted whole: exact even while a zoom stretches a
        // picture, which the next drawing makes again sharp.
        const auto kept = screenPicture(renderer);
        EXPECT_EQ(differences(kept, drawnWhole(renderer, shown)), "") << does;
        // And a frame more, then the tree drawn again into the kept picture, against a whole drawing of it.
        game.step(true);
        game.step(true);
        const auto again = display::Stage::instance().capture();
        renderer.forgetPicture();
        EXPECT_EQ(differences(again, display::Stage::instance().capture()), "") << does;
        // The interface made again by a walk of its whole tree, none of its calls taken from the frame
        // before.
        renderer.setRetained(false);
        platform::Window::instance().beginFrame();
        gpu::Scene::instance().render(renderer);
        display::Compositor().draw(renderer, display::Stage::instance());
        EXPECT_EQ(differences(again, screenPicture(renderer)), "") << does << ", walked whole";
        renderer.setRetained(true);
    }
    script.finish();
    // Most frames change a little of the screen, so a kept picture paints far less than whole drawings.
    EXPECT_LT(painted * 2, drawn);
}

/// Where a kept picture lies: in a buffer of the renderer's own, offscreen or copied to a window, or in the
/// back buffer of a window on the desktop, as the game keeps it there on a software GPU.
enum class KeptIn { OFFSCREEN, OWN_BUFFER, BACK_BUFFER };

/// The mist drifts a step each ten frames over a world that changes under it: the world beneath the mist lies
/// in a picture of its own, painted again only where the world changed, and every frame is what a whole
/// drawing of its calls gives.
void composeTheMistsStepsOverTheWorldBeneathIt(KeptIn keptIn) {
    // A window of the desktop's own video driver, which the game keeps its picture in as it opens it.
    ScopedEnvironment environment;
    if (keptIn == KeptIn::BACK_BUFFER)
        environment.set("SDL_VIDEODRIVER", nullptr);
    Session game({.window = true, .offscreen = keptIn == KeptIn::OFFSCREEN});
    if (keptIn == KeptIn::BACK_BUFFER)
        game.start();
    auto& renderer = keptIn == KeptIn::BACK_BUFFER ? platform::Window::instance().renderer() : startKept(game);
    ASSERT_EQ(renderer.keepsPictureInWindow(), keptIn == KeptIn::BACK_BUFFER);
    std::ostringstream said;
    Script script(game, said);

    const struct {
        const char* does;
        int frames;
        /// Whether the world stands still meanwhile, so that the mist's steps paint next to nothing beneath
        /// it.
        bool paused;
    } steps[] = {
        {"wait 100", 5, false},
        {"console pause", 25, true},
        {"console pause", 12, false},
        {"drag 600 400 640 380", 12, false},
        {"tap-object cottage", 40, false},
        {"skip 130", 20, false},
        {"tap defaultStrip.menuItem_1", 30, false},
        {"key escape", 30, false},
        // The travel menu's panel hides the world in the middle, and the mist drifts on around it.
        {"tap defaultStrip.menuItem_4", 60, false},
        {"wait 300", 40, false},
        {"tap close_btn", 30, false},
        {"pinch 1.2", 12, false},
        // The villagers walk under the clouds at the top right.
        {"drag 510 415 900 150", 40, false},
        {"resize 960 640", 12, false},
        {"console pause", 25, true},
    };
    int stillSteps = 0;
    int overShade = 0;
    std::int64_t paintedBeneath = 0;
    std::int64_t paintedFromAhead = 0;
    for (const auto& [does, frames, paused] : steps) {
        script.run(does);
        // The calls of the last frame that was drawn.
        std::vector<gpu::DrawCommand> shown;
        for (int frame = 0; frame < frames; ++frame) {
            auto calls = drawFrame(game, renderer);
            const auto stats = renderer.stats();
            const double screen = double(renderer.targetWidth()) * renderer.targetHeight();
            paintedBeneath += stats.paintedBeneath;
            paintedFromAhead += stats.paintedFromAhead;
            // The next step painted ahead whole, however long this test's frames take.
            renderer.paintAhead([] { return 1e9; });
            if (paused && double(stats.paintedPixels) > screen / 10) {
                EXPECT_LT(stats.paintedBeneath * 20, stats.paintedPixels) << does << ", frame " << frame;
                ++stillSteps;
            }
            if (!calls.empty())
                shown = std::move(calls);
            overShade += stats.overShade;
            // Each picture that is compared was painted over four kept ones, and each step taken from a
            // picture painted ahead is, as each frame of a shade's fade composed over what lies under it.
            if (stats.paintedFromAhead == 0 && !stats.overShade && frame % 5 != 4 && frame + 1 < frames)
                continue;
            // The picture beneath the mist goes on from where it stands.
            const auto kept = screenPicture(renderer);
            EXPECT_EQ(differences(kept, drawnWhole(renderer, shown)), "") << does << ", frame " << frame;
        }
    }
    script.finish();
    // The mist stepped while the world stood still, and the world beneath it was painted where it moved.
    EXPECT_GE(stillSteps, 4);
    EXPECT_GT(paintedBeneath, 0);
    // And its steps were taken from pictures painted ahead.
    EXPECT_GT(paintedFromAhead, 0);
    // The travel menu's shade faded over a picture of what lies under it.
    EXPECT_GE(overShade, 10);
}

TEST_F(KeptPicture, ComposesTheMistsStepsOverTheWorldBeneathIt) {
    composeTheMistsStepsOverTheWorldBeneathIt(KeptIn::OFFSCREEN);
}

/// The same in a window: the window's rows lie the other way up from the renderer's own buffers, and the
/// picture is kept in a buffer that lies as the window does and is copied to it.
TEST_F(KeptPicture, ComposesTheMistsStepsInAWindow) {
    composeTheMistsStepsOverTheWorldBeneathIt(KeptIn::OWN_BUFFER);
}

/// And in a window on the desktop, as a player sees it: the picture is kept in the window's back buffer and
/// shown by the areas copied to the window, and the pictures beneath the mist and ahead of its step must be
/// painted as the window's own drawing would be, so that a step paints the same whichever of its tiles it
/// took from the picture ahead.
TEST_F(KeptPicture, ComposesTheMistsStepsInAWindowOnTheDesktop) {
    const DisplayServer display;
    if (!display.available())
        GTEST_SKIP() << "needs a display server, or Xvfb to start one";
    composeTheMistsStepsOverTheWorldBeneathIt(KeptIn::BACK_BUFFER);
}

/// A world beneath the mist in small: a ground, a walker, and a half transparent cloud over them whose ink
/// lies in the left quarter of its picture.
struct Scenery {
    static gpu::Pixels cloudPixels() {
        gpu::Pixels pixels(64, 32);
        pixels.paste(gpu::Pixels(16, 32, 0x80606468), 0, 0);
        return pixels;
    }

    gpu::BaseTexture ground{gpu::Pixels(8, 8, 0xFF3C6E28)};
    gpu::BaseTexture walker{gpu::Pixels(24, 40, 0xFFB04A20)};
    gpu::BaseTexture cloud{cloudPixels()};
};

/// A step of the mist taken from the picture painted ahead for it is what a whole drawing gives, though a
/// walker moved beneath the cloud meanwhile, the button over it took new content, or the cloud came to rest
/// elsewhere than foreseen: a ground and a walker beneath, a half transparent cloud, a button over them.
TEST_F(KeptPicture, TakesTheMistsStepPaintedAheadOnlyWhereItStillHolds) {
    Session game({.window = true});
    auto& renderer = startKept(game);
    const int width = platform::Window::instance().width();
    const int height = platform::Window::instance().height();
    Scenery scenery;
    auto& [ground, walker, cloud] = scenery;
    gpu::BaseTexture button(gpu::Pixels(120, 48, 0xFF2050A0));
    const auto frame = [&](float walkerX, float cloudX, std::optional<float> nextCloudX) {
        return recorded(renderer, [&] {
            renderer.beginFrame(width, height);
            renderer.clear(0xFF000000);
            renderer.draw(&ground, gpu::makeQuad(0, 0, float(width), float(height)));
            renderer.draw(&walker, gpu::makeQuad(walkerX, 300, 24, 40));
            renderer.markBeneath();
            renderer.draw(&cloud, gpu::makeQuad(cloudX, 200, 600, 300));
            if (nextCloudX) {
                renderer.beginAhead();
                renderer.draw(&cloud, gpu::makeQuad(*nextCloudX, 200, 600, 300));
                renderer.endAhead();
            }
            renderer.draw(&button, gpu::makeQuad(400, 350, 120, 48));
            renderer.endFrame();
        });
    };

    const struct {
        const char* meanwhile;
        float walkerFrom;
        float walkerTo;
        std::uint32_t buttonThen;
        float cloudThen;
        bool taken;
    } cases[] = {
        {"nothing", 100, 100, 0xFF2050A0, 51, true},
        {"the walker moved beneath the cloud", 100, 160, 0xFF2050A0, 51, true},
        {"the button took new content", 100, 100, 0xFF30A050, 51, true},
        {"both", 160, 100, 0xFF2050A0, 51, true},
        {"the cloud came to rest elsewhere", 100, 130, 0xFF2050A0, 52, false},
    };
    for (const auto& [meanwhile, walkerFrom, walkerTo, buttonThen, cloudThen, taken] : cases) {
        button.replace(gpu::Pixels(120, 48, 0xFF2050A0));
        frame(walkerFrom, 50, 51);
        renderer.paintAhead([] { return 1e9; });
        frame((walkerFrom + walkerTo) / 2, 50, std::nullopt);
        button.replace(gpu::Pixels(120, 48, buttonThen));
        const auto step = frame(walkerTo, cloudThen, std::nullopt);
        EXPECT_EQ(renderer.stats().paintedFromAhead > 0, taken) << meanwhile;
        EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, step)), "") << meanwhile;
    }
}

/// Villagers walk on under the travel menu's panel, which hides them: a frame in which only what the panel
/// holds out moved keeps the picture, its calls neither made nor compared, and once the menu closes
/// each villager shows where it walked to, frame for frame as a whole drawing has it.
TEST_F(KeptPicture, KeepsThePictureWhileOnlyWhatAPanelHidesMoves) {
    Session game({.window = true});
    auto& renderer = startKept(game);
    std::ostringstream said;
    Script script(game, said);
    script.run("tap defaultStrip.menuItem_4");
    std::vector<gpu::DrawCommand> shown;
    const auto play = [&](int frames) {
        // Frames that made calls and painted nothing.
        int idle = 0;
        for (int frame = 0; frame < frames; ++frame) {
            auto calls = drawFrame(game, renderer);
            idle += !calls.empty() && renderer.stats().paintedPixels == 0;
            if (calls.empty() && frame % 10 != 9)
                continue;
            if (!calls.empty())
                shown = std::move(calls);
            EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, shown)), "") << "frame " << frame;
        }
        return idle;
    };
    play(40);
    EXPECT_LT(play(240), 3) << "frames made calls to paint nothing";
    script.run("tap close_btn");
    play(60);
    script.finish();
}

/// A window's panel hides part of the world beneath the mist, which changes meanwhile: the world's calls under
/// the panel are held out of the frames, their changes wait in the picture beneath while it hides them, or are
/// painted between the frames once they add up, and each frame, the panel's going too, is what a whole drawing
/// gives; so too under a window over all the screen, which leaves the world out of the frames. A ground, a house
/// and a walker under the panel, a tree beside it, a half transparent cloud over all whose ink lies in its left
/// part, so that the screen paints it clipped there.
TEST_F(KeptPicture, PaintsWhatAWindowHidOfTheWorldBeneathTheMistAsAWholeDrawingWould) {
    Session game({.window = true});
    auto& renderer = startKept(game);
    const int width = platform::Window::instance().width();
    const int height = platform::Window::instance().height();
    const gpu::PixelRect windowArea{250, 150, 520, 420};
    const gpu::PixelRect screenArea{0, 0, width, height};
    gpu::PixelRect panelArea = windowArea;
    const gpu::PixelRect houseArea{300, 200, 320, 240};
    Scenery scenery;
    auto& [ground, walker, cloud] = scenery;
    gpu::BaseTexture tree(gpu::Pixels(40, 60, 0xFF205020));
    gpu::BaseTexture panel(gpu::Pixels(64, 64, 0xFFD0B080));
    const auto quadOf = [](const gpu::PixelRect& area) {
        return gpu::makeQuad(float(area.x), float(area.y), float(area.width), float(area.height));
    };
    struct World {
        gpu::BaseTexture* house;
        float walkerX;
        /// Made again from the last frame, the walker's held call made anew where it stands.
        bool repeated;
        float treeX = 100;
    };
    std::size_t held = 0;
    int repeats = 0;
    const auto frame = [&](const World& world, bool withPanel) {
        return recorded(renderer, [&] {
            renderer.beginFrame(width, height);
            const gpu::RedrawnCall walked{
                .index = 1, .texture = &walker, .quad = gpu::makeQuad(world.walkerX, 300, 24, 40)};
            if (world.repeated && renderer.repeatMarked({}, std::span(&walked, 1))) {
                ++repeats;
            } else {
                renderer.clear(0xFF000000);
                renderer.draw(&ground, gpu::makeQuad(0, 0, float(width), float(height)));
                renderer.draw(world.house, quadOf(houseArea));
                renderer.draw(&walker, gpu::makeQuad(world.walkerX, 300, 24, 40));
                renderer.draw(&tree, gpu::makeQuad(world.treeX, 500, 40, 60));
                renderer.markBeneath();
                renderer.draw(&cloud, gpu::makeQuad(60, 100, 800, 500));
                renderer.markRepeatable();
            }
            if (withPanel)
                renderer.draw(&panel, quadOf(panelArea));
            held = renderer.heldCalls();
            renderer.endFrame();
        });
    };

    const struct {
        const char* meanwhile;
        bool repeated;
        /// The house takes a new picture under the panel, much of the screen, or is let go for another.
        bool houseChanges;
        bool letGo;
        /// The frames leave room to paint between them.
        bool roomBetween;
        bool overAll;
        /// The walker stands, and the tree beside the panel moves a pixel in each frame, which the screen paints
        /// with the cloud clipped to its ink.
        bool treeSways;
    } cases[] = {
        {"the walker walks under the panel", false, false, false, false, false, false},
        {"the walker's held call is made anew", true, false, false, false, false, false},
        {"the house takes a new picture", false, true, false, false, false, false},
        {"the house takes a new picture, painted between the frames", true, true, false, true, false, false},
        {"painted between the frames as the tree beside sways", false, true, false, true, false, true},
        {"the house's picture is let go for another", false, true, true, true, false, false},
        {"all the screen hidden, the house takes a new picture", false, true, false, false, true, false},
        {"all the screen hidden, painted between the frames", false, true, false, true, true, false},
    };
    for (const auto& [meanwhile, repeated, houseChanges, letGo, roomBetween, overAll, treeSways] : cases) {
        panelArea = overAll ? screenArea : windowArea;
        auto house = std::make_unique<gpu::BaseTexture>(gpu::Pixels(32, 24, 0xFF806040));
        auto otherHouse = std::make_unique<gpu::BaseTexture>(gpu::Pixels(32, 24, 0xFF405080));
        renderer.forgetPicture();
        gpu::BaseTexture* shown = house.get();
        World world{shown, 400, false};
        frame(world, false);
        // Its calls are held from the panel's second frame on.
        for (int panelFrame = 0; panelFrame < 3; ++panelFrame)
            frame(world, true);
        EXPECT_GE(held, 2u) << meanwhile;
        std::vector<gpu::DrawCommand> step;
        repeats = 0;
        for (int moved = 1; moved <= 4; ++moved) {
            if (houseChanges && moved == 2) {
                if (letGo) {
                    shown = otherHouse.get();
                    house.reset();
                } else {
                    house->replace(gpu::Pixels(32, 24, 0xFF9070A0));
                }
            }
            world = treeSways ? World{shown, 400, repeated, 100.0f + float(moved)}
                              : World{shown, 400.0f + 10.0f * float(moved), repeated};
            step = frame(world, true);
            EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, step)), "")
                << meanwhile << ", frame " << moved;
            if (roomBetween)
                renderer.paintAhead([] { return 1e9; });
        }
        EXPECT_EQ(repeats > 0, repeated) << meanwhile;
        world.repeated = false;
        step = frame(world, false);
        EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, step)), "") << meanwhile << ", gone";
        // What the panel hid shows again with nothing more painted beneath than what changed meanwhile, and
        // less than the house once that was painted between the frames.
        const std::int64_t housePixels = std::int64_t(houseArea.width) * houseArea.height;
        const std::int64_t beneath = renderer.stats().paintedBeneath;
        EXPECT_LT(beneath, std::int64_t(panelArea.width) * panelArea.height) << meanwhile;
        if (roomBetween) {
            EXPECT_LT(beneath, housePixels) << meanwhile;
        } else if (houseChanges) {
            EXPECT_GE(beneath, housePixels) << meanwhile;
        }
        step = frame(world, false);
        EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, step)), "") << meanwhile << ", after";
    }
}

/// Paused, the markers bob, the villagers idle and a house waiting to be collected sparkles: their pictures
/// move by whole pixels of the screen or change only in the frames of ambient steps, all in the same ones, so
/// that the frames between paint nothing but the mist's steps, and each painted frame is what a whole drawing
/// of its calls gives.
TEST_F(KeptPicture, StepsSlowMotionByWholePixelsAllInTheSameFramesAsAWholeDrawingWould) {
    const std::vector<std::string> villages[] = {
        {"wait 100"},
        {"wait 100", "tap-object cottage", R"(expect objects 1 {"uid": "cottage", "state": 2})", "skip 125", "wait 100",
         R"(expect objects 1 {"uid": "cottage", "state": 3})", "wait 1000"},
    };
    for (const auto& village : villages) {
        Session game({.window = true});
        auto& renderer = startKept(game);
        std::ostringstream said;
        Script script(game, said);
        for (const auto& line : village)
            script.run(line);
        script.run("console pause");
        int stepsPainted = 0;
        std::vector<gpu::DrawCommand> shown;
        for (int frame = 0; frame < 160; ++frame) {
            if (auto calls = drawFrame(game, renderer); !calls.empty())
                shown = std::move(calls);
            const auto painted = double(renderer.stats().paintedPixels);
            if (painted == 0)
                continue;
            const bool mist = painted * 10 > double(renderer.targetWidth()) * renderer.targetHeight();
            EXPECT_TRUE(mist || platform::AmbientSteps::now()) << village.size() << ", frame " << frame;
            stepsPainted += !mist;
            EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, shown)), "")
                << village.size() << ", frame " << frame;
        }
        script.finish();
        EXPECT_GE(stepsPainted, 10) << village.size();
    }
}

/// Toons hammer at the bakery, beside the village's own life and with the place paused: a frame in which only
/// their pictures changed makes the world's last calls again with theirs put in, beneath the drifting mist,
/// and every frame is what a whole drawing of its calls gives.
TEST_F(KeptPicture, PutsTheToonsNewPicturesInTheWorldsLastCallsAsAWholeDrawingWould) {
    Session game({.window = true});
    auto& renderer = startKept(game);
    std::ostringstream said;
    Script script(game, said);
    for (int toon = 0; toon < 3; ++toon) {
        script.run(fmt::format("console toon add {} wren {} {}", 901 + toon, 61 + toon, 64 - toon));
        script.run(fmt::format("console toon work {} TOON_BUILD 600000 bakery 2 {} 58", 901 + toon, 64 + toon));
    }
    const struct {
        const char* does;
        int frames;
    } steps[] = {
        {"wait 3000", 60},
        {"console pause", 60},
        {"console pause", 30},
    };
    int redrawn = 0;
    for (const auto& [does, frames] : steps) {
        script.run(does);
        std::vector<gpu::DrawCommand> shown;
        for (int frame = 0; frame < frames; ++frame) {
            if (auto calls = drawFrame(game, renderer); !calls.empty())
                shown = std::move(calls);
            redrawn += renderer.stats().redrawnCalls;
            // After a frame that made calls anew, and now and then.
            if (renderer.stats().redrawnCalls == 0 && frame % 5 != 4)
                continue;
            EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, shown)), "")
                << does << ", frame " << frame;
        }
    }
    script.finish();
    EXPECT_GT(redrawn, 10) << "the toons' pictures were not put in alone";
}

/// A race goes on after its window was hidden for longer than the interface keeps pictures that it does not
/// show: the first frame after makes them again, and what the player finds then leaves the scene, frame for
/// frame as a whole drawing has it.
TEST_F(KeptPicture, IsTheWholeDrawingOfFindsAfterTheWindowWasHidden) {
    Session game({.window = true});
    std::ostringstream said;
    Script script(game, said);
    script.run("config manifest_appname \"talvorn\"");
    auto& renderer = startKept(game);
    script.runAll("tap ok_btn \n wait 3000 \n expect window Minigame_HOG");

    // The calls of the last frame drawn: a frame that changes nothing keeps its picture.
    std::vector<gpu::DrawCommand> shown;
    const auto playDrawn = [&](const std::string& when, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (auto calls = drawFrame(game, renderer); !calls.empty())
                shown = std::move(calls);
            if (frame % 5 == 4 || frame + 1 == frames) {
                EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, shown)), "")
                    << when << ", frame " << frame;
            }
        }
    };
    playDrawn("before", 10);
    const std::uint64_t made = display::Stage::instance().rasterCount();
    // Hidden, the game runs undrawn frames; shown again, the window is painted whole, as the desktop has it
    // when a window comes back.
    script.runAll("suspend \n wait 70000 \n resume");
    platform::Window::instance().expose();
    playDrawn("shown again", 10);
    EXPECT_GT(display::Stage::instance().rasterCount(), made + 20) << "the pictures were not made again";

    // A find, or a tap on what the bar does not ask for yet; most while the last find still flies to the bar.
    const char* items[] = {"duck", "bucket", "toadstool", "paddle", "straw_hat", "fish", "net", "frog"};
    for (const char* item : items) {
        script.run(fmt::format("tap sceneContainer_mc.{}", item));
        playDrawn(item, 15);
    }
    playDrawn("found", 150);
    said.str("");
    script.run("print tree");
    const std::string tree = said.str();
    const auto left = std::ranges::count_if(items, [&](const char* item) {
        return tree.find(fmt::format("\"name\":\"{}\"", item)) != std::string::npos;
    });
    EXPECT_LT(left, std::ssize(items) - 2) << "too few finds";
    script.finish();
}

/// The first loading screen's picture covers the screen but for a rim of a texel along its top and bottom,
/// where its edge lets through a little of what lies under it. The place that comes in under it paints only
/// in that rim, none of it beneath the mist, and each frame, then the first ones of play, is what a whole
/// drawing of its calls gives.
TEST_F(KeptPicture, PaintsThePlaceUnderTheLoadingScreenOnlyInItsRim) {
    Session game({.window = true});
    game.start(Milestone::PLAYER);
    auto& renderer = platform::Window::instance().renderer();
    renderer.setRetained(true);
    using engine::ExternalLoadingScreenMovie;
    int underTheScreen = 0;
    int ofPlay = 0;
    for (int frame = 0; frame < 600 && ofPlay < 10; ++frame) {
        const auto calls = drawFrame(game, renderer);
        // The screen shows the frame's end: it goes in the frame that plays its progress out.
        if (ExternalLoadingScreenMovie::playsOut()) {
            ++underTheScreen;
            EXPECT_EQ(renderer.stats().paintedBeneath, 0) << "frame " << frame;
        } else if (underTheScreen > 0) {
            ++ofPlay;
        }
        if (!calls.empty()) {
            EXPECT_EQ(differences(screenPicture(renderer), drawnWhole(renderer, calls)), "")
                << "frame " << frame;
        }
    }
    EXPECT_GT(underTheScreen, 2);
    EXPECT_EQ(ofPlay, 10);
}

} // namespace
} // namespace mirel::drive
