/*
 * Turns a display tree into a flat list of GPU commands and replays the list once the walk is
 * over. `drawObject` derives each object's context from its parent's and hands it to `drawRaster`,
 * `drawGroup` or `drawParts`, whose pictures end in `submit`. The lists of this drawing and the
 * last are swapped at each start, so that `repeat` can copy an unchanged container's span from one
 * to the other; `_shift` gathers how far the container being walked may move and still be copied.
 * `prepare` takes the same walk with `_msLeft` set, which fills the raster cache and adds no
 * calls. It preloads through the renderer that `draw` stored, so a drawing has to come first.
 */
#include "platform/display/Compositor.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Canvas.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Painter.h"
#include "platform/Time.h"
#include "platform/gpu/Renderer.h"

#include <cmath>

namespace mirel::display {
namespace {

/// In the order of `BlendMode`.
constexpr gpu::BlendMode GPU_BLEND_MODES[] = {gpu::BlendMode::NORMAL, gpu::BlendMode::NORMAL,
                                              gpu::BlendMode::DARKEN, gpu::BlendMode::MULTIPLY,
                                              gpu::BlendMode::ADD,    gpu::BlendMode::ERASE};

// Corners run top left, top right, bottom left, bottom right: corner 2 has `right` 0 and `below`
// 1. Each is mapped by itself, so a rotated or skewed rectangle keeps its shape.
gpu::Quad quadOf(const Rectangle& bounds, const Matrix& matrix, const Rectangle& uv = {0, 0, 1, 1}) {
    gpu::Quad quad;
    for (int corner = 0; corner < 4; ++corner) {
        const int right = corner % 2;
        const int below = corner / 2;
        const Point point =
            matrix.apply(Point(bounds.x + right * bounds.width, bounds.y + below * bounds.height));
        quad[corner] = {float(point.x), float(point.y), 0, float(uv.x + right * uv.width),
                        float(uv.y + below * uv.height)};
    }
    return quad;
}

// Nothing for a transform that only fades, since `submit` then puts the alpha into the vertices.
std::optional<gpu::ColorMatrix> colorMatrixOf(const ColorTransform& color) {
    if (!color.recolors())
        return std::nullopt;
    gpu::ColorMatrix matrix;
    std::ranges::copy(color.toMatrix(), matrix.begin());
    return matrix;
}

// Only a bitmap can ask for hard texels, and only while its raster has no `scale` set; otherwise
// the bitmap's own wish is not looked at.
gpu::Smoothing smoothingOf(const DisplayObject& object, const Raster& raster) {
    const auto* bitmap = raster.scale ? nullptr : dynamic_cast<const Bitmap*>(&object);
    return bitmap && !bitmap->smoothing() ? gpu::Smoothing::NONE : gpu::Smoothing::TRILINEAR;
}

} // namespace

// The overlap of both ranges: -0.3 to 0.7 with -0.1 to 0.9 leaves -0.1 to 0.7. Edges only move
// inwards, so a forbidden shift stays forbidden whatever is met later.
void Compositor::Shift::limit(const Shift& other) {
    left = std::max(left, other.left);
    right = std::min(right, other.right);
    up = std::max(up, other.up);
    down = std::min(down, other.down);
}

// Clearing keeps the vectors' capacity for the next drawing; `draw` trims it through `_room`.
void Compositor::Calls::clear() {
    calls.clear();
    shown.clear();
    kept.clear();
    index.clear();
    shadedAt.reset();
}

// The position is read before the push, so it is the one that the container is about to take.
void Compositor::Calls::add(const Kept& container) {
    index.emplace_back(container.container, kept.size());
    kept.push_back(container);
}

// Pairs order by pointer and then by position, so the latest drawing of a container stands last in
// its run, where `find` looks.
void Compositor::Calls::sort() {
    std::ranges::sort(index);
}

// Needs `sort` to have run. With entries (A, 1), (A, 4), (B, 2) in that order, the search for A
// stops at B, and one step back gives 4.
std::optional<std::size_t> Compositor::Calls::find(const DisplayObject* container) const {
    const auto after =
        std::ranges::upper_bound(index, container, {}, &std::pair<const DisplayObject*, std::size_t>::first);
    if (after == index.begin() || std::prev(after)->first != container)
        return std::nullopt;
    return std::prev(after)->second;
}

void Compositor::draw(gpu::Renderer& renderer, const DisplayObject& root) {
    _renderer = &renderer;
    _groupDepth = 0;
    _walked = _repeated = 0;
    _shift = {};
    _cache.beginDraw();
    // The last drawing's lists become `_last`, already sorted for `repeat`; those of the drawing
    // before it are emptied and filled anew.
    std::swap(_now, _last);
    _now.clear();
    drawObject(root, {.clip = Rectangle(0, 0, renderer.targetWidth(), renderer.targetHeight())});
    _now.sort();
    const std::span calls(_now.calls);
    // With no object that fades over what lies beneath, this is the end of the list: the first
    // replay makes all the calls and the second gets an empty span.
    const std::size_t shaded = _now.shadedAt.value_or(calls.size());
    renderer.replay(calls.first(shaded));
    if (shaded < calls.size())
        renderer.markShaded();
    renderer.replay(calls.subspan(shaded));
    // The last calls leave their scissor and colour matrix behind, which would cut or tint
    // whatever is drawn next.
    renderer.setScissor(std::nullopt);
    renderer.setColorMatrix(std::nullopt);
    // Only after the replay, since the commands hold plain pointers to the targets.
    letGoOfUnusedGroupTargets();

    _room.frame(platform::Time::uptimeMs());
    _room.note(0, _now.calls.size());
    _room.note(1, _now.shown.size());
    _room.note(2, _now.kept.size());
    // The two lists change places at every drawing, so both are fitted. `index` has one entry for
    // each of `kept` and shares its slot.
    for (Calls* calls : {&_now, &_last}) {
        _room.fit(0, calls->calls);
        _room.fit(1, calls->shown);
        _room.fit(2, calls->kept);
        _room.fit(2, calls->index);
    }
}

bool Compositor::prepare(const DisplayObject& object, const DisplayObject& parent, const Rectangle& screen,
                         const std::function<double()>& msLeft) {
    _msLeft = &msLeft;
    _prepared = true;
    _outOfRoom = false;
    _cache.beginDraw();
    // The colour of the ancestors is left out, so a parent faded to nothing does not keep its
    // child's pictures from being made.
    drawObject(object, {.matrix = parent.concatenatedMatrix(), .clip = screen});
    _msLeft = nullptr;
    return _prepared;
}

void Compositor::drawObject(const DisplayObject& object, const Context& parent) {
    if (!object.visible() || object.isMask() || (_msLeft && _outOfRoom))
        return;
    // Preparing measures the inks of what it meets, which costs too: a frame without room walks no further.
    if (_msLeft && (*_msLeft)() <= 0) {
        _prepared = false;
        _outOfRoom = true;
        return;
    }
    // The object's own matrix and colour come first and the ancestors' after, so the result leads
    // from local space straight to the target.
    Context context{object.localToParent().then(parent.matrix), object.colorTransform().then(parent.color),
                    parent.clip};
    const auto clipTo = [&](const Rectangle& local) {
        context.clip = context.clip.intersection(toRectangle(pixelsNearest(context.matrix.apply(local))));
    };
    // A clip that moves with what holds it clips other pixels when that moves.
    if (object.mask() || object.clipRect())
        _shift.forbid();
    // The mask's bounds are taken in the object's own space, because `clipTo` applies the object's
    // matrix. Only their rectangle clips, not the mask's shape.
    if (object.mask())
        clipTo(object.mask()->getBounds(&object));
    if (object.clipRect())
        clipTo(*object.clipRect());

    const Rectangle ink = context.matrix.apply(object.treeInk());
    const Rectangle area = ink.intersection(context.clip);
    // Tested before the return below: an object beyond the edge makes no calls now, but could come
    // into view if its container moved. In a clip from 0 to 800, ink has to lie within 1 to 799.
    if (!context.clip.inflated(-1, -1).contains(ink))
        _shift.forbid();
    // Written as a negated comparison so that an alpha that is not a number is left out as well.
    if (area.isEmpty() || !(context.color.alphaMultiplier > 0) || !isInvertible(context.matrix))
        return;

    // Only a drawing of the screen is kept: preparing draws nothing.
    const bool keeps = !_msLeft && object.asContainer();
    if (keeps && repeat(object, context))
        return;
    if (!_msLeft && object.fadesOverWhatLiesBeneath())
        _now.shadedAt = _now.calls.size();
    // The starts are noted before anything inside is drawn; the ends are filled in after the walk.
    Kept kept{.container = &object,
              .tree = object.treeRevision(),
              .context = context,
              .blendMode = object.blendMode(),
              .groupDepth = _groupDepth,
              .firstCall = _now.calls.size(),
              .firstShown = _now.shown.size(),
              .firstInside = _now.kept.size()};
    const std::uint64_t unsharp = _cache.unsharpCount();
    // The container starts with a free range, so that only what is inside it limits its own
    // record. The outer range waits in `outer`.
    const Shift outer = keeps ? std::exchange(_shift, Shift{}) : Shift{};

    // Filters come first, as their raster holds the whole subtree and the children are not walked.
    // A group's area gets a pixel of margin and is then cut back to the clip.
    if (!object.filters().empty())
        drawRaster(object, RasterCache::Subject::FILTERED_TREE, context, object.blendMode());
    else if (needsGroup(object, object.blendMode(), context.color.alphaMultiplier))
        drawGroup(object, context,
                  toRectangle(pixelsCovering(area.inflated(1, 1).intersection(context.clip))));
    else
        drawParts(object, context);

    if (!keeps)
        return;
    // What holds this container back holds back the one around it too, so the outer range is
    // restored and then narrowed.
    kept.shift = std::exchange(_shift, outer);
    _shift.limit(kept.shift);
    ++_walked;
    // A picture stretched from another scale is made sharp by a later drawing, which then differs.
    if (_cache.unsharpCount() == unsharp) {
        kept.endCall = _now.calls.size();
        kept.endShown = _now.shown.size();
        _now.add(kept);
    }
}

bool Compositor::repeat(const DisplayObject& container, const Context& context) {
    const auto found = _last.find(&container);
    if (!found)
        return false;
    const Kept& last = _last.kept[*found];
    const Matrix& was = last.context.matrix;
    const Matrix& now = context.matrix;
    // Scale and rotation must be equal to the last bit, as must colour and clip; only the
    // translation may differ.
    if (last.tree != container.treeRevision() || last.blendMode != container.blendMode() ||
        last.groupDepth != _groupDepth || last.context.color != context.color || last.context.clip != context.clip ||
        was.a != now.a || was.b != now.b || was.c != now.c || was.d != now.d)
        return false;
    const Point by(now.tx - was.tx, now.ty - was.ty);
    // In the same place the range is not asked, so a container whose shift is forbidden can still
    // be repeated where it stands.
    if (by != Point() && !last.shift.allows(by))
        return false;
    // The pictures that the calls draw from must still be at hand; they count as shown.
    for (std::size_t index = last.firstShown; index < last.endShown; ++index)
        if (!_cache.keepShowing(_last.shown[index]))
            return false;

    // It and the containers inside it, as they stand now among this drawing's calls.
    const auto calls = std::ptrdiff_t(_now.calls.size()) - std::ptrdiff_t(last.firstCall);
    // The offsets may be negative: a span that was at 40 to 52 and now starts at 25 moves by -15,
    // to 25 to 37.
    const auto shown = std::ptrdiff_t(_now.shown.size()) - std::ptrdiff_t(last.firstShown);
    const auto inside = std::ptrdiff_t(_now.kept.size()) - std::ptrdiff_t(last.firstInside);
    // Containers are added when their walk ends, so those inside run from `firstInside` up to this
    // one, which is last.
    for (std::size_t index = last.firstInside; index <= *found; ++index) {
        Kept moved = _last.kept[index];
        moved.context.matrix.tx += by.x;
        moved.context.matrix.ty += by.y;
        // Measured from the new place: a range of -0.3 to 0.7 after a move of 0.2 becomes -0.5 to
        // 0.5. Small moves over many drawings thus cannot add up past the rounding edge.
        moved.shift = moved.shift.moved(by);
        moved.firstCall += calls;
        moved.endCall += calls;
        moved.firstShown += shown;
        moved.endShown += shown;
        moved.firstInside += inside;
        _now.add(moved);
    }
    const auto from = [](const auto& items, std::size_t index) { return items.begin() + std::ptrdiff_t(index); };
    // Copied as they are, since a move that the range allows rounds to the same pixels.
    _now.calls.insert(_now.calls.end(), from(_last.calls, last.firstCall), from(_last.calls, last.endCall));
    _now.shown.insert(_now.shown.end(), from(_last.shown, last.firstShown), from(_last.shown, last.endShown));
    _shift.limit(last.shift.moved(by));
    ++_repeated;
    return true;
}

// Own content goes first and the children follow in order, later ones on top. Content is drawn as
// `NORMAL`, because `drawGroup` applies the object's own mode.
void Compositor::drawParts(const DisplayObject& object, const Context& context) {
    if (!object.contentInk().isEmpty())
        drawRaster(object, RasterCache::Subject::CONTENT, context, BlendMode::NORMAL);
    if (const auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            drawObject(*child, context);
    }
}

// The parts are drawn without the context's colour, which is applied once to the finished picture:
// two overlapping children under an alpha of 0.5 do not show through each other.
void Compositor::drawGroup(const DisplayObject& object, const Context& context, const Rectangle& area) {
    if (_msLeft)
        return drawParts(object, {.matrix = context.matrix, .clip = area});
    // Its area is in whole pixels around where it lies.
    _shift.forbid();
    // Chosen before the depth rises, so a nested group gets the next target. The reference is to
    // the texture itself and stays valid when a nested group makes the vector grow.
    gpu::BaseTexture& target = groupTarget();
    ++_groupDepth;
    call({.kind = gpu::DrawCommand::Kind::PUSH_TARGET, .texture = &target});
    call({.kind = gpu::DrawCommand::Kind::SCISSOR, .scissor = pixelsNearest(area)});
    call({.kind = gpu::DrawCommand::Kind::CLEAR, .argb = 0});
    drawParts(object, {.matrix = context.matrix, .clip = area});
    call({.kind = gpu::DrawCommand::Kind::POP_TARGET});
    --_groupDepth;

    // In a target of 800 by 600, an area at 200, 150 of 400 by 300 takes texture coordinates 0.25,
    // 0.25, 0.5, 0.5.
    const Rectangle uv = Matrix::scaling(1.0 / target.width(), 1.0 / target.height()).apply(area);
    submit(&target, quadOf(area, {}, uv), 0xFFFFFFFF, context,
           {GPU_BLEND_MODES[std::size_t(object.blendMode())], gpu::Smoothing::NONE});
}

void Compositor::letGoOfUnusedGroupTargets() {
    // Each as large as the screen: the tutorial's shade over a minigame holds one, which the screens after
    // it do not need. Calls taken again from the last drawing draw into the targets as well.
    std::size_t used = 0;
    for (const gpu::DrawCommand& command : _now.calls) {
        if (command.kind != gpu::DrawCommand::Kind::PUSH_TARGET)
            continue;
        // Ends with one more than the deepest target pushed: with three held and the first two in
        // use, `used` is 2 and the third is freed.
        for (std::size_t depth = used; depth < _groupTargets.size(); ++depth)
            if (command.texture == _groupTargets[depth].get())
                used = depth + 1;
    }
    _groupTargets.resize(used);
}

gpu::BaseTexture& Compositor::groupTarget() {
    // One new slot is enough, since the depth grows by one at a time and each outer group has
    // already made its own.
    if (_groupDepth == _groupTargets.size())
        _groupTargets.emplace_back();
    auto& target = _groupTargets[_groupDepth];
    const int width = _renderer->targetWidth();
    const int height = _renderer->targetHeight();
    if (!target || target->width() != width || target->height() != height)
        target = gpu::BaseTexture::renderTarget(width, height);
    return *target;
}

void Compositor::drawRaster(const DisplayObject& object, RasterCache::Subject subject, const Context& context,
                            BlendMode blendMode) {
    Matrix matrix = context.matrix;
    // The lengths of the mapped axes, so rotation does not count: `a` 0 and `b` 2 give a scale of
    // 2.
    const Point scale(std::hypot(matrix.a, matrix.b), std::hypot(matrix.c, matrix.d));
    if (_msLeft) {
        // Up at once, so that the pixels do not wait in memory for the frame that shows them.
        const auto preparing = _cache.prepare(object, subject, scale, *_msLeft,
                                              [&](gpu::BaseTexture& texture) { _renderer->preload(texture); });
        _prepared = _prepared && preparing == RasterCache::Preparing::READY;
        _outOfRoom = _outOfRoom || preparing == RasterCache::Preparing::NO_ROOM;
        return;
    }
    const Raster& raster = _cache.rasterOf(object, subject, scale);
    // Noted so that `repeat` can ask the cache to keep this picture when the walk is skipped.
    _now.shown.push_back(&object);

    // With texels exactly on pixels, lettering stays crisp.
    if ((raster.texture || !raster.pieces.empty()) && matrix.b == 0 && matrix.c == 0 && raster.isSharpAt(scale)) {
        const Point unrounded(matrix.tx, matrix.ty);
        matrix.tx = roundHalfUp(matrix.tx);
        matrix.ty = roundHalfUp(matrix.ty);
        // Moved by less than what brings it to other pixels, it is drawn the same; a margin for rounding.
        constexpr double MARGIN = 1e-6;
        // A `tx` of 10.3 is drawn at 10, as is all from 9.5 up to 10.5, so it may move by -0.8 to
        // 0.2, less the margin.
        _shift.limit({matrix.tx - 0.5 - unrounded.x + MARGIN, matrix.tx + 0.5 - unrounded.x - MARGIN,
                      matrix.ty - 0.5 - unrounded.y + MARGIN, matrix.ty + 0.5 - unrounded.y - MARGIN});
    } else {
        // Drawn without rounding, it would change with the smallest move.
        _shift.forbid();
    }
    const gpu::DrawState state{GPU_BLEND_MODES[std::size_t(blendMode)], smoothingOf(object, raster)};
    if (raster.pieces.empty())
        return submit(raster.texture.get(), quadOf(raster.bounds, matrix), raster.color, context, state);
    for (const Raster::Piece& piece : raster.pieces)
        submit(piece.texture.get(), quadOf(piece.bounds, matrix), raster.color, context, state);
}

void Compositor::submit(gpu::BaseTexture* texture, gpu::Quad quad, std::uint32_t argb, const Context& context,
                        gpu::DrawState state) {
    // The colour matrix works on texels, so a plain colour has to become part of it.
    ColorTransform color = context.color;
    // The exchange hands the old colour to `tint` and leaves white with the same alpha: 0x80FF0000
    // becomes a red tint over 0x80FFFFFF.
    if (color.recolors() && !texture)
        color = ColorTransform::tint(std::exchange(argb, argb | 0xFFFFFF)).then(color);

    // When there is a colour matrix it already holds the alpha multiplier; using it here too would
    // turn 0.5 into 0.25.
    const double alpha = (argb >> 24) / 255.0 * (color.recolors() ? 1 : color.alphaMultiplier);
    for (gpu::Vertex& vertex : quad)
        vertex.color = gpu::Color::of(argb, alpha);
    // Each draw sets its own scissor and matrix, since `repeat` may copy it to a place where other
    // calls came before.
    call({.kind = gpu::DrawCommand::Kind::SCISSOR, .scissor = pixelsNearest(context.clip)});
    call({.kind = gpu::DrawCommand::Kind::COLOR_MATRIX, .colorMatrix = colorMatrixOf(color)});
    call({.kind = gpu::DrawCommand::Kind::DRAW, .texture = texture, .quad = quad, .state = state});
}

} // namespace mirel::display
