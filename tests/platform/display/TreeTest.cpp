/*
 * Tests the display tree as a whole: bounds and scaling, moving between parents, hit testing,
 * pointer events, dragging and stage events. Trees are built from named boxes under root(), and
 * input is fed in at the stage, so targeting and bubbling run as they do for a user. Events are
 * logged as "name:type" by record(), and heard() returns what has come since it was last read,
 * which makes the order of calls within a test matter. Objects without a name log just ":type".
 */
#include "DisplayTest.h"
#include "platform/Application.h"
#include "platform/display/InputRouter.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/Scene.h"

namespace mirel::display {
namespace {

using TreeTest = DisplayTest;

TEST_F(TreeTest, SizesAreLiveBoundsAndSettingThemScales) {
    const auto outer = create<Sprite>();
    auto& inner = addBox(*outer, "inner", {10, 20, 40, 30});
    outer->setPosition(100, 100);
    // The width follows from the content: 40 wide at scale 1, so asking for 80 sets scaleX to 2.
    // The inner box then starts at 100 + 10 * 2 = 120, while its height stays 30. Back the other
    // way, x = 130 becomes (130 - 100) / 2 - 10 = 5.
    outer->setWidth(80);
    EXPECT_EQ(outer->scaleX(), 2);
    EXPECT_EQ(inner.getBounds(nullptr), Rectangle(120, 120, 80, 30));
    EXPECT_EQ(outer->getBounds(&inner), Rectangle(0, 0, 40, 30));
    EXPECT_EQ(inner.globalToLocal({130, 125}), Point(5, 5));

    // The box's 40 pixel side now stands upright and sets the outer height. The tolerance covers
    // the rounding in the rotation.
    inner.setRotation(90);
    EXPECT_NEAR(outer->height(), 40, 1e-9);
    inner.graphics().clear();
    // With nothing drawn the width is 0, and no scale could turn that into 10, so the setter
    // leaves the scale alone.
    outer->setWidth(10);
    EXPECT_EQ(outer->width(), 0);
    EXPECT_EQ(outer->scaleX(), 2);
}

TEST_F(TreeTest, ReparentingTellsEveryDescendantAndRefusesRings) {
    auto& window = addBox(root(), "window", {0, 0, 10, 10});
    // A weak reference, since the test must see whether the button is still alive without keeping
    // it so.
    const Weak<Sprite> button = &addBox(window, "button", {0, 0, 5, 5});
    auto& layer = addBox(root(), "layer", {0, 0, 1, 1});
    addBox(layer, "top", {0, 0, 1, 1});
    record(*button, {DisplayEvent::ADDED_TO_STAGE, DisplayEvent::REMOVED_FROM_STAGE});

    // Only the parent moves, yet the button below it hears that it left the stage and came back.
    layer.addChildAt(window, 0);
    EXPECT_EQ(heard(), "button:removedFromStage button:addedToStage");
    EXPECT_EQ(layer.getChildAt(0), &window);
    EXPECT_EQ(root().find("layer.window.button"), button.get());
    // The layer already holds the button through the window, so adding it to the button would
    // close a ring.
    EXPECT_THROW(button->addChild(layer), std::invalid_argument);

    // Removes the window again while its removal is being announced. The nested call must not tell
    // the descendants a second time.
    window.addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this, [&] { window.removeFromParent(); });
    window.removeFromParent();
    EXPECT_EQ(heard(), "button:removedFromStage");
    EXPECT_TRUE(button);
    // Removed objects outlive the call that removes them and are let go when the frames run, so
    // code still working with them does not lose them midway.
    runFrames();
    EXPECT_FALSE(button);
}

/// What the stage may show changes with the trees on it and with the masks that they use, wherever those
/// stand; a tree off the stage moves unseen until it is put on.
TEST_F(TreeTest, ChangesOffTheStageShowNowhereUnlessTheyMaskWhatIsOnIt) {
    auto& shown = addBox(root(), "shown", {0, 0, 10, 10});
    const auto away = create<Sprite>();
    auto& inside = addBox(*away, "inside", {0, 0, 10, 10});
    const auto maskHolder = create<Sprite>();
    auto& mask = addBox(*maskHolder, "mask", {0, 0, 5, 5});

    // The rows run in order and each builds on what the last one left. Moving the mask shows only
    // because the row before set it, and the final row is unseen only because the tree was taken
    // off first.
    const struct {
        const char* change;
        std::function<void()> make;
        bool shows;
    } cases[] = {
        {"a child off the stage moves", [&] { inside.setX(inside.x() + 1); }, false},
        {"its content changes", [&] { inside.graphics().beginFill(0xFF).drawRect(0, 0, 4, 4).endFill(); },
         false},
        {"a child on the stage moves", [&] { shown.setX(shown.x() + 1); }, true},
        {"a mask off the stage is set", [&] { shown.setMask(&mask); }, true},
        {"that mask moves", [&] { mask.setX(mask.x() + 1); }, true},
        {"the tree off the stage is put on it", [&] { root().addChild(away); }, true},
        {"its child moves there", [&] { inside.setX(inside.x() + 1); }, true},
        {"it is taken off again", [&] { away->removeFromParent(); }, true},
        {"and its child moves", [&] { inside.setY(inside.y() + 1); }, false},
    };
    for (const auto& [change, make, shows] : cases) {
        const Revision before = latestRevision();
        make();
        EXPECT_EQ(latestRevision() != before, shows) << change;
    }
}

TEST_F(TreeTest, HitsFollowTheDrawnShapeAndItsClipping) {
    auto& below = addBox(root(), "below", {0, 0, 200, 200});
    auto& shade = root().addNew<Sprite>();
    // A fill with alpha 0 still takes hits. The circle cuts a hole into the rectangle: (100, 100)
    // falls through it, while (75, 75) is about 35 from the centre, outside the radius of 30
    // although inside the circle's bounding box.
    shade.graphics().beginFill(0, 0).drawRect(0, 0, 200, 200).drawCircle(100, 100, 30).endFill();
    EXPECT_EQ(root().targetAt({10, 10}), &shade);
    EXPECT_EQ(root().targetAt({100, 100}), &below);
    EXPECT_EQ(root().targetAt({75, 75}), &shade);
    EXPECT_THAT(root().getObjectsUnderPoint({10, 10}), testing::ElementsAre(&below, &shade));

    shade.setMouseEnabled(false);
    auto& mask = addBox(root(), "mask", {0, 0, 50, 50});
    // While it serves as a mask the box takes no hits itself, though it lies on top. Once it is
    // released below, the same point finds it as an ordinary object.
    below.setMask(&mask);
    EXPECT_EQ(root().targetAt({40, 40}), &below);
    EXPECT_EQ(root().targetAt({60, 40}), nullptr);
    EXPECT_TRUE(below.hitTestPoint(*root().reachablePoint(below), true));

    below.setMask(nullptr);
    EXPECT_EQ(root().targetAt({40, 40}), &mask);
    // Content from y = 120 is shown at the object's origin. (60, 70) shows content at y = 190, but
    // (60, 90) would show 210, past the 200 high content, and x = 110 lies outside the 100 wide
    // window.
    below.setScrollRect(Rectangle(0, 120, 100, 100));
    EXPECT_EQ(root().targetAt({60, 70}), &below);
    EXPECT_EQ(root().targetAt({60, 90}), nullptr);
    EXPECT_EQ(root().targetAt({110, 10}), nullptr);

    shade.setMouseEnabled(true);
    // Adding a child again brings it to the front. The shade then covers the whole mask box, and
    // its hole is too far away to uncover any of it.
    root().addChild(shade);
    EXPECT_FALSE(root().reachablePoint(mask));
}

TEST_F(TreeTest, EachPathOfAShapeHitsByItsOwnLineAndFill) {
    // A thick line, a thin slanted one and a ring, asked in turns: no path takes another's width or fill.
    auto& shape = root().addNew<Sprite>();
    shape.graphics().lineStyle(20).moveTo(0, 10).lineTo(100, 10);
    shape.graphics().lineStyle(2).moveTo(0, 40).lineTo(100, 80);
    shape.graphics().lineStyle().beginFill(0xffffff).drawRect(0, 100, 100, 100).drawCircle(50, 150, 20).endFill();
    // The thick line reaches 10 to either side of y = 10, so 18 hits and 25 misses. At x = 50 the
    // thin line runs through y = 60, and (50, 55) is about 4.6 from it: a miss, unless it took the
    // thick line's width from the hit before.
    const struct {
        Point point;
        bool hits;
    } CASES[] = {{{50, 18}, true},  {{50, 55}, false}, {{50, 60}, true},  {{50, 150}, false},
                 {{10, 110}, true}, {{50, 25}, false}, {{50, 55}, false}, {{50, 2}, true}};
    for (const auto& [point, hits] : CASES)
        EXPECT_EQ(root().targetAt(point), hits ? &shape : nullptr) << point.x << " " << point.y;
}

TEST_F(TreeTest, ManyPointsAtOnceHitWhatEachAloneHits) {
    // A button that takes its children's taps through a hit area, art and fields, a masked and a
    // scrolled box, a turned card, a shape that lets taps through its hole, and holders that take none.
    root().addChild(play(R"({"root": {"children": [
        {"name": "button", "at": [10, 10], "scripts": {"1": [{"mouseChildren": false}, {"hitArea": "hit_mc"}]},
         "children": [{"name": "hit_mc", "area": [40, 40]}, {"name": "label", "text": "Go", "size": [90, 20]}]},
        {"name": "card", "at": [60, 60], "rotation": 30, "children": [
            {"rect": [50, 30], "fill": "#fff"}, {"name": "icon", "ellipse": [10, 5, 20, 20], "fill": "#f00"},
            {"name": "title", "text": "Plums", "size": [0, 32, 50, 14]}]},
        {"name": "blind", "mouse": false, "children": [{"rect": [120, 0, 40, 200], "fill": "#000"}]},
        {"name": "hidden", "visible": false, "area": [0, 0, 200, 200]},
        {"name": "flat", "scale": [1, 0], "area": [0, 0, 200, 200]}]}})"));
    auto& masked = addBox(root(), "masked", {100, 100, 80, 80});
    masked.setMask(&addBox(root(), "mask", {140, 140, 20, 20}));
    addBox(root(), "scrolled", {20, 120, 60, 60}).setScrollRect(Rectangle(10, 10, 30, 30));
    auto& shade = addBox(root(), "shade", {150, 0, 50, 50});
    shade.graphics().beginFill(0, 0).drawRect(0, 0, 50, 50).drawCircle(25, 25, 12).endFill();
    addBox(shade, "inHole", {20, 20, 10, 10});
    runFrames();

    std::vector<Point> points;
    // Sixty steps each way, 3600 points in all, beginning outside the stage's corner. Steps of 3.5
    // let the points fall at varying places relative to the edges.
    for (double y = -2.5; y < 205; y += 3.5) {
        for (double x = -2.5; x < 205; x += 3.5)
            points.emplace_back(x, y);
    }
    const auto targets = root().inputRouter().targetsAt(points);
    ASSERT_EQ(targets.size(), points.size());
    std::set<const DisplayObject*> seen;
    for (std::size_t index = 0; index < points.size(); ++index) {
        // The single query is the reference. Stopping at the first difference keeps one fault from
        // printing thousands of lines.
        ASSERT_EQ(targets[index], root().targetAt(points[index]))
            << points[index].x << " " << points[index].y;
        seen.insert(targets[index]);
    }
    // Makes sure the grid really met many different objects. Missing everything counts as one of
    // the seven, as a null target.
    EXPECT_GE(seen.size(), 7u);
}

