/*
 * Draws four-cornered images one by one or gathered in a batch. `Image::stamp` turns the present
 * corners, texture and modes into a `Stamp`, from which drawing, redrawing and batching all start.
 * An image that changes alone notes the calls it made, and the redrawing methods use those notes
 * to build its call again under the same parent. A batch stores stamps in its own coordinates and
 * caches their placed form, which holds as long as its contents, placement and screen stay the
 * same.
 */
#include "platform/gpu/Image.h"

#include "platform/gpu/Filter.h"

namespace mirel::gpu {

// Writes only the texture coordinates, so positions, colours and depth may be set before it.
void mapTexture(Quad& quad, const Texture& texture) {
    const auto uv = texture.uvRegion();
    quad[0].u = quad[2].u = float(uv.left());
    quad[1].u = quad[3].u = float(uv.right());
    quad[0].v = quad[1].v = float(uv.top());
    quad[2].v = quad[3].v = float(uv.bottom());
}

Image::Image(TexturePtr texture) : _texture(std::move(texture)) {
    readjustSize();
}

// With no texture, `stamp` carries a null one and `readjustSize` leaves the corners alone.
Image::Image(double width, double height, std::uint32_t rgb) {
    setCorners(width, height);
    setColor(rgb);
}

void Image::readjustSize() {
    if (_texture)
        setCorners(_texture->width(), _texture->height());
}

void Image::setCorners(double width, double height) {
    setVertexPosition(0, 0, 0);
    setVertexPosition(1, width, 0);
    setVertexPosition(2, 0, height);
    setVertexPosition(3, width, height);
}

void Image::setColor(std::uint32_t rgb) {
    for (auto& corner : _corners)
        changeOwn(corner.rgb, rgb);
}

void Image::setVertexAlphas(double alpha) {
    for (auto& corner : _corners)
        changeOwn(corner.alpha, alpha);
}

void Image::setDepth(double depth) {
    for (auto& corner : _corners)
        changeOwn(corner.depth, depth);
}

// Blends along the top and bottom edges and then between them, so it follows corners that were
// pulled apart. For an upright image of 10 by 20, (0.5, 0.25) gives (5, 5).
Point Image::pointAt(double across, double down) const {
    const auto top = _corners[0].position * (1 - across) + _corners[1].position * across;
    const auto bottom = _corners[2].position * (1 - across) + _corners[3].position * across;
    return top * (1 - down) + bottom * down;
}

Stamp Image::stamp() const {
    Stamp stamp{{}, _texture ? _texture->base() : nullptr, _blendMode, _smoothing, _alphaTest};
    // A trimmed drawing covers only its part of the frame.
    Rectangle drawn(0, 0, 1, 1);
    if (_texture && _texture->isTrimmed()) {
        const auto& frame = _texture->frame();
        const auto& region = _texture->region();
        // The frame's origin is negative where the left or top was trimmed. A frame of (-10, -5,
        // 100, 50) around a region of 60 by 40 gives fractions from 0.1 to 0.7 across and from 0.1
        // to 0.9 down.
        drawn = {-frame.x / frame.width, -frame.y / frame.height, region.width / frame.width,
                 region.height / frame.height};
    }
    for (std::size_t i = 0; i < _corners.size(); ++i) {
        const auto& corner = _corners[i];
        // Odd corners lie on the right and the last two at the bottom, the order that `mapTexture`
        // expects.
        const auto point =
            pointAt(i % 2 ? drawn.right() : drawn.left(), i / 2 ? drawn.bottom() : drawn.top());
        stamp.quad[i] = {
            float(point.x), float(point.y), float(corner.depth), 0, 0, Color::of(corner.rgb, corner.alpha)};
    }
    // This must follow the loop, which writes whole vertices with zero texture coordinates.
    if (_texture)
        mapTexture(stamp.quad, *_texture);
    return stamp;
}

// All four corners count, as each can be moved past the others.
Rectangle Image::localBounds() const {
    const auto& [a, b, c, d] = _corners;
    const auto [left, right] = std::minmax({a.position.x, b.position.x, c.position.x, d.position.x});
    const auto [top, bottom] = std::minmax({a.position.y, b.position.y, c.position.y, d.position.y});
    return Rectangle::fromEdges(left, top, right, bottom);
}

void Image::render(Painter& painter, const Placement& placement) {
    // A filter blurs a texture, so an image of plain colour is drawn as if it had none.
    if (_filter && _texture)
        return _filter->render(painter, *this, placement);
    if (!changesAlone()) {
        // Both counts are read before drawing, so that what the image adds can be told from what
        // was there.
        const std::size_t calls = painter.calls();
        const std::size_t held = painter.heldCalls();
        painter.draw(stamp(), placement);
        noteCalls(painter, painter.parentOf(this), calls, held);
        return noteHeld(painter, calls, held);
    }
    const std::size_t first = painter.calls();
    painter.draw(stamp(), placement);
    noteDrawn(painter, first);
}

std::optional<RedrawnCall> Image::redrawnAlone(const Painter& painter, std::uint64_t walk) const {
    const DrawnAlone* drawn = drawnAlone(walk);
    return drawn ? callAnew(painter, drawn->parent, drawn->firstCall) : std::nullopt;
}

std::optional<RedrawnCall> Image::heldAnew(const Painter& painter, std::uint64_t walk) const {
    const DrawnHeld* drawn = drawnHeld(walk);
    return drawn ? callAnew(painter, drawn->parent, drawn->index) : std::nullopt;
}

bool Image::movedAnew(const Painter& painter, std::uint64_t walk, std::vector<RedrawnCall>& calls) const {
    const DrawnAlone* drawn = drawnCalls(walk);
    // Only a drawing that made exactly one call can be replaced by one. On failure `calls` is left
    // as it was.
    if (!drawn || drawn->calls != 1)
        return false;
    auto call = callAnew(painter, drawn->parent, drawn->firstCall);
    if (!call)
        return false;
    calls.push_back(std::move(*call));
    return true;
}

std::optional<RedrawnCall> Image::callIn(const Painter& painter, const Placement& parent,
                                         std::size_t index) const {
    return callAnew(painter, parent, index);
}

// Uses the image as it is now but the parent's placement as given. There is no call for a filtered
// image, which is not drawn from its stamp alone, nor for one that now lies off the screen.
std::optional<RedrawnCall> Image::callAnew(const Painter& painter, const Placement& parent,
                                           std::size_t index) const {
    if (_filter && _texture)
        return std::nullopt;
    const auto placed = painter.placed(stamp(), placedIn(parent));
    if (!placed)
        return std::nullopt;
    return RedrawnCall{index, placed->texture, placed->quad, placed->blend, placed->smoothing};
}

void QuadBatch::addImage(const Image& image) {
    countChange();
    ++_version;
    auto& stamp = _stamps.emplace_back(image.stamp());
    // Writes the image's transform and opacity into the quad. The opacity is clamped because
    // `place` multiplies byte channels by it, and a negative product would not fit a byte.
    place(stamp.quad, {image.transform(), std::clamp(image.alpha(), 0.0, 1.0)});
    _bounds = _bounds.united(image.bounds());

    // One handle for each base is enough: a hundred images cut from one atlas add a single entry.
    const auto sharesBase = [&](const TexturePtr& texture) { return texture->base() == stamp.texture; };
    if (stamp.texture && std::ranges::none_of(_textures, sharesBase))
        _textures.push_back(image.texture());
}

void QuadBatch::reset() {
    if (!_stamps.empty())
        countChange();
    // The placed stamps stay behind, but their version no longer matches, so the next drawing
    // replaces them.
    ++_version;
    _stamps.clear();
    _textures.clear();
    _bounds = {};
}

void QuadBatch::render(Painter& painter, const Placement& placement) {
    // Off the screen, the cache is left untouched and can still serve when the batch comes back to
    // the same place.
    if (!painter.isOnScreen(placement.matrix.apply(_bounds)))
        return;
    // Where depth is tested, a stamp is drawn as the stamps before it left the depth.
    if (painter.testsDepth())
        return renderAt(painter, placement);
    // Each of these decides where the quads land, how faded they are or which are dropped, so a
    // difference in one places them all anew.
    if (_placed.version != _version || _placed.matrix != placement.matrix || _placed.alpha != placement.alpha ||
        _placed.screen != painter.screen()) {
        _placed.stamps.clear();
        for (const auto& stamp : _stamps)
            if (auto placed = painter.placed(stamp, placement))
                _placed.stamps.push_back(*placed);
        _placed.version = _version;
        _placed.matrix = placement.matrix;
        _placed.alpha = placement.alpha;
        _placed.screen = painter.screen();
    }
    for (const auto& stamp : _placed.stamps)
        painter.drawPlaced(stamp);
}

void QuadBatch::renderAt(Painter& painter, const Placement& placement) const {
    if (!painter.isOnScreen(placement.matrix.apply(_bounds)))
        return;
    for (const auto& stamp : _stamps)
        painter.draw(stamp, placement);
}

} // namespace mirel::gpu
