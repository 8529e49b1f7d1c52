/*
 * Draws a cover with an elliptical hole into a clip, and draws it again when the stage is resized.
 * `drawSpotLight` stores what `draw` needs, so the delayed redraw after `onResize` can repeat it
 * without arguments. The clip and the ring are held weakly, and `draw` does nothing once the clip
 * is gone.
 */
#include "foundation/SpotLight.h"

#include "foundation/Log.h"
#include "platform/display/Display.h"

#include <cmath>

namespace mirel {

using namespace display;

SpotLight::SpotLight(std::uint32_t color, double alpha, bool hidden)
    : _color(color), _alpha(hidden ? 0 : alpha), _hidden(hidden) {}

void SpotLight::drawSpotLight(Sprite& clip, std::uint32_t markerColor, const Rectangle& hole) {
    _clip = &clip;
    _markerColor = markerColor;
    _hole = hole;
    Stage::instance().addEventListener(DisplayEvent::RESIZE, this, &SpotLight::onResize);
    draw();
}

void SpotLight::onResize() {
    // A frame later, when the interface has found its new layout.
    _check = Clock::reschedule(_check, {this, &SpotLight::draw}, 0ms);
}

void SpotLight::draw() {
    if (!_clip)
        return;
    // Must come before `markerOffset`, which paints the stage and could find the old cover over
    // the marker.
    _clip->graphics().clear();

    const Stage& stage = Stage::instance();
    const Rectangle screen(0, 0, stage.stageWidth(), stage.stageHeight());
    const Rectangle hole = _hole.translated(markerOffset());
    // The ellipse shares one fill with the rectangle, so their overlap is left open. The rectangle
    // is the stage in the clip's space, widened to include a hole that reaches beyond it.
    _clip->graphics()
        .beginFill(_color, _alpha)
        .drawRect(_clip->concatenatedMatrix().inverted().apply(screen).united(hole))
        .drawEllipse(hole.x, hole.y, hole.width, hole.height)
        .endFill();
    if (!_hidden) {
        _clip->setFilters({GlowFilter{.color = _color, .blurX = 16, .blurY = 16, .strength = 1}});
        drawRing(hole);
    }
}

Point SpotLight::markerOffset() const {
    if (_hole.isEmpty() || std::max(_hole.width, _hole.height) > platform::MAX_IMAGE_SIDE)
        return {};
    BitmapData seen(toInt(std::ceil(_hole.width)), toInt(std::ceil(_hole.height)), true, 0);
    // From the stage to the clip's space, then the hole's corner to the origin: with the hole at
    // (100, 50), a marker at (110, 65) lands on pixel (10, 15), which is the offset returned.
    const Matrix toHole =
        _clip->concatenatedMatrix().inverted().then(Matrix::translation(-_hole.x, -_hole.y));
    seen.draw(Stage::instance(), {.matrix = toHole});
    return seen.getColorBoundsRect(0xFFFFFFFF, _markerColor).topLeft();
}

void SpotLight::drawRing(const Rectangle& hole) {
    // Reused between redraws so that rings do not pile up; a different clip gets its own.
    if (!_ring || _ring->parent() != _clip.get())
        _ring = &_clip->addNew<Shape>();
    _ring->graphics().clear().lineStyle(3, 0xFFFFFF).drawEllipse(hole.x, hole.y, hole.width, hole.height);
    _ring->setFilters({GlowFilter{.color = 0xFFFFFF, .blurX = 12, .blurY = 12}});
}

bool SpotLight::isSpotlightOn() const {
    // `clearSpotRing` empties the ring but leaves it in place, so the width tells.
    return _ring && _ring->width() > 0;
}

void SpotLight::clearSpotRing() {
    Log::info("Spotlight:stopCheck:kill spotRing");
    if (_ring)
        _ring->graphics().clear();
}

void SpotLight::stopCheck() {
    Clock::cancel(std::exchange(_check, 0));
}

void SpotLight::destroy() {
    stopCheck();
    Stage::instance().removeEventListeners(this);
}

} // namespace mirel
