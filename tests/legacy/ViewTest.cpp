/*
 * Checks the isometric view by drawing small scenes and comparing pixels, composed areas and
 * pending redraws, then checks its object buffer alone for picking, dirty regions and slices. The
 * view tests take a settled, drawn view from drawnView, change it and pass it through frame, which
 * lists the shared objects again before it updates. Pixels are probed in projection space, less
 * the view's corner. The buffer tests draw nothing: an object is changed, flagged with blitDirty
 * and listed again through setObjects before the buffer is asked.
 */
#include "IsoTest.h"
#include "engine/Command.h"
#include "legacy/IsoObj.h"
#include "platform/display/BitmapData.h"

namespace mirel::legacy {
namespace {

using engine::ViewModeEnum;

// The top byte of argb is the alpha, so 0x80FFD080 gives a picture that is half seen through.
std::shared_ptr<display::BitmapData> block(int width, int height, std::uint32_t argb) {
    return std::make_shared<display::BitmapData>(width, height, true, argb);
}

/// An object of one colour whose bottom middle stands on a point of projection space.
struct Standing : IsoObj {
    // The picture must not be null, as its size gives the rectangle: 60 by 50 becomes {-30, -50,
    // 30, 0}. The right side is the width less the left half, so that an odd width keeps its last
    // column: 5 gives -2 to 3.
    Standing(Point at, std::shared_ptr<display::BitmapData> picture, double sort) {
        data = std::move(picture);
        projectionPoint = at;
        localRect = {-data->width() / 2, -data->height(), data->width() - data->width() / 2, 0};
        sortIndex = sort;
        nudgeSortIndex = 0;
    }
};

class Views : public IsoTest {
protected:
    /// A drawn view of a 12 by 12 hill in that mode, with two objects.
    std::unique_ptr<IsoView> drawnView(const ViewModeEnum& mode, IntRect at = {-240, 40, 240, 340}) {
        auto view = std::make_unique<IsoView>(nullptr);
        view->viewChanged(mode);
        view->setSize(at.getWidth(), at.getHeight());
        // Placed after setSize, which leaves the corner of a new view at (0, 0) and sets only how
        // large it is.
        view->view = at;
        view->allowDraw = true;
        view->setScale(0.125);
        // One peak of height 5 at column 6, row 6, falling by one for each step along a row or
        // column: column 3 of row 6 has height 2, and cells five or more steps away stay at 0.
        std::vector<std::uint32_t> heights(144, 0);
        for (int i = 0; i < 144; ++i)
            heights[std::size_t(i)] += std::uint32_t(std::max(0, 5 - std::abs(i % 12 - 6) - std::abs(i / 12 - 6)));
        std::vector<std::uint32_t> ids(144, 1);
        // Twelve is no multiple of five, so the second tile shifts from row to row: columns 0, 5
        // and 10 in the first, 3 and 8 in the second.
        for (int i = 0; i < 144; i += 5)
            ids[std::size_t(i)] = 2;
        view->setMap(makeMap(view->projection, 12, 12, ids, heights));
        // Runs past the quiet time, so that a redraw held back by the setup does not fall into the
        // test's own frames.
        runFor(IsoView::REDRAW_QUIESCE + 50ms);
        frame(*view);
        return view;
    }

    // The lists are handed over before update, so that a move made since the last frame is seen by
    // it. The buffers get pointers to the fixture's members, which outlive the views that the
    // tests hold.
    void frame(IsoView& view) {
        view.objectBuffer().setObjects({&_house, &_tree});
        view.lightBuffer().setLights({&_lamp});
        view.update();
    }

