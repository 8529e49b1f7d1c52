#include "platform/display/Compositor.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Canvas.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Painter.h"
#include "platform/gpu/Renderer.h"

#include <cmath>

namespace mirel::display {
namespace {

/// In the order of `BlendMode`.
constexpr gpu::BlendMode GPU_BLEND_MODES[] = {gpu::BlendMode::NORMAL, gpu::BlendMode::NORMAL,
                                              gpu::BlendMode::DARKEN, gpu::BlendMode::MULTIPLY,
                                              gpu::BlendMode::ADD,    gpu::BlendMode::ERASE};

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

std::optional<gpu::ColorMatrix> colorMatrixOf(const ColorTransform& color) {
    if (!color.recolors())
        return std::nullopt;
    gpu::ColorMatrix matrix;
    std::ranges::copy(color.toMatrix(), matrix.begin());
    return matrix;
}

gpu::Smoothing smoothingOf(const DisplayObject& object, const Raster& raster) {
    const auto* bitmap = raster.scale ? nullptr : dynamic_cast<const Bitmap*>(&object);
    return bitmap && !bitmap->smoothing() ? gpu::Smoothing::NONE : gpu::Smoothing::TRILINEAR;
}

} // namespace

void Compositor::draw(gpu::Renderer& renderer, const DisplayObject& root) {
    _renderer = &renderer;
    _groupDepth = 0;
    _cache.beginDraw();
    drawObject(root, {.clip = Rectangle(0, 0, renderer.targetWidth(), renderer.targetHeight())});
    renderer.setScissor(std::nullopt);
    renderer.setColorMatrix(std::nullopt);
}

bool Compositor::prepare(const DisplayObject& object, const DisplayObject& parent, const Rectangle& screen,
                         const std::function<double()>& msLeft) {
    _msLeft = &msLeft;
    _prepared = true;
    _cache.beginDraw();
    drawObject(object, {.matrix = parent.concatenatedMatrix(), .clip = screen});
    _msLeft = nullptr;
    return _prepared;
}

void Compositor::drawObject(const DisplayObject& object, const Context& parent) {
    if (!object.visible() || object.isMask() || (_msLeft && !_prepared))
        return;
    Context context{object.localToParent().then(parent.matrix), object.colorTransform().then(parent.color),
                    parent.clip};
    const auto clipTo = [&](const Rectangle& local) {
        context.clip = context.clip.intersection(toRectangle(pixelsNearest(context.matrix.apply(local))));
    };
    if (object.mask())
        clipTo(object.mask()->getBounds(&object));
    if (object.clipRect())
        clipTo(*object.clipRect());

    const Rectangle area = context.matrix.apply(object.treeInk()).intersection(context.clip);
    if (area.isEmpty() || !(context.color.alphaMultiplier > 0) || !isInvertible(context.matrix))
        return;

    if (!object.filters().empty())
        drawRaster(object, RasterCache::Subject::FILTERED_TREE, context, object.blendMode());
    else if (needsGroup(object, object.blendMode(), context.color.alphaMultiplier))
        drawGroup(object, context,
                  toRectangle(pixelsCovering(area.inflated(1, 1).intersection(context.clip))));
    else
        drawParts(object, context);
}

void Compositor::drawParts(const DisplayObject& object, const Context& context) {
    if (!object.contentInk().isEmpty())
        drawRaster(object, RasterCache::Subject::CONTENT, context, BlendMode::NORMAL);
    if (const auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            drawObject(*child, context);
    }
}

void Compositor::drawGroup(const DisplayObject& object, const Context& context, const Rectangle& area) {
    if (_msLeft)
        return drawParts(object, {.matrix = context.matrix, .clip = area});
    gpu::BaseTexture& target = groupTarget();
    ++_groupDepth;
    _renderer->pushTarget(target);
    _renderer->setScissor(pixelsNearest(area));
    _renderer->clear(0);
    drawParts(object, {.matrix = context.matrix, .clip = area});
    _renderer->popTarget();
    --_groupDepth;

    const Rectangle uv = Matrix::scaling(1.0 / target.width(), 1.0 / target.height()).apply(area);
    submit(&target, quadOf(area, {}, uv), 0xFFFFFFFF, context,
           {GPU_BLEND_MODES[std::size_t(object.blendMode())], gpu::Smoothing::NONE});
}

gpu::BaseTexture& Compositor::groupTarget() {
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
    const Point scale(std::hypot(matrix.a, matrix.b), std::hypot(matrix.c, matrix.d));
    if (_msLeft) {
        // Up at once, so that the pixels do not wait in memory for the frame that shows them.
        _prepared = _cache.prepare(object, subject, scale, *_msLeft,
                                   [&](gpu::BaseTexture& texture) { _renderer->preload(texture); });
        return;
    }
    const Raster& raster = _cache.rasterOf(object, subject, scale);

    // With texels exactly on pixels, lettering stays crisp.
    if ((raster.texture || !raster.pieces.empty()) && matrix.b == 0 && matrix.c == 0 && raster.isSharpAt(scale)) {
        matrix.tx = roundHalfUp(matrix.tx);
        matrix.ty = roundHalfUp(matrix.ty);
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
    if (color.recolors() && !texture)
        color = ColorTransform::tint(std::exchange(argb, argb | 0xFFFFFF)).then(color);

    const double alpha = (argb >> 24) / 255.0 * (color.recolors() ? 1 : color.alphaMultiplier);
    for (gpu::Vertex& vertex : quad)
        vertex.color = gpu::Color::of(argb, alpha);
    _renderer->setScissor(pixelsNearest(context.clip));
    _renderer->setColorMatrix(colorMatrixOf(color));
    _renderer->draw(texture, quad, state);
}

} // namespace mirel::display
