/*
 * Turns stamps into renderer calls: `placed` moves a copy to the screen and drops it if outside,
 * and `drawPlaced` picks its depth mode and sends it on. During a depth test, alpha-tested stamps
 * are also kept, and `endDepthTest` draws them a second time for their soft edges.
 */
#include "platform/gpu/Painter.h"

#include "platform/gpu/Renderer.h"

namespace mirel::gpu {

namespace {

// Compares the quad's bounding box, so a slanted quad may pass though it misses the area. Touching
// an edge is not overlapping.
bool overlaps(const Quad& quad, const Rectangle& area) {
    const auto& [a, b, c, d] = quad;
    return std::max(std::max(a.x, b.x), std::max(c.x, d.x)) > area.left() &&
           std::min(std::min(a.x, b.x), std::min(c.x, d.x)) < area.right() &&
           std::max(std::max(a.y, b.y), std::max(c.y, d.y)) > area.top() &&
           std::min(std::min(a.y, b.y), std::min(c.y, d.y)) < area.bottom();
}

} // namespace

void place(Quad& quad, const Placement& placement) {
    for (auto& vertex : quad) {
        const auto point = placement.matrix.apply(Point(vertex.x, vertex.y));
        vertex.x = float(point.x);
        vertex.y = float(point.y);
        // Colour fades together with alpha, as premultiplied colour needs. The half rounds to
        // nearest: 255 at 70/256 gives 69.7 and becomes 70.
        if (placement.alpha < 1)
            for (auto* channel : {&vertex.color.r, &vertex.color.g, &vertex.color.b, &vertex.color.a})
                *channel = std::uint8_t(*channel * placement.alpha + 0.5);
    }
}

Painter::Painter(Renderer& renderer, std::uint64_t walk)
    : _renderer(renderer), _walk(walk), _screen(0, 0, renderer.targetWidth(), renderer.targetHeight()) {}

std::size_t Painter::calls() const {
    return _renderer.keptCalls();
}

std::size_t Painter::heldCalls() const {
    return _renderer.heldCalls();
}

void Painter::draw(const Stamp& stamp, const Placement& placement) {
    if (const auto onScreen = placed(stamp, placement))
        drawPlaced(*onScreen);
}

std::optional<Stamp> Painter::placed(const Stamp& stamp, const Placement& placement) const {
    Stamp placed = stamp;
    place(placed.quad, placement);
    if (!overlaps(placed.quad, _screen))
        return std::nullopt;
    return placed;
}

void Painter::drawPlaced(const Stamp& placed) {
    // Must come before the draw, as it may clear the depth buffer.
    const auto depth = depthModeOf(placed);
    _renderer.draw(placed.texture, placed.quad, {placed.blend, placed.smoothing, depth});
    if (depth == DepthMode::SOLID)
        _fringes.push_back(placed);
}

/// Most frames have no alpha-tested quad, and never touch the depth buffer.
DepthMode Painter::depthModeOf(const Stamp& stamp) {
    if (!_depthTested)
        return DepthMode::OFF;
    // Until an alpha-tested quad has written depth there is nothing to test against.
    if (!stamp.alphaTest)
        return _depthWritten ? DepthMode::TEST : DepthMode::OFF;
    if (!_depthWritten) {
        _renderer.clearDepth();
        _depthWritten = true;
    }
    return DepthMode::SOLID;
}

void Painter::endDepthTest() {
    // Waits until the solid pixels of every kept stamp have written their depth.
    for (const auto& fringe : _fringes)
        _renderer.draw(fringe.texture, fringe.quad, {fringe.blend, fringe.smoothing, DepthMode::FRINGE});
    _fringes.clear();
    _depthTested = false;
}

} // namespace mirel::gpu