TEST_F(TreeTest, PointerEventsBubbleAndRollsDoNot) {
    auto& card = addBox(root(), "card", {0, 0, 100, 100});
    auto& button = addBox(card, "button", {10, 10, 20, 20});
    record(card, {"rollOver", "rollOut", "mouseMove", "click", "mouseWheel"});
    record(button, {"rollOver", "rollOut", "mouseOver", "mouseOut", "mouseDown", "mouseUp", "click"});

    root().tap({15, 15});
    // Rolling over is told to each object separately, the outer one first. The card's move and
    // second click are bubbled up from the button, which does not record moves.
    EXPECT_EQ(heard(), "card:rollOver button:rollOver button:mouseOver card:mouseMove button:mouseDown "
                       "button:mouseUp button:click card:click");

    root().handleInput(Input::press({15, 15}));
    root().handleInput(Input::move({15, 15}));
    root().handleInput(Input::release({50, 50}));
    // Moving to the same point is silent. The release lands on the card while the press was on the
    // button, so neither gets a click.
    EXPECT_EQ(heard(), "button:mouseDown button:mouseOut button:rollOut card:mouseMove");

    card.setMouseChildren(false);
    root().tap({15, 15});
    root().handleInput(Input::wheel({15, 15}, 1));
    // The pointer stays still and the card moves away from under it, so the roll out has to come
    // from running the frames, not from input.
    card.setX(500);
    runFrames();
    EXPECT_EQ(heard(), "card:mouseMove card:click card:mouseWheel card:rollOut");
}

