/*
 * Checks how stick figures are turned into pixels, and how the bitmaps behind them are cut, shared
 * and recorded. The fixture puts a mesh in a figure, the figure in a scene and the scene in a
 * view; rendering draws onto a canvas sprite, which is copied to a bitmap whose pixels the tests
 * read. Some tests stop earlier, at the styles a texture gives the mesh's lines, or work on a head
 * or a sprite sheet alone. Sharing is tested by comparing pointers, changes by comparing pixels or
 * records.
 */
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "skeleton/stickPeople/lineStyles/HeadStyles.h"
#include "skeleton/stickPeople/scene/StickView.h"
#include "support/GameTest.h"

#include <cmath>

namespace mirel::skeleton {
namespace {

/// Red shaded for a node four tenths of the way from the farthest line's depth to the nearest's.
constexpr std::uint32_t RED = 0xFF660000;
// Zero alpha as well as zero colour, so a pixel that nothing was drawn on differs from one shaded
// to black, which is 0xFF000000.
constexpr std::uint32_t CLEAR = 0;

/// A cross of two bones seen from the front, 100 pixels square: "across" lies at depth `acrossDepth`,
/// "upright" at depth 10.
struct Drawing : GameTest {
    // Fills the mesh and hooks it up to the view. A null style leaves that bone unstyled. The
    // tests rely on the order of the lines: index 0 is "across", index 1 is "upright". With
    // perspective off, depth does not move a point on the picture: model x from -30 to 30 falls on
    // pixels 20 to 80, and the bones cross at (50, 50).
    void build(double acrossDepth, std::shared_ptr<ALineStyle> across, std::shared_ptr<ALineStyle> upright) {
        mesh->addVertex("left", -30, 0, acrossDepth, 6, true);
        mesh->addVertex("right", 30, 0, acrossDepth, 6, true);
        mesh->addVertex("low", 0, -30, 10, 6, true);
        mesh->addVertex("high", 0, 30, 10, 6, true);
        mesh->addLine("across", "left", "right", {}, {}, std::move(across));
        mesh->addLine("upright", "low", "high", {}, {}, std::move(upright));
        figure->setMesh(mesh);
        scene.addFigure(figure);
        view.setSize(100, 100);
        view.camera().usePerpective = false;
    }