    // In projection space the house covers x -30 to 30 and y 150 to 200, the tree x -70 to -50 and
    // y 80 to 150, the lamp x 25 to 55 and y 204 to 220. None overlaps another, so a probed pixel
    // belongs to one of them at most.
    Standing _house{{0, 200}, block(60, 50, 0xFFB04030), 14};
    Standing _tree{{-60, 150}, block(20, 70, 0xFF2E6B30), 9};
    Standing _lamp{{40, 220}, block(30, 16, 0x80FFD080), 0};
};

TEST_F(Views, APanScrollsToTheSamePixelsAsAFullRedraw) {
    for (const ViewModeEnum* mode : {&ViewModeEnum::SLOPED, &ViewModeEnum::FLAT_ISO, &ViewModeEnum::TOP}) {
        auto panned = drawnView(*mode);
        // The world point under a spot 10 pixels right of and 5 above the middle moves there.
        const Point middle((panned->view.x1 + panned->view.x2) / 2.0, (panned->view.y1 + panned->view.y2) / 2.0);
        Point target;
        // The middle of the default view is (0, 190), so this asks for the world point under (10,
        // 185). Centring on it carries the view 10 pixels right and 5 up.
        panned->screenOffSetToWorldOffset(middle.x + 10, middle.y - 5, target);
        panned->centerOnXYZ(target.x, target.y, 0);
        EXPECT_FALSE(panned->fullRedrawPending()) << "it scrolls";
        frame(*panned);

        // Built at the place the pan ended, so both bitmaps cover the same rectangle and can
        // differ only by how they were drawn.
        auto fresh = drawnView(*mode, panned->view);
        EXPECT_EQ(panned->drawBitmap().data, fresh->drawBitmap().data) << mode->label;
        // Two empty bitmaps would be equal too. More than 50000 of the 144000 pixels must
        // therefore hold something.
        EXPECT_GT(std::ranges::count_if(fresh->drawBitmap().data, [](std::uint32_t pixel) { return pixel != 0; }),
                  50000)
            << "the terrain shows";
    }
}

TEST_F(Views, AStillSceneComposesNothingAndAMoveOnlyWhatItTouches) {
    auto view = drawnView(ViewModeEnum::SLOPED);
    EXPECT_EQ(view->composedPixels(), 480u * 300u);
    // Nothing is flagged since the first frame, so listing the same objects again must not cost a
    // single pixel.
    frame(*view);
    EXPECT_EQ(view->composedPixels(), 0u);
    _tree.projectionPoint = _tree.projectionPoint + Point(4, 0);
    _tree.blitDirty = true;
    frame(*view);
    // The tree covered x -70 to -50 and now covers -66 to -46. One rectangle from -70 to -46 holds
    // both, 24 wide, where two separate ones would count 40 columns.
    EXPECT_EQ(view->composedPixels(), 24u * 70u) << "where the tree was and is, merged";
}

TEST_F(Views, TwoPansInOneFrameRedrawEverything) {
    auto view = drawnView(ViewModeEnum::SLOPED);
    Point first;
    // 150 + 40 is the middle of the view's height in projection space, so the first pan goes 10
    // right and 7 down.
    view->screenOffSetToWorldOffset(10, 150 + 40 + 7, first);
    view->centerOnXYZ(first.x, first.y, 0);
    Point second;
    // Measured from the first middle and not from the panned one: the view ends 20 left and 30
    // down of where it began, a second step of -30 and 23.
    view->screenOffSetToWorldOffset(-20, 150 + 40 + 30, second);
    view->centerOnXYZ(second.x, second.y, 0);
    // One pan alone scrolls, as the test above shows. A second before the frame gives the scroll
    // up for a full redraw, which must still end in the right pixels.
    EXPECT_TRUE(view->fullRedrawPending());
    frame(*view);
    auto fresh = drawnView(ViewModeEnum::SLOPED, view->view);
    EXPECT_EQ(view->drawBitmap().data, fresh->drawBitmap().data);
}

TEST_F(Views, APanStepLeavesTheUncoveredStrips) {
    auto view = std::make_unique<IsoView>(nullptr);
    view->viewChanged(ViewModeEnum::TOP);
    view->allowDraw = true;
    // In the top view one world unit is 64 pixels: (10, -5) pixels from the middle of (0, 0)-(480, 300).
    view->centerOnXYZ((240 + 10) / 64.0, (150 - 5) / 64.0, 0);
    EXPECT_EQ(view->view, (IntRect{10, -5, 490, 295}));
    // The view is 480 wide and moves 481 to the right, so no column of the old picture could be
    // used again.
    view->centerOnXYZ((250 + 481) / 64.0, 145 / 64.0, 0);
    EXPECT_TRUE(view->fullRedrawPending()) << "a step wider than the view redraws";
}

TEST_F(Views, AZoomShowsTheOldPictureScaledAndRedrawsOnceItSettles) {
    auto view = drawnView(ViewModeEnum::SLOPED);
    engine::Command::instance();
    // The zoom stops the view's own drawing and pauses rendering at once; both come back together
    // when the steps have ended.
    view->setZoom(2);
    EXPECT_FALSE(view->allowDraw);
    EXPECT_TRUE(engine::Command::instance().pauseRender());
    for (int step = 0; step < 2; ++step) {
        runFor(100ms);
        view->setZoom(2.25 + step * 0.25);
    }
    // The steps fall at 0, 100 and 200 ms, and this ends at 550. Counted from the first step, the
    // 400 ms would be over; counted from the last, only 350 have passed. The next 100 ms bring
    // that to 450.
    runFor(350ms);
    EXPECT_TRUE(view->quiescing()) << "400 ms after the last step, not the first";
    runFor(100ms);
    EXPECT_FALSE(view->quiescing());
    EXPECT_TRUE(view->allowDraw);
    EXPECT_FALSE(engine::Command::instance().pauseRender());
    EXPECT_TRUE(view->fullRedrawPending());
}

TEST_F(Views, TheCanvasPreviewsAZoomAboutTheMiddle) {
    auto canvas = std::make_shared<display::RasterView>();
    IsoView view(canvas);
    view.allowDraw = true;
    view.setMap(makeMap(view.projection, 4, 4, std::vector<std::uint32_t>(16, 1)));
    // The middle of the 480 by 300 view must stay in place, so the canvas moves by 240 - 2 * 240 =
    // -240 and 150 - 2 * 150 = -150.
    view.setZoom(2);
    EXPECT_EQ(canvas->scaleX(), 2);
    EXPECT_EQ(canvas->position(), Point(-240, -150));
}

TEST_F(Views, DestroyEndsEverythingItStarted) {
    engine::Command::instance();
    auto view = drawnView(ViewModeEnum::STEPPED);
    view->setZoom(1.5);
    EXPECT_TRUE(engine::Command::instance().pauseRender());
    view->destroy();
    // The view mode is shared by all views, so destroy has to put it back from STEPPED for whoever
    // comes next.
    EXPECT_EQ(IsoView::VIEW_MODE(), ViewModeEnum::TOP);
    EXPECT_FALSE(engine::Command::instance().pauseRender());
    EXPECT_FALSE(view->quiescing());
    // These late calls are checked by getting through them. Running twice the quiet time lets a
    // timer that they might have started go off before the last update.
    view->setZoom(3);
    view->viewChanged(ViewModeEnum::SLOPED);
    runFor(IsoView::REDRAW_QUIESCE * 2);
    view->update();
}

TEST_F(Views, SizesAreEvenAndAZeroSideIsIgnored) {
    IsoView view(nullptr);
    // An odd side is rounded up to the next even number, 481 to 482. The bitmap follows the view,
    // and a call with a zero side changes neither.
    view.setSize(481, 300);
    EXPECT_EQ(view.view, (IntRect{0, 0, 482, 300}));
    view.setSize(0, 300);
    EXPECT_EQ(view.view.getWidth(), 482);
    EXPECT_EQ(view.drawBitmap().width, 482);
}

TEST_F(Views, TheColourFilterComesBeforeTheLights) {
    auto view = drawnView(ViewModeEnum::FLAT_ISO);
    // The three colour rows are all zero and the last row keeps alpha as it is, so what passes the
    // filter turns black without vanishing.
    view->addColorMatrixFilter(display::ColorMatrix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    frame(*view);
    // Takes the view's corner off a projection point to find its pixel: (0, 180) in the view
    // {-240, 40, 240, 340} is pixel (240, 140).
    const auto at = [&](Point projection) {
        return view->drawBitmap().getPixel32(int(projection.x) - view->view.x1, int(projection.y) - view->view.y1);
    };
    EXPECT_EQ(at({0, 180}) & 0xFFFFFF, 0u) << "the house is filtered to black";
    // The point lies inside the lamp and right of the house. A lamp filtered like the objects
    // would have a red of 0 here.
    EXPECT_GT(at({40, 212}) >> 16 & 0xFF, 0x60u) << "the lamp's light keeps its colour";
}

TEST_F(Views, HalfAlphaOrABlendModeDrawsObjectsOverTheTerrain) {
    auto view = drawnView(ViewModeEnum::FLAT_ISO);
    const auto houseAt = [&] { return view->drawBitmap().getPixel32(0 - view->view.x1, 180 - view->view.y1); };
    EXPECT_EQ(houseAt(), 0xFFB04030u);
    view->setObjectAlpha(100);
    // The house has not moved, so it is flagged by hand to have its pixels composed again with the
    // new setting.
    _house.blitDirty = true;
    frame(*view);
    EXPECT_NE(houseAt(), 0xFFB04030u) << "half seen";
    // The alpha of 100 still holds here, so this frame draws the house with both the alpha and the
    // blend mode.
    _house.hasBlendMode = true;
    _house.blendMode = "multiply";
    _house.blitDirty = true;
    frame(*view);
    EXPECT_NE(houseAt(), 0xFFB04030u);
}

TEST_F(Views, DebugOverlaysFrameRedrawnRegionsAndMarkSlices) {
    struct Marked : Standing {
        using Standing::Standing;
        bool showSlices() const override { return true; }
    };
    auto view = drawnView(ViewModeEnum::FLAT_ISO);
    view->toggleDirtyRect();
    view->toggleSlices();
    Marked marked({100, 300}, block(40, 30, 0xFF808080), 5);
    // Uses update directly, since frame would list the house and tree alone. The marked object
    // covers x 80 to 120 and y 270 to 300, so column 79 carries the frame, 80 is free of it and 81
    // shows the slice's outline.
    view->objectBuffer().setObjects({&_house, &_tree, &marked});
    view->update();
    const auto at = [&](int x, int y) { return view->drawBitmap().getPixel32(x - view->view.x1, y - view->view.y1); };
    EXPECT_EQ(at(80 - 1, 270), 0xFF3333FFu) << "the frame lies just outside the region";
    EXPECT_EQ(at(80, 270) == 0xFF3333FFu, false);
    EXPECT_EQ(at(80 + 1, 270 + 15), 0xFF0000FFu) << "the slice's outline";

    // Switched off, the frames go: the whole view is drawn again.
    view->toggleDirtyRect();
    view->update();
    EXPECT_NE(at(80 - 1, 270), 0xFF3333FFu);
}

// Two objects of 20 by 20: an opaque one behind, and one in front with alpha 0x30, or 48, which
// alone is pickable. The context is set before any objects are listed, since they are placed
// against that view and projection.
class Picking : public IsoTest {
protected:
    Picking() {
        _objects.setContext(_view, _projection);
        _back.data = block(20, 20, 0xFF0000FF);
        _back.localRect = {0, 0, 20, 20};
        _back.sortIndex = 1;
        _front.data = block(20, 20, 0x30FF0000);
        _front.localRect = {0, 0, 20, 20};
        _front.sortIndex = 2;
        _front.pickable = true;
        _objects.setObjects({&_back, &_front});
    }

    IntRect _view{100, 100, 200, 200};
    IsoProjection _projection;
    ObjectBuffer _objects;
    IsoObj _back;
    IsoObj _front;
};

// Points are counted from the view's corner at (100, 100), so (10, 10) falls on pixel (10, 10) of
// the back object and (5, 10) of the front one. Alpha 48 still takes the pick; 47 lets it through
// to the object behind.
TEST_F(Picking, TakesTheFrontmostPixelThatIsOpaqueEnough) {
    _back.projectionPoint = {100, 100};
    _front.projectionPoint = {105, 100};
    _back.blitDirty = _front.blitDirty = true;
    _objects.setObjects({&_back, &_front});
    EXPECT_EQ(_objects.getObjectUnderPoint({10, 10}), &_front) << "alpha 48";
    _front.data->setPixel32(5, 10, 0x2FFF0000);
    EXPECT_EQ(_objects.getObjectUnderPoint({10, 10}), &_back) << "alpha 47";
    EXPECT_EQ(_objects.getObjectUnderPoint({2, 10}, true), nullptr) << "the back one is not pickable";

    // Each flag in turn hides the back object even from a pick that does not ask for pickable
    // ones. The list is not set again, so the flags count at the time of the pick.
    for (bool IsoObj::*flag : {&IsoObj::isLight, &IsoObj::isScenery, &IsoObj::isPlacement}) {
        _back.*flag = true;
        EXPECT_EQ(_objects.getObjectUnderPoint({2, 10}), nullptr);
        _back.*flag = false;
    }
}

TEST_F(Picking, AMovedObjectRedrawsWhereItIsAndWhereItWas) {
    _back.localRect = {0, 0, 40, 80};
    _back.projectionPoint = {100, 100};
    _back.blitDirty = true;
    _objects.setObjects({&_back});
    // Takes the first appearance out of the way: drawComplete makes the present place the one that
    // the next move is measured from.
    _objects.getDirtyRegions();
    _objects.drawComplete();
    _back.projectionPoint = {120, 100};
    _back.blitDirty = true;
    _objects.setObjects({&_back});
    // The new place comes first, then the old. The buffer reports both although they overlap from
    // x 120 to 140.
    EXPECT_EQ(_objects.getDirtyRegions(), (std::vector<IntRect>{{120, 100, 160, 180}, {100, 100, 140, 180}}));
    _objects.drawComplete();

    _back.projectionPoint = {500, 500};
    _back.blitDirty = true;
    _objects.setObjects({&_back});
    EXPECT_EQ(_objects.getDirtyRegions(), (std::vector<IntRect>{{120, 100, 160, 180}})) << "it left the view";
    EXPECT_TRUE(_objects.objects().empty());
}

// The switch for slicing is shared by all buffers, so it is turned on here and off again at the
// end.
TEST_F(Picking, SlicesAreListedAloneAndReducedToTheirObject) {
    ObjectBuffer::allowSlicing() = true;
    _projection.setupTransform(&ViewModeEnum::SLOPED);
    _back.canSlice = true;
    _back.localRect = {0, 0, 64, 20};
    _back.projectionPoint = {100, 100};
    _back.blitDirty = true;
    _objects.setObjects({&_back});
    ASSERT_TRUE(_back.hasSlices);
    EXPECT_EQ(_objects.getObjectsInRegion({120, 100, 150, 110}).size(), 2u);
    // The same area as above, counted from the view's corner: x 120 to 150 becomes 20 to 50. Both
    // slices found there stand for one object, which is listed once.
    EXPECT_EQ(_objects.getObjectsInRect({20, 0, 50, 10}), std::vector<IsoObj*>{&_back});

    _projection.setupTransform(&ViewModeEnum::TOP);
    _back.blitDirty = true;
    _objects.setObjects({&_back});
    EXPECT_FALSE(_back.hasSlices) << "slices of a diamond layout do not outlive it";
    ObjectBuffer::allowSlicing() = false;
}

} // namespace
} // namespace mirel::legacy