TEST_F(TreeTest, TheSceneGetsWhatTheTreeDoesNotTake) {
    auto& scene = gpu::Scene::instance().stage();
    scene.addChild(std::make_shared<gpu::Image>(1000, 1000, 0));
    std::vector<gpu::TouchPhase> phases;
    scene.addEventListener(gpu::TouchEvent::TOUCH, this,
                           [&](gpu::TouchEvent& event) { phases.push_back(event.touches().back().phase); });
    record(addBox(root(), "button", {0, 0, 100, 100}), {"click"});

    root().tap({50, 50});
    EXPECT_EQ(heard(), "button:click");
    EXPECT_TRUE(phases.empty());

    root().handleInput(Input::press({300, 300}));
    // The touch began on the scene and stays with it to the end. Releasing it over the button
    // gives the button no click, and the change of place is told as a move before the end.
    root().handleInput(Input::release({50, 50}));
    EXPECT_EQ(heard(), "");
    using enum gpu::TouchPhase;
    EXPECT_THAT(phases, testing::ElementsAre(BEGAN, MOVED, ENDED));
}

TEST_F(TreeTest, ADragStaysWithinItsBounds) {
    auto& thumb = addBox(root(), "thumb", {10, 10, 20, 20});
    root().handleInput(Input::press({15, 15}));
    // Without centring, the thumb keeps the 5 pixel offset at which it was grabbed: the pointer at
    // 55 puts it at 50. A height of 0 holds y at 10, and x stops at 10 + 100 = 110.
    thumb.startDrag(false, Rectangle(10, 10, 100, 0));
    root().handleInput(Input::move({55, 90}));
    EXPECT_EQ(thumb.position(), Point(50, 10));
    root().handleInput(Input::move({900, 0}));
    thumb.stopDrag();
    root().handleInput(Input::move({20, 0}));
    EXPECT_EQ(thumb.position(), Point(110, 10));
}

TEST_F(TreeTest, FrameAndStageEventsArrive) {
    const auto detached = create<Sprite>();
    // Frame events reach a sprite that stands on no stage, enter before exit whatever the order of
    // recording.
    record(*detached, {DisplayEvent::EXIT_FRAME, DisplayEvent::ENTER_FRAME});
    runFrames();
    EXPECT_EQ(heard(), ":enterFrame :exitFrame");

    record(root(), {DisplayEvent::RESIZE, DisplayEvent::DEACTIVATE, KeyboardEvent::KEY_DOWN});
    root().resize(800, 600);
    platform::Application::instance().setActive(false);
    // The key still arrives at the root although the application has just been made inactive.
    root().pressKey(Keyboard::codeOf("Escape"));
    EXPECT_EQ(heard(), ":resize :deactivate :keyDown");
    EXPECT_EQ(Keyboard::codeOf("Escape"), 16777238);
}

} // namespace
} // namespace mirel::display
