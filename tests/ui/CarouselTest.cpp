/*
 * Drives two carousels with input and time: a paged one turned by buttons and a gesture one pulled
 * by a finger. Items are boxes named after their row, so the tests learn what is shown by asking
 * the stage which object lies under a point. Slides and flings need frames to pass, so time is run
 * between an input and the look at its result.
 */
#include "Boxes.h"
#include "foundation/Utilities.h"
#include "support/GameTest.h"
#include "system/ui/carousel/CarouselUIController.h"
#include "system/ui/carousel/SlidingTransition.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::ui {
namespace {

using namespace display;

/// Three cells of 100 by 100, in a row at the stage's corner.
class CarouselTest : public GameTest {
protected:
    CarouselTest() {
        stage.resize(1024, 768);
        stage.addChild(skin);
        footprint.setName("carouselFootprint_mc");
        // Three times as wide as `blockingArt`: 300 by 100 of room for cells of 100 by 100 gives
        // the three cells.
        footprint.addChild(box("removeMeArt", 300, 100));
        footprint.addChild(box("blockingArt", 100, 100));
    }

    // Finds what a tap would hit, so an item that takes no taps goes unseen although it is drawn.
    // Gives "" where nothing is hit.
    std::string nameAt(Point point) const {
        const auto* target = stage.targetAt(point);
        return target ? target->name() : "";
    }

    Stage& stage = Stage::instance();
    // Has to stay declared before `footprint`, which is created inside it during initialisation.
    std::shared_ptr<MovieClip> skin = create<MovieClip>();
    MovieClip& footprint = skin->addNew<MovieClip>();
};

class PagedCarouselTest : public CarouselTest {
protected:
    // Seven items in pages of three: 0 to 2, 3 to 5, and 6 alone.
    struct SevenItems : IItemRenderFactory {
        int itemAmount() const override { return 7; }
        std::shared_ptr<DisplayObject> create(int index) override {
            return box(std::to_string(index), 100, 100);
        }
    };

    // Both points lie inside the buttons placed below, which reach from y 200 to 240, clear of the
    // cells.
    static constexpr Point NEXT_PAGE{10, 210};
    static constexpr Point LAST{60, 210};

    PagedCarouselTest() {
        skin->addChild(box("nextPage_btn", 40, 40, {0, 200}));
        skin->addChild(box("last_btn", 40, 40, {50, 200}));
        carousel->setupAuto(*skin, create<SevenItems>(), true);
        carousel->setTransition(create<SlidingTransition>(2000));
        controller->hookupUI(*skin, *carousel);
    }

    std::shared_ptr<Carousel> carousel = create<Carousel>();
    std::shared_ptr<CarouselUIController> controller = create<CarouselUIController>();
};

TEST_F(PagedCarouselTest, PagesAndReachesALastPageThatIsNotFull) {
    EXPECT_EQ(nameAt({250, 50}), "2");
    stage.tap(NEXT_PAGE);
    EXPECT_NE(nameAt({50, 50}), "3") << "items take no taps while they slide";
    runFor(300ms);
    EXPECT_EQ(nameAt({50, 50}), "3");

    stage.tap(LAST);
    runFor(300ms);
    EXPECT_EQ(nameAt({50, 50}), "6");
    // Counts the items of the page shown, not the seven of the list.
    EXPECT_EQ(carousel->items().size(), 1u);
}

TEST_F(PagedCarouselTest, ItsWindowMayCloseInMidSlide) {
    stage.tap(NEXT_PAGE);
    runFrames(2);
    // Takes the skin apart while its items still slide; the time run next covers what was left of
    // the slide.
    Utilities::breakUpMovie(*skin);
    EXPECT_NO_THROW(runFor(300ms));
}

class GestureCarouselTest : public CarouselTest {
protected:
    struct Item : CachedGestureItem {
        Item() { _setItemSprite(box("item", 100, 100)); }
        // Renames the sprite, so a reused item answers to the row it shows now.
        void setData(int row) { _sprite->setName(std::to_string(row)); }
    };
    struct Items : PooledItemFactory<int, Item> {
        std::shared_ptr<Item> makeItem() override {
            ++made;
            return create<Item>();
        }
        int made = 0;
    };

    GestureCarouselTest() {
        std::vector<int> rows(40);
        // Fills the rows with 0 to 39, so a name is also a position in the list.
        std::ranges::generate(rows, [row = 0]() mutable { return row++; });
        items->setData(rows);
        carousel.setup(footprint, items);
        footprint.addEventListener(MouseEvent::CLICK, this,
                                   [this](MouseEvent& click) { tapped += click.targetObject()->name(); });
    }

    /// Drags 200 to the left in ten frames, and lets go after the pause.
    void drag(Millis pause) {
        stage.handleInput(Input::move({250, 50}));
        stage.handleInput(Input::press({250, 50}));
        // From 230 down to 50 in steps of 20 makes ten moves, each with a frame of its own.
        for (double x = 230; x >= 50; x -= 20) {
            stage.handleInput(Input::move({x, 50}));
            runFrames();
        }
        // With no pause the list is let go at speed and runs on; after 200ms of rest it stays
        // where it was pulled.
        runFor(pause);
        stage.handleInput(Input::release({50, 50}));
        runFor(2s);
    }

    std::shared_ptr<Items> items = create<Items>();
    GestureCarousel carousel;
    std::string tapped;
};

TEST_F(GestureCarouselTest, ADragMovesTheListAndTapsNoItem) {
    drag(200ms);
    // The finger took hold of row 2 in the third cell and carried it 200 to the first.
    EXPECT_EQ(nameAt({50, 50}), "2");
    EXPECT_THAT(tapped, testing::Not(testing::HasSubstr("2")));
}

TEST_F(GestureCarouselTest, AFlingRunsOnButALaterTapDoesNot) {
    drag(0ms);
    const std::string rested = nameAt({50, 50});
    // The pull alone would end on 2, so anything above 3 is the fling's doing.
    EXPECT_GT(toNumber(rested), 3);

    tapped.clear();
    stage.tap({50, 50});
    runFor(1s);
    EXPECT_EQ(tapped, rested);
    EXPECT_EQ(nameAt({50, 50}), rested);
}

TEST_F(GestureCarouselTest, ANudgeBeforeTheNextSampleKeepsNoSpeedOfTheLastFling) {
    drag(0ms);
    const double rested = toNumber(nameAt({50, 50}));

    // Past the slop, and let go within the same frame: no sample of its own speed was taken.
    stage.handleInput(Input::move({250, 50}));
    stage.handleInput(Input::press({250, 50}));
    stage.handleInput(Input::move({230, 50}));
    stage.handleInput(Input::release({230, 50}));
    runFor(2s);
    // A nudge of 20 is a fifth of a cell, so the row under the point changes by one at most.
    EXPECT_LE(std::abs(toNumber(nameAt({50, 50})) - rested), 1);
}

TEST_F(GestureCarouselTest, StopsAtTheEndAndReusesItsItems) {
    // Row 39 in the third cell means 37 in the first, and twelve flings of at least four rows each
    // go beyond that.
    for (int fling = 0; fling < 12; ++fling)
        drag(0ms);
    EXPECT_EQ(nameAt({299, 50}), "39");
    EXPECT_LT(items->made, 20);
}

} // namespace
} // namespace mirel::ui