    // Renders the scene as it stands now and copies it to the bitmap. The fill comes first because
    // drawing lays the canvas over what the bitmap already holds, so an earlier picture would show
    // through. The result is a reference to the one bitmap of the fixture: a later call overwrites
    // it, so pixels to be compared across calls must be read out before.
    display::BitmapData& picture() {
        view.render();
        bitmap.fillRect(bitmap.rect(), CLEAR);
        bitmap.draw(*canvas);
        return bitmap;
    }

    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::shared_ptr<Figure> figure = std::make_shared<Figure>();
    StickScene scene;
    std::shared_ptr<display::Sprite> canvas = create<display::Sprite>();
    // Bound to the canvas and the scene, so it must be declared after both: members are
    // initialised in the order of their declaration.
    StickView view{*canvas, scene};
    display::BitmapData bitmap{100, 100, true, 0};
};

TEST_F(Drawing, BonesAreDrawnFarthestFirstAndShadedByDepth) {
    build(0, std::make_shared<ThickLine>(0xFF0000), std::make_shared<ThickLine>(0x00FF00));
    auto& p = picture();
    // The near bone lies over the far one where they cross; the far one is shaded to black.
    EXPECT_EQ(p.getPixel32(50, 50), RED);
    EXPECT_EQ(p.getPixel32(50, 30), 0xFF000000);
    // The upright bone ends at y = 20 and its cap reaches six pixels further, to 14, which leaves
    // y = 10 untouched.
    EXPECT_EQ(p.getPixel32(50, 10), CLEAR);
    // The caps round the bone past its ends, by its radius.
    EXPECT_EQ(p.getPixel32(82, 50), RED);
    // The right end is at x = 80 and the radius is 6, so the cap stops near 86: 82 is inside and
    // 88 outside. The next point lies eight pixels off the axis of "across" and ten off that of
    // "upright", beyond both radii.
    EXPECT_EQ(p.getPixel32(88, 50), CLEAR);
    EXPECT_EQ(p.getPixel32(40, 42), CLEAR);

    EXPECT_GT(view.minZ, view.maxZ);
    // The range is a signed difference. As minZ is the greater of the two here, it is negative and
    // cannot be read as a length.
    EXPECT_EQ(view.ZRange, view.maxZ - view.minZ);

    // Turned half about, the upright bone comes nearer and covers the crossing.
    figure->root().quaternion.setRotation({0, 1, 0, 0});
    // The half turn about the y axis negates depth, so 10 becomes -10 while "across" stays at 0.
    // The green bone now takes the shade that red had: 0x66 is 102, four tenths of 255.
    EXPECT_EQ(picture().getPixel32(50, 50), 0xFF006600);
}

TEST_F(Drawing, InvisibleAndUnstyledBonesAreLeftOutUnlessAStyleIsForced) {
    build(0, nullptr, std::make_shared<ThickLine>(0x00FF00));
    // The two bones are left out for different reasons: "across" has no style, "upright" has one
    // but is hidden.
    figure->lines()[1]->visible = false;
    EXPECT_EQ(picture().getPixel32(50, 50), CLEAR);

    view.forceStyle = std::make_shared<Outline>(0xFFFF00);
    // Copied out as a value, since the next call to picture() redraws the bitmap. The forced style
    // reaches the unstyled bone, whose left end is here, but does not bring back the hidden one
    // checked below.
    const auto forced = picture().getPixel32(20, 50);
    EXPECT_EQ(forced >> 24, 0x40u);
    EXPECT_EQ(picture().getPixel32(50, 30), CLEAR);
}

TEST_F(Drawing, AGradientRunsFromTheFirstColourToTheSecond) {
    build(0, std::make_shared<DualColor>(0xFF0000, 0x0000FF), nullptr);
    auto& p = picture();
    // Two pixels in from either end of a bone 60 pixels long, about a thirtieth of the way along.
    // The blend already holds a little of the other colour there, so the checks ask for a fourfold
    // lead and not for a pure colour.
    const auto left = p.getPixel(22, 50), right = p.getPixel(78, 50);
    EXPECT_GT(left >> 16 & 0xFF, 4 * (left & 0xFF));
    EXPECT_GT(right & 0xFF, 4 * (right >> 16 & 0xFF));
}

TEST_F(Drawing, ATextureStripLaysTheModelsPictureAlongTheBone) {
    // Left half of the model's picture orange, right half blue.
    display::BitmapData texture(64, 64, true, 0xFFFF8800);
    texture.fillRect({32, 0, 32, 64}, 0xFF0044FF);
    // The bones are added here and not through build(), which passes styles of its own; these
    // lines must get theirs from the texture.
    mesh->addVertex("left", -30, 0, 0, 6, true);
    mesh->addVertex("right", 30, 0, 0, 6, true);
    mesh->addLine("across", "left", "right");
    // The line is styled from an empty picture first and given the real one afterwards, so the
    // colours read below must come from the second step.
    LineStyleManager::styleMesh(*mesh, std::make_shared<display::BitmapData>(64, 64, true, 0));
    mesh->setTexture(std::shared_ptr<display::BitmapData>(texture.clone()));
    figure->setMesh(mesh);
    scene.addFigure(figure);
    view.setSize(100, 100);
    view.camera().usePerpective = false;

    ASSERT_TRUE(std::dynamic_pointer_cast<CylindricalBitmap>(figure->lines()[0]->style));
    auto& p = picture();
    // Pixel 30 is ten of sixty pixels along the bone, a sixth, and so in the orange half; pixel 70
    // is five sixths along, in the blue half.
    EXPECT_EQ(p.getPixel(30, 50), 0xFF8800u);
    EXPECT_EQ(p.getPixel(70, 50), 0x0044FFu);
}

TEST_F(Drawing, TheRecordOfARenderTellsTheSamePictureFromAnother) {
    display::BitmapData texture(64, 64, true, 0xFFFF8800);
    mesh->addVertex("left", -30, 0, 0, 6, true);
    mesh->addVertex("right", 30, 0, 0, 6, true);
    mesh->addVertex("low", 0, -30, 10, 6, true);
    mesh->addVertex("high", 0, 30, 10, 6, true);
    mesh->addLine("across", "left", "right");
    // Given its own style, which draws a gradient without a bitmap. The strip of "across" is
    // therefore the single bitmap in the record.
    mesh->addLine("upright", "low", "high", "Shade", {}, std::make_shared<DualColor>(0xFF0000, 0x0000FF));
    mesh->setTexture(std::shared_ptr<display::BitmapData>(texture.clone()));
    figure->setMesh(mesh);
    scene.addFigure(figure);
    view.setSize(100, 100);
    view.camera().usePerpective = false;

    const auto drawn = [&] {
        view.render();
        return view.drawing();
    };
    // Kept as a copy, so that later renders can be compared with it.
    const StickDrawing first = drawn();
    ASSERT_TRUE(first.recorded);
    ASSERT_EQ(first.bitmaps.size(), 1u);
    EXPECT_EQ(drawn().hash(), first.hash());
    // The digest, which keys the pictures kept, tells them apart as the record does.
    const auto same = [&] {
        // Renders afresh on each call, so a change to the pose, camera or lines is picked up
        // without further steps.
        const StickDrawing now = drawn();
        EXPECT_EQ(now.digest() == first.digest(), now == first);
        return now == first;
    };
    EXPECT_TRUE(same());
    EXPECT_EQ(first.digest().size(), 32u);

    // Each thing that changes the picture changes the record, and the pose put back gives it back.
    const Quat4d resting = figure->root().quaternion;
    // A turn of about 0.0002 radians, far too small to move a bone by a pixel. The record must
    // still differ, as it compares what was drawn and not the finished pixels.
    figure->root().quaternion.setRotation({0, 0.0001, 0, 1});
    EXPECT_FALSE(same());
    figure->root().quaternion.setRotation(resting);
    EXPECT_TRUE(same());
    view.camera().zoom = 1.5;
    EXPECT_FALSE(same());
    // Put back before the next change, so that the comparison below fails on account of the hidden
    // line alone.
    view.camera().zoom = 1;
    figure->lines()[1]->visible = false;
    EXPECT_FALSE(same());
    figure->lines()[1]->visible = true;
    EXPECT_TRUE(same());
    // The strip itself is painted over: the same calls draw another picture.
    std::const_pointer_cast<display::BitmapData>(first.bitmaps[0].first)->fillRect({0, 0, 4, 4}, 0xFF000000);
    EXPECT_FALSE(same());

    // A clip stacked between the layers is not written down, so the record does not stand for the picture.
    view.addClip(create<display::Sprite>());
    // Read without rendering again: adding the clip is enough to withdraw the record, and the next
    // render makes a valid one.
    EXPECT_FALSE(view.drawing().recorded);
    EXPECT_TRUE(drawn().recorded);
}

TEST_F(Drawing, AModelOfHugeRadiiGetsStripsNoLargerThanItsPictureCanFill) {
    mesh->addVertex("a", 0, 0, 0, 1e9, true);
    mesh->addVertex("b", 0, 1e9, 0, 1e9, true, "a");
    mesh->addLine("big", "a", "b");
    // Starts and ends at the same vertex, so its length is zero; its strip must still be at least
    // one pixel each way.
    mesh->addLine("zero", "a", "a");
    mesh->setTexture(std::make_shared<display::BitmapData>(256, 256, true, 0xFF336699));
    for (const auto& line : mesh->lines) {
        const auto& strip = std::dynamic_pointer_cast<BitMapLine>(line->style)->getArt();
        // The limit is twice the side of the 256 pixel picture, however large the radii of 1e9
        // would make the strip.
        EXPECT_LE(std::max(strip->width(), strip->height()), 512) << line->label;
        EXPECT_GE(std::min(strip->width(), strip->height()), 1) << line->label;
    }
}

TEST_F(Drawing, FiguresOfOneModelAndMaterialShareTheStripsOfTheirLines) {
    // Builds a separate mesh on each call, so strips found to be the same object were shared
    // between meshes and not merely within one.
    const auto styled = [](const std::shared_ptr<display::BitmapData>& material) {
        auto made = std::make_shared<Mesh>();
        made->addVertex("left", -30, 0, 0, 6, true);
        made->addVertex("right", 30, 0, 0, 6, true);
        made->addVertex("low", 0, -30, 10, 6, true);
        made->addLine("across", "left", "right");
        made->addLine("down", "left", "low");
        made->setTexture(material);
        return made;
    };
    const auto strip = [](const Mesh& styledMesh, std::size_t line) {
        return std::dynamic_pointer_cast<BitMapLine>(styledMesh.lines.at(line)->style)->getArt();
    };
    const auto material = std::make_shared<display::BitmapData>(64, 64, true, 0xFFFF8800);
    const auto first = styled(material);
    const auto second = styled(material);
    EXPECT_EQ(strip(*first, 0), strip(*second, 0));
    EXPECT_EQ(strip(*first, 1), strip(*second, 1));
    EXPECT_NE(strip(*first, 0), strip(*first, 1));

    // Another material, or the same one painted over, draws strips of its own.
    const auto repainted = material->clone();
    repainted->fillRect(repainted->rect(), 0xFF0000FF);
    const auto third = styled(repainted);
    EXPECT_NE(strip(*third, 0), strip(*first, 0));
    // Different pointers could still hold equal pixels, so the contents are compared too: the blue
    // material must really have been used.
    EXPECT_NE(strip(*third, 0)->getVector(strip(*third, 0)->rect()),
              strip(*first, 0)->getVector(strip(*first, 0)->rect()));
}

TEST_F(Drawing, ATextureSlotOutsideTheAreasGetsNoStyle) {
    mesh->addVertex("a", 0, 0, 0, 2, true);
    mesh->addVertex("b", 0, 10, 0, 2, true, "a");
    // Slot 24 is accepted and 25 is the first number past the areas. The other two lines cover a
    // negative number and a word that is no number at all; all three are left with a null style.
    mesh->addLine("ok", "a", "b", "Sheet3dv4", "24");
    mesh->addLine("far", "a", "b", "Sheet3dv4", "25");
    mesh->addLine("odd", "a", "b", "Sheet3dv4", "-1");
    mesh->addLine("word", "a", "b", "Sheet3dv4", "hat");
    mesh->setTexture(std::make_shared<display::BitmapData>(256, 256, true, 0xFF336699));
    EXPECT_TRUE(std::dynamic_pointer_cast<SlidingCylindricalBitmap>(mesh->lines[0]->style));
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(mesh->lines[i]->style, nullptr) << mesh->lines[i]->label;
}

TEST_F(Drawing, AHeadShowsTheFrameOfItsFacingAndKeepsItUntilAnotherIsClearlyNearer) {
    // Four one-colour frames.
    display::BitmapData sheet(16, 4, true, 0);
    const std::uint32_t colours[] = {0xFFAA0000, 0xFF00AA00, 0xFF0000AA, 0xFFAAAA00};
    for (int frame = 0; frame < 4; ++frame)
        sheet.fillRect({double(frame * 4), 0, 4, 4}, colours[frame]);
    auto head = std::make_shared<SheetFlatHead>();
    head->sheet.setBitmap(sheet, 4, 4);
    build(0, head, nullptr);

    // Seen face on, the nearest of the four directions is the third frame.
    EXPECT_EQ(picture().getPixel32(20, 50), colours[2]);
    figure->root().quaternion.setRotation({0, 1, 0, 0});
    EXPECT_EQ(picture().getPixel32(80, 50), colours[1]);

    // Turning slowly, a frame is kept for a while after another direction has become the nearest.
    SheetFlatHead turning;
    // A fresh head is used because chooseFrame depends on the frames chosen before. The loop makes
    // one full turn in about 629 steps of 0.01 radians and counts those where the chosen frame is
    // not the nearest. Some must be found, or no frame is being held; fewer than 100 means less
    // than one radian in total, so the frames still follow the turn.
    const auto& directions = SheetFlatHead::directions();
    int heldPast = 0;
    for (double heading = 0; heading < 2 * M_PI; heading += 0.01) {
        Quat4d q;
        q.fromHeading(heading);
        Point3d facing{0, 0, 30};
        q.rotatePoint(facing);
        facing.scale(-1);
        const auto nearest = facing.findClosestPoint(directions);
        if (turning.chooseFrame(q) != nearest)
            ++heldPast;
    }
    EXPECT_GT(heldPast, 0);
    EXPECT_LT(heldPast, 100);
}

TEST_F(Drawing, AFlashHeadShowsOnlyWhileItsSwitchIsOn) {
    auto flash = std::make_shared<Sheet3dv3>();
    flash->sheet.setBitmap(display::BitmapData(8, 8, true, 0xFFFFFFFF), 16, 4);
    build(0, flash, nullptr);
    // This head is drawn at the right end of the bone, x = 80. While the switch is off nothing
    // takes its place there, not even a plain bone.
    EXPECT_EQ(picture().getPixel32(80, 50), CLEAR);
    flash->show = true;
    EXPECT_EQ(picture().getPixel32(80, 50), 0xFFFFFFFF);
}

TEST_F(Drawing, ACompositeHeadMergesItsLayersByNameAndSaysSoOnceABurstIsOver) {
    CompositeHead head;
    int changes = 0;
    head.events.addEventListener(Event::CHANGE, this, [&] { ++changes; });
    // Before a merge no pixel has any alpha, so the bounds of the pixels that differ from zero
    // alpha are empty.
    EXPECT_EQ(head.getBitmap()->getColorBoundsRect(0xFF000000, 0, false).width, 0);

    const auto movie = create<display::Sprite>();
    auto& eyes = movie->addNew<display::Sprite>();
    eyes.setName("F_EYES");
    eyes.graphics().beginFill(0x3a2418).drawRect(100, 100, 20, 20);
    movie->addNew<display::Sprite>().setName("F_TAIL_FEATHERS");
    head.merge(*movie);
    runFor(300ms);
    auto again = create<display::Sprite>();
    again->addNew<display::Sprite>().setName("B_HAT");
    head.merge(*again);
    runFor(400ms);
    // The second merge restarts the wait. By now 700 ms have passed since the first merge but 400
    // since the second, and nothing has been announced. At 600 ms after the second, one event has
    // come for both, so the wait lies between 400 and 600 ms.
    EXPECT_EQ(changes, 0);
    runFor(200ms);
    EXPECT_EQ(changes, 1);

    // The back layers lie above the front ones; the unknown layer was dropped.
    const auto& layers = head.head();
    // The count does not depend on what was merged: the two movies named just three children
    // between them. The eyes came with the first movie and outlast the second, which has none.
    EXPECT_EQ(layers.numChildren(), 21);
    EXPECT_EQ(layers.getChildIndex(*layers.getChildByName<display::DisplayObject>("F_EYES")), 6);
    EXPECT_EQ(layers.getChildByName<display::DisplayObject>("F_TAIL_FEATHERS"), nullptr);
    // Drawn, then drawn again mirrored: the eyes show on both sides.
    const auto bitmap = head.getBitmap();
    EXPECT_EQ(bitmap->getPixel32(110, 112), 0xFF3a2418u);
    // The eyes cover x from 100 to 119. Mirrored across a width of 896, x = 110 lands on 786,
    // inside their reflection.
    EXPECT_EQ(bitmap->getPixel32(896 - 110, 110), 0xFF3a2418u);
}

TEST(SpriteSheets, EveryCellIsCutAndTooSmallAPictureIsNot) {
    SpriteSheet sheet;
    sheet.setBitmap(display::BitmapData(71, 70, true, 0), 48, 7);
    EXPECT_TRUE(sheet.isLoaded);
    // The arguments are the number of frames and the columns. 48 frames in 7 columns need 7 rows,
    // and the cell left over is cut as well, giving 49. A cell is 71 / 7 = 10 pixels wide, with
    // the spare column of pixels dropped, and 70 / 7 = 10 high.
    EXPECT_EQ(sheet.sprites.size(), 49u);
    EXPECT_EQ(std::pair(sheet.spriteWidth, sheet.spriteHeight), std::pair(10u, 10u));

    SpriteSheet tiny;
    tiny.setBitmap(display::BitmapData(3, 3, true, 0), 48, 7);
    // Three pixels over seven columns leave cells of zero width, so nothing can be cut.
    EXPECT_FALSE(tiny.isLoaded);
}

TEST(SpriteSheets, SheetsCutAlikeFromOnePictureShareTheirFrames) {
    display::BitmapData picture(64, 16, true, 0xFF336699);
    auto first = std::make_unique<SpriteSheet>();
    SpriteSheet second;
    SpriteSheet halves;
    first->setBitmap(picture, 4, 4);
    second.setBitmap(picture, 4, 4);
    halves.setBitmap(picture, 2, 2);
    ASSERT_TRUE(first->isLoaded && second.isLoaded && halves.isLoaded);
    // Compares the pointers to the frames, not their pixels. The picture is all one colour, so
    // only identity can show whether frames are shared.
    EXPECT_EQ(first->sprites, second.sprites);
    EXPECT_NE(halves.sprites[0], first->sprites[0]);
    EXPECT_EQ(halves.spriteWidth, 32u);

    // Once the picture changes, its frames are cut anew; the old ones stay as they were.
    picture.setPixel32(0, 0, 0xFF000000);
    SpriteSheet changed;
    changed.setBitmap(picture, 4, 4);
    EXPECT_NE(changed.sprites[0], first->sprites[0]);
    EXPECT_EQ(changed.sprites[0]->getPixel32(0, 0), 0xFF000000u);
    // The old sheet's frame must own its pixels; if it were a view into the picture, the pixel
    // painted above would show here.
    EXPECT_EQ(first->sprites[0]->getPixel32(0, 0), 0xFF336699u);
}

} // namespace
} // namespace mirel::skeleton
