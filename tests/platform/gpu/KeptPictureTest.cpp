#include "drive/Script.h"
#include "drive/Session.h"
#include "platform/Window.h"
#include "platform/display/Compositor.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Scene.h"
#include "platform/gpu/Renderer.h"
#include "support/GameTest.h"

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

/// The village as played, each frame painted only where it changed, against a whole drawing of the same
/// frame.
TEST_F(KeptPicture, IsTheWholeDrawingAfterPansZoomsWindowsAndDrops) {
    Session game({.window = true});
    game.start();
    auto& renderer = platform::Window::instance().renderer();
    renderer.setRetained(true);
    std::ostringstream said;
    Script script(game, said);

    const struct {
        const char* does;
        /// Drawn, each painted over the last.
        int frames;
    } steps[] = {
        {"wait 100", 30},           {"tap-object cottage", 20},          {"skip 130", 2},
        {"tap-object cottage", 90}, {"tap defaultStrip.menuItem_1", 40}, {"tap tabFactory_mc.tab3_btn", 20},
        {"key escape", 40},         {"drag 600 400 420 330", 12},        {"pinch 1.5", 12},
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
            std::vector<gpu::DrawCommand> calls;
            renderer.record(&calls);
            game.step(true);
            renderer.record(nullptr);
            if (!calls.empty())
                shown = std::move(calls);
            painted += renderer.stats().paintedPixels;
            drawn += std::int64_t(renderer.targetWidth()) * renderer.targetHeight();
        }
        const auto picture = [&] {
            platform::PixelBuffer picture(renderer.targetWidth(), renderer.targetHeight());
            picture.pixels = renderer.readPixels().data;
            return picture;
        };
        // As the frames left it, against those calls painted whole: exact even while a zoom stretches a
        // picture, which the next drawing makes again sharp.
        const auto kept = picture();
        renderer.setRetained(false);
        platform::Window::instance().beginFrame();
        renderer.replay(shown);
        EXPECT_EQ(differences(kept, picture()), "") << does;
        // And a frame more, then the tree drawn again into the kept picture, against a whole drawing of it.
        renderer.setRetained(true);
        game.step(true);
        game.step(true);
        const auto again = display::Stage::instance().capture();
        renderer.forgetPicture();
        EXPECT_EQ(differences(again, display::Stage::instance().capture()), "") << does;
        // The interface made again by a walk of its whole tree, none of its calls taken from the frame before.
        renderer.setRetained(false);
        platform::Window::instance().beginFrame();
        gpu::Scene::instance().render(renderer);
        display::Compositor().draw(renderer, display::Stage::instance());
        EXPECT_EQ(differences(again, picture()), "") << does << ", walked whole";
        renderer.setRetained(true);
    }
    script.finish();
    // Most frames change a little of the screen, so a kept picture paints far less than whole drawings.
    EXPECT_LT(painted * 2, drawn);
}

} // namespace
} // namespace mirel::drive
