#include "DisplayTest.h"
#include "platform/Application.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/Scene.h"

namespace mirel::display {
namespace {

using TreeTest = DisplayTest;

TEST_F(TreeTest, SizesAreLiveBoundsAndSettingThemScales) {
    const auto outer = create<Sprite>();
    auto& inner = addBox(*outer, "inner", {10, 20, 40, 30});
    outer->setPosition(100, 100);
    outer->setWidth(80);
    EXPECT_EQ(outer->scaleX(), 2);
    EXPECT_EQ(inner.getBounds(nullptr), Rectangle(120, 120, 80, 30));
    EXPECT_EQ(outer->getBounds(&inner), Rectangle(0, 0, 40, 30));
    EXPECT_EQ(inner.globalToLocal({130, 125}), Point(5, 5));

    inner.setRotation(90);
    EXPECT_NEAR(outer->height(), 40, 1e-9);
    inner.graphics().clear();
    outer->setWidth(10);
    EXPECT_EQ(outer->width(), 0);
    EXPECT_EQ(outer->scaleX(), 2);
}

TEST_F(TreeTest, ReparentingTellsEveryDescendantAndRefusesRings) {
    auto& window = addBox(root(), "window", {0, 0, 10, 10});
    const Weak<Sprite> button = &addBox(window, "button", {0, 0, 5, 5});
    auto& layer = addBox(root(), "layer", {0, 0, 1, 1});
    addBox(layer, "top", {0, 0, 1, 1});
    record(*button, {DisplayEvent::ADDED_TO_STAGE, DisplayEvent::REMOVED_FROM_STAGE});

    layer.addChildAt(window, 0);
    EXPECT_EQ(heard(), "button:removedFromStage button:addedToStage");
    EXPECT_EQ(layer.getChildAt(0), &window);
    EXPECT_EQ(root().find("layer.window.button"), button.get());
    EXPECT_THROW(button->addChild(layer), std::invalid_argument);

    window.addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this, [&] { window.removeFromParent(); });
    window.removeFromParent();
    EXPECT_EQ(heard(), "button:removedFromStage");
    EXPECT_TRUE(button);
    runFrames();
    EXPECT_FALSE(button);
}

TEST_F(TreeTest, HitsFollowTheDrawnShapeAndItsClipping) {
    auto& below = addBox(root(), "below", {0, 0, 200, 200});
    auto& shade = root().addNew<Sprite>();
    shade.graphics().beginFill(0, 0).drawRect(0, 0, 200, 200).drawCircle(100, 100, 30).endFill();
    EXPECT_EQ(root().targetAt({10, 10}), &shade);
    EXPECT_EQ(root().targetAt({100, 100}), &below);
    EXPECT_EQ(root().targetAt({75, 75}), &shade);
    EXPECT_THAT(root().getObjectsUnderPoint({10, 10}), testing::ElementsAre(&below, &shade));

    shade.setMouseEnabled(false);
    auto& mask = addBox(root(), "mask", {0, 0, 50, 50});
    below.setMask(&mask);
    EXPECT_EQ(root().targetAt({40, 40}), &below);
    EXPECT_EQ(root().targetAt({60, 40}), nullptr);
    EXPECT_TRUE(below.hitTestPoint(*root().reachablePoint(below), true));

    below.setMask(nullptr);
    EXPECT_EQ(root().targetAt({40, 40}), &mask);
    below.setScrollRect(Rectangle(0, 120, 100, 100));
    EXPECT_EQ(root().targetAt({60, 70}), &below);
    EXPECT_EQ(root().targetAt({60, 90}), nullptr);
    EXPECT_EQ(root().targetAt({110, 10}), nullptr);

    shade.setMouseEnabled(true);
    root().addChild(shade);
    EXPECT_FALSE(root().reachablePoint(mask));
}

TEST_F(TreeTest, PointerEventsBubbleAndRollsDoNot) {
    auto& card = addBox(root(), "card", {0, 0, 100, 100});
    auto& button = addBox(card, "button", {10, 10, 20, 20});
    record(card, {"rollOver", "rollOut", "mouseMove", "click", "mouseWheel"});
    record(button, {"rollOver", "rollOut", "mouseOver", "mouseOut", "mouseDown", "mouseUp", "click"});

    root().tap({15, 15});
    EXPECT_EQ(heard(), "card:rollOver button:rollOver button:mouseOver card:mouseMove button:mouseDown "
                       "button:mouseUp button:click card:click");

    root().handleInput(Input::press({15, 15}));
    root().handleInput(Input::move({15, 15}));
    root().handleInput(Input::release({50, 50}));
    EXPECT_EQ(heard(), "button:mouseDown button:mouseOut button:rollOut card:mouseMove");

    card.setMouseChildren(false);
    root().tap({15, 15});
    root().handleInput(Input::wheel({15, 15}, 1));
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
    root().handleInput(Input::release({50, 50}));
    EXPECT_EQ(heard(), "");
    using enum gpu::TouchPhase;
    EXPECT_THAT(phases, testing::ElementsAre(BEGAN, MOVED, ENDED));
}

TEST_F(TreeTest, ADragStaysWithinItsBounds) {
    auto& thumb = addBox(root(), "thumb", {10, 10, 20, 20});
    root().handleInput(Input::press({15, 15}));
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
    record(*detached, {DisplayEvent::EXIT_FRAME, DisplayEvent::ENTER_FRAME});
    runFrames();
    EXPECT_EQ(heard(), ":enterFrame :exitFrame");

    record(root(), {DisplayEvent::RESIZE, DisplayEvent::DEACTIVATE, KeyboardEvent::KEY_DOWN});
    root().resize(800, 600);
    platform::Application::instance().setActive(false);
    root().pressKey(Keyboard::codeOf("Escape"));
    EXPECT_EQ(heard(), ":resize :deactivate :keyDown");
    EXPECT_EQ(Keyboard::codeOf("Escape"), 16777238);
}

} // namespace
} // namespace mirel::display
