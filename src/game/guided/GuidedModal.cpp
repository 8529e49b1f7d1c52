#include "game/guided/GuidedModal.h"

#include "game/guided/GuidedExperienceManager.h"
#include "hud/HUD.h"
#include "platform/display/Display.h"

#include <cmath>

namespace mirel::guided {

using namespace display;

void GuidedModal::enable() {
    if (_stageWidth == 0 || _stageHeight == 0) {
        const Stage* stage = hud::HUD::instance().stage();
        reposition(stage ? stage->stageWidth() : 0, stage ? stage->stageHeight() : 0);
    }
    draw();
    shade->addEventListener(MouseEvent::CLICK, this, &GuidedModal::onTap);
    _isEnabled = true;
}

void GuidedModal::disable() {
    shade->graphics().clear();
    shade->removeEventListeners(this);
    _isEnabled = false;
}

void GuidedModal::setFillColor(std::uint32_t color, double alpha) {
    _shadeColor = color;
    _shadeAlpha = alpha;
}

void GuidedModal::reposition(int width, int height) {
    _stageWidth = width > 0 ? width : hud::HUD::HUD_INIT_WIDTH;
    _stageHeight = height > 0 ? height : hud::HUD::HUD_INIT_HEIGHT;
    if (shade->width() > 0)
        draw();
}

void GuidedModal::draw() {
    shade->graphics()
        .clear()
        .beginFill(_shadeColor, _shadeAlpha)
        .drawRect(0, 0, _stageWidth, _stageHeight)
        .endFill();
}

void GuidedModal::onTap() {
    hud::HUD::instance().guided()->handleBadClick();
}

namespace {

/// How many stage pixels a unit of the clip takes, with the scales of all that holds it: a scene's own scale
/// and the fit of its screens to the window.
Point scaleOnStage(const DisplayObject& clip) {
    const Matrix toStage = clip.concatenatedMatrix();
    return {std::hypot(toStage.a, toStage.b), std::hypot(toStage.c, toStage.d)};
}

} // namespace

std::shared_ptr<Sprite> UiSpotlight::drawSpotlight(const DisplayObject& target,
                                                   const DisplayObject& scaleReference,
                                                   std::optional<Point> overrideCoordinates,
                                                   std::optional<Rectangle> overrideLight) {
    const int width = toInt(overrideLight ? overrideLight->width : target.width());
    const int height = toInt(overrideLight ? overrideLight->height : target.height());
    // The centre counts the target at the scale at which the reference shows; the light grows with the fit of
    // what holds the reference alone, so a reference at its own scale in an unscaled holder keeps its radius.
    const Point scale = scaleOnStage(scaleReference);
    const double shownWidth = width * scale.x;
    const double shownHeight = height * scale.y;
    const Point fit = scaleReference.parent() ? scaleOnStage(*scaleReference.parent()) : Point{1, 1};
    const int radius = toInt((overrideLight ? width * fit.x : std::max(width * fit.x, height * fit.y)) / 2) + 10;
    const Point origin = overrideCoordinates
                             ? *overrideCoordinates + overrideLight.value_or(Rectangle()).topLeft()
                             : target.localToGlobal({});

    _spotlight = create<Sprite>();
    _spotlight->setName("spotlight");
    _spotlight->setBlendMode(BlendMode::DARKEN);
    _spotlight->setMouseEnabled(false);
    _spotlight->setMouseChildren(false);

    const Stage& stage = Stage::instance();
    auto& darkness = _spotlight->addNew<Shape>();
    darkness.graphics().beginFill(0, 0.6).drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
    auto& light = _spotlight->addNew<Shape>();
    light.setName("light");
    light.graphics().beginFill(0xFFFFFF).drawCircle(origin.x + shownWidth / 2, origin.y + shownHeight / 2, radius);
    _light = &light;
    _spotlight->addNew<Shape>();
    return _spotlight;
}

} // namespace mirel::guided
