/*
 * Drives a running game session and checks that the software view laid over the place agrees with
 * the world beneath it: what a point picks, which tiles cover a figure, how toons come, go and
 * change, and where markers stand. A test starts the session, switches the view with an "isoview"
 * console command, and lets game time run so that frames are drawn before it looks. The overlay
 * and the world are singletons reached through instance(), while the session belongs to the
 * fixture, so every test starts its own.
 */
#include "drive/Session.h"
#include "engine/Command.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/LayerManager.h"
#include "engine/ui/UILayer.h"
#include "engine/place/GameObject.h"
#include "game/module/toons/StickAvatar.h"
#include "game/module/toons/ToonStage.h"
#include "gpurenderer/world/World.h"
#include "legacy/IsoView.h"
#include "legacy/IsoViewOverlay.h"
#include "legacy/iso/terrain/IsoTile.h"
#include "legacy/iso/viewBuffer/ObjectBuffer.h"
#include "legacy/iso/viewBuffer/TileBuffer.h"
#include "platform/display/BitmapData.h"
#include "support/GameTest.h"

namespace mirel::legacy {
namespace {

using engine::Diagnostics;

class Overlay : public GameTest {
protected:
    /// Where the middle of a building's walls shows on the screen.
    static Point onScreen(std::string_view uid) {
        auto& world = gpurenderer::World::instance();
        for (const auto& visual : world.getAllObjects()) {
            const auto* object = dynamic_cast<const engine::GameObject*>(visual.get());
            if (!object || object->contentUid() != uid)
                continue;
            const IntRect& rect = visual->projectionRect;
            const IntRect area = world.camera().getViewableArea();
            const double zoom = world.camera().getZoom();
            // The view's corner comes off before the zoom is applied. A rect from (100, 300) to
            // (200, 400), seen from corner (50, 100) at zoom 2, gives (150 - 50, 360 - 100) * 2 =
            // (200, 520).
            return Point((rect.x1 + rect.x2) / 2.0 - area.x1, rect.y1 + rect.getHeight() * 0.6 - area.y1) * zoom;
        }
        // A missing object fails the test but does not stop it: the caller goes on with the point
        // (0, 0).
        ADD_FAILURE() << uid << " is not in the place";
        return {};
    }

    // Answers null without failing the test, so callers have to assert on the result before they
    // use it.
    static const engine::GameObject* find(std::string_view uid) {
        for (const auto& visual : gpurenderer::World::instance().getAllObjects()) {
            const auto* object = dynamic_cast<const engine::GameObject*>(visual.get());
            if (object && object->contentUid() == uid)
                return object;
        }
        return nullptr;
    }

