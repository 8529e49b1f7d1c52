#include "game/guided/GuidedModal.h"
#include "platform/display/Display.h"
#include "support/GameTest.h"

namespace mirel::guided {
namespace {

using namespace display;

class Spotlights : public GameTest {};

TEST_F(Spotlights, TheLightCirclesTheTargetAndEveryTapPassesThrough) {
    Stage& stage = Stage::instance();
    stage.resize(800, 600);
    auto& target = stage.addNew<Sprite>();
    target.graphics().beginFill(0).drawRect(0, 0, 40, 30);
    target.setPosition(100, 50);
    // The reference's holder stands for the fit of a scene's screens to the window: the light is centred at the
    // scale at which the reference shows on the stage, both scales together, and grows with the holder's.
    Sprite holder;
    auto& scaleReference = holder.addNew<Sprite>();
    scaleReference.setScale(2);

    const struct {
        double holderScale;
        std::optional<Point> coordinates;
        std::optional<Rectangle> light;
        Rectangle bounds;
    } cases[] = {
        {1, {}, {}, {100 + 40 - 30, 50 + 30 - 30, 60, 60}},
        {1, Point{300, 200}, Rectangle{10, 20, 50, 8}, {310 + 50 - 35, 220 + 8 - 35, 70, 70}},
        {1.5, {}, {}, {100 + 60 - 40, 50 + 45 - 40, 80, 80}},
    };
    for (const auto& [holderScale, coordinates, light, bounds] : cases) {
        holder.setScale(holderScale);
        UiSpotlight spotlight;
        const auto layer = spotlight.drawSpotlight(target, scaleReference, coordinates, light);
        ASSERT_EQ(layer.get(), spotlight.spotlight());
        stage.addChild(layer);
        EXPECT_EQ(spotlight.light()->getBounds(nullptr), bounds);
        EXPECT_EQ(layer->getBounds(nullptr), Rectangle(0, 0, 800, 600));
        EXPECT_EQ(layer->blendMode(), BlendMode::DARKEN);
        EXPECT_EQ(stage.targetAt({120, 60}), &target) << "the layer takes no taps";
        layer->removeFromParent();
    }
}

} // namespace
} // namespace mirel::guided