    /// The art of the place is read back from the GPU.
    drive::Session game{{.window = true}};
};

TEST_F(Overlay, TheSoftwareViewCoversThePlaceAndPicksABuildingByItsPixels) {
    game.start();
    EXPECT_EQ(Diagnostics::exec("isoview flat"), "software view: flat");
    game.runFor(1s);
    auto& overlay = IsoViewOverlay::instance();
    ASSERT_TRUE(overlay.shown());
    EXPECT_EQ(IsoView::VIEW_MODE(), engine::ViewModeEnum::FLAT_ISO);
    EXPECT_EQ(overlay.pick(onScreen("cottage")), "cottage");
    EXPECT_EQ(overlay.pick(onScreen("bakery")), "bakery");
    EXPECT_EQ(overlay.pick({2, 760}), "") << "ground alone";

    game.runFor(100ms);
    // The view is already drawn by now, so this frame may compose at most a twentieth of the
    // screen, 39321 pixels. A full redraw in each frame would exceed that at once.
    EXPECT_LT(overlay.view()->composedPixels(), 1024u * 768u / 20) << "only what the villagers' steps touch";

    EXPECT_EQ(Diagnostics::exec("isoview sloped"), "software view: sloped");
    EXPECT_EQ(Diagnostics::exec("isoview wavy"), "unknown software view mode: wavy");
    EXPECT_EQ(Diagnostics::exec("isoview off"), "software view off");
    EXPECT_FALSE(overlay.shown());
    EXPECT_EQ(IsoView::VIEW_MODE(), engine::ViewModeEnum::TOP) << "the place view zooms in its own steps again";
}

TEST_F(Overlay, NoGroundInFrontOfAVillagerIsDrawnOverHerFeet) {
    game.start();
    Diagnostics::exec("isoview sloped");
    // Counts the figures examined, so that the test cannot pass because the filter below let none
    // through.
    int villagers = 0;
    // Now on their way between tiles, now standing.
    for (int moment = 0; moment < 12; ++moment) {
        game.runFor(700ms);
        IsoView& view = *IsoViewOverlay::instance().view();
        for (const IsoObj* object : view.objectBuffer().objects()) {
            const IntRect& drawn = object->projectionRect;
            // What can be sliced, is scenery or stands taller than 150 pixels is no villager; the
            // rest is taken for one.
            if (object->canSlice || object->isScenery || drawn.getHeight() > 150)
                continue;
            ++villagers;
            // The place is flat: ground drawn after a figure covers it where it begins above her feet.
            std::vector<IsoTile*> tiles;
            view.tileBuffer().getOcclusions(drawn, tiles, object->sortIndex);
            for (const IsoTile* tile : tiles) {
                // Tiles with a lower or equal sort index are painted before the figure, and tiles
                // that miss her rect cannot cover her.
                if (tile->sortIndex <= object->sortIndex || !tile->projectionRect.doesInterSect(drawn))
                    continue;
                EXPECT_GE(tile->top, drawn.y2)
                    << "at " << moment << ", tile " << tile->worldX << " " << tile->worldY;
            }
        }
    }
    EXPECT_GT(villagers, 0);
}

TEST_F(Overlay, AToonWalksInTheSoftwareViewAsInTheWorld) {
    game.start();
    Diagnostics::exec("isoview sloped");
    game.runFor(500ms);
    IsoView& view = *IsoViewOverlay::instance().view();
    // The baseline is taken at run time, since the place brings objects of its own.
    const std::size_t before = view.objectBuffer().objects().size();
    Diagnostics::exec("toon add 901 wren 62 63");
    game.runFor(1s);
    EXPECT_EQ(view.objectBuffer().objects().size(), before + 1);
    Diagnostics::exec("toon remove 901");
    game.runFor(500ms);
    EXPECT_EQ(view.objectBuffer().objects().size(), before);
}

TEST_F(Overlay, AToonWhoseScaleOrFacingAloneChangesIsDrawnAgain) {
    game.start();
    Diagnostics::exec("isoview sloped");
    game.runFor(500ms);
    IsoView& view = *IsoViewOverlay::instance().view();
    // A copy, not a reference: the toon is found later as the one object that is missing from this
    // list.
    const std::vector<IsoObj*> others = view.objectBuffer().objects();
    Diagnostics::exec("toon add 901 wren 62 63");
    game.runFor(1s);
    auto* shown = game::ToonStage::instance().objectOf("901");
    ASSERT_TRUE(shown);
    // Standing still, the figure draws no new picture, so only the scale can call for another.
    ASSERT_TRUE(game.runUntil([&] { return shown->display().isStopped(); }, 60s));
    game.runFor(100ms);
    // Looked up anew after each change, so that no check rests on an object the view may have
    // replaced.
    const auto toonInView = [&]() -> const IsoObj* {
        for (const IsoObj* object : view.objectBuffer().objects()) {
            if (std::ranges::find(others, object) == others.end())
                return object;
        }
        return nullptr;
    };
    const IsoObj* toon = toonInView();
    ASSERT_TRUE(toon && toon->data);
    const int width = toon->data->width();
    const int height = toon->data->height();

    // Doubling the present values, instead of setting 2, keeps the toon's own scale and the sign
    // of each axis.
    shown->setScaleX(shown->scaleX() * 2);
    shown->setScaleY(shown->scaleY() * 2);
    game.runFor(100ms);
    // Had the animation started again, a new picture could come from a new frame and prove nothing
    // about the scale.
    ASSERT_TRUE(shown->display().isStopped());
    toon = toonInView();
    ASSERT_TRUE(toon && toon->data);
    // Whole pixels of a picture scaled from the same texture: within one of twice the size.
    EXPECT_NEAR(toon->data->width(), 2 * width, 1);
    EXPECT_NEAR(toon->data->height(), 2 * height, 1);
    EXPECT_EQ(toon->localRect.getWidth(), toon->data->width()) << "the blit's box follows its picture";

    // Turned round, the same texture is drawn mirrored.
    const auto facing = toon->data;
    shown->flip();
    game.runFor(100ms);
    ASSERT_TRUE(shown->display().isStopped());
    toon = toonInView();
    ASSERT_TRUE(toon && toon->data);
    // The loop below reads both pictures over the same columns, so their widths have to agree
    // first.
    ASSERT_EQ(toon->data->width(), facing->width());
    int differing = 0;
    // In a picture 10 pixels wide, column 0 is compared with column 9 of the earlier one. Counting
    // the misses gives one failure instead of one for each pixel.
    for (int y = 0; y < facing->height(); ++y) {
        for (int x = 0; x < facing->width(); ++x)
            differing += toon->data->getPixel32(x, y) != facing->getPixel32(facing->width() - 1 - x, y);
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(Overlay, MarkersStandOverTheirBuildingsAsTheSoftwareViewDrawsThem) {
    game.start();
    const auto* cottage = find("cottage");
    ASSERT_TRUE(cottage);
    auto& layer = engine::Command::instance().uiLayer();
    // With the software view off, a marker stands at the object's own projection point.
    EXPECT_EQ(layer.anchorOf(*cottage), cottage->projectionPoint);

    for (const std::string_view mode : {"top", "side", "sloped"}) {
        SCOPED_TRACE(mode);
        Diagnostics::exec(fmt::format("isoview {}", mode));
        game.runFor(500ms);
        // The anchor is a point within the overlay layer, while pick() takes a point on the
        // screen, hence the conversion.
        const Point anchor = engine::LayerManager::ISO_OVERLAYS().localToGlobal(layer.anchorOf(*cottage));
        // Just above the building's foot, where its walls are.
        EXPECT_EQ(IsoViewOverlay::instance().pick(anchor - Point(0, 20)), "cottage");
    }
    Diagnostics::exec("isoview off");
    EXPECT_EQ(layer.anchorOf(*cottage), cottage->projectionPoint) << "back with the world's view";
}

} // namespace
} // namespace mirel::legacy
