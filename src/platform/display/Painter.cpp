#include "platform/display/Painter.h"

#include "platform/display/Canvas.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Drawing.h"
#include "platform/Heap.h"

#include <fmt/format.h>

#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mirel::display {
namespace {

#ifdef __GLIBC__
constexpr int OWN_PAGES_FROM = 256 * 1024;
/// Free pages at the top of the heap that a free keeps. A software GPU bins each frame's triangles into 64 KB
/// blocks on the heap and frees them once the frame is painted: a step of the mist at 1280 x 720 takes some
/// 7 MB of them, which the allocator's default of 128 KB gave back to the system at every step, so that the
/// next step faulted them in again, page by page. The trims after painting and at the raster cache's sweep
/// still give back what is free.
constexpr int TRIMMED_FROM = 16 * 1024 * 1024;
/// Free pages at the top of the heap that a free keeps while painting, which the SVG renderer's scratch takes
/// again and again.
constexpr int SCRATCH_TRIMMED_FROM = 32 * 1024 * 1024;
bool largeBlocksApart = false;
int scratchDepth = 0;
/// A painting into a surface of pages of its own took scratch worth giving back.
bool largeScratchUsed = false;
/// A frame that painted also drew and uploaded what it painted, and the GPU driver lets go of its storage for
/// a frame's draws only while the next frame draws: a later frame gives back the pages once more.
bool trimLater = false;

/// Every thread that finds the heaps taken gets one of its own, up to eight for each core, and each keeps
/// pages between its blocks: under a software GPU that paints on a thread for each core, those heaps held
/// some 6 MB. Four are as quick to start and play.
constexpr int HEAPS = 4;
/// Before any thread of the game's allocates.
[[maybe_unused]] const bool fewHeaps = mallopt(M_ARENA_MAX, HEAPS) == 1;
#endif

/// In the order of `BlendMode`.
constexpr cairo_operator_t OPERATORS[] = {CAIRO_OPERATOR_OVER,   CAIRO_OPERATOR_OVER,
                                          CAIRO_OPERATOR_DARKEN, CAIRO_OPERATOR_MULTIPLY,
                                          CAIRO_OPERATOR_ADD,    CAIRO_OPERATOR_DEST_OUT};

/// How much of what lies outside an area is drawn for the sake of filters that reach into it.
constexpr double MAX_FILTER_MARGIN = 256;

Rectangle clipOf(cairo_t* cairo) {
    double left, top, right, bottom;
    cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    return Rectangle::fromEdges(left, top, right, bottom);
}

Matrix relativeTo(const gpu::PixelRect& area, const Matrix& matrix) {
    return matrix.then(Matrix::translation(-area.x, -area.y));
}

void paintOwnContent(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix, double alpha) {
    const Rectangle ink = object.contentInk();
    if (ink.isEmpty())
        return;
    const SavedState saved(cairo);
    if (alpha < 1) {
        clipTo(cairo, toRectangle(pixelsCovering(matrix.apply(ink))));
        cairo_push_group(cairo);
    }
    transformBy(cairo, matrix);
    object.paintContent(cairo);
    if (alpha < 1) {
        cairo_pop_group_to_source(cairo);
        cairo_paint_with_alpha(cairo, alpha);
    }
}

void walkTree(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix, const ColorTransform& color,
              BlendMode blendMode, std::vector<TreeParts::Part>* parts);

void paintChild(cairo_t* cairo, const DisplayObject& child, const Matrix& parentMatrix, double alpha,
                std::vector<TreeParts::Part>* parts) {
    if (!child.visible() || child.isMask())
        return;
    const Matrix matrix = child.localToParent().then(parentMatrix);
    const SavedState saved(cairo);
    if (child.mask())
        clipTo(cairo, toRectangle(pixelsNearest(matrix.apply(child.mask()->getBounds(&child)))));
    walkTree(cairo, child, matrix, child.colorTransform().then({.alphaMultiplier = alpha}), child.blendMode(),
             parts);
}

/// With `parts`, what would be painted is only noted there, with the clip that it would be painted under.
void paintParts(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix, double alpha,
                std::vector<TreeParts::Part>* parts = nullptr) {
    if (parts && !object.contentInk().isEmpty())
        parts->push_back({.object = &object,
                          .matrix = matrix,
                          .clip = clipOf(cairo),
                          .alpha = alpha,
                          .revision = object.contentRevision()});
    else if (!parts)
        paintOwnContent(cairo, object, matrix, alpha);
    if (const auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            paintChild(cairo, *child, matrix, alpha, parts);
    }
}

void paintGroup(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix, const gpu::PixelRect& area,
                const ColorTransform& color, BlendMode blendMode) {
    gpu::Pixels pixels = rasterizeTree(object, matrix, area);
    if (color.recolors())
        applyFilter(pixels, ColorMatrixFilter{color.toMatrix()});

    clipTo(cairo, toRectangle(area));
    cairo_translate(cairo, area.x, area.y);
    setSourcePixels(cairo, pixels, false);
    cairo_set_operator(cairo, OPERATORS[std::size_t(blendMode)]);
    cairo_paint_with_alpha(cairo, color.recolors() ? 1 : color.alphaMultiplier);
}

} // namespace

void giveLargeBlocksPagesOfTheirOwn() {
#ifdef __GLIBC__
    largeBlocksApart = true;
    mallopt(M_MMAP_THRESHOLD, OWN_PAGES_FROM);
    if (scratchDepth == 0)
        platform::keepFreeAtHeapTop(TRIMMED_FROM);
#endif
}

PaintingScratch::PaintingScratch([[maybe_unused]] const gpu::PixelRect& surface) {
#ifdef __GLIBC__
    if (largeBlocksApart && double(surface.width) * surface.height * sizeof(std::uint32_t) >= OWN_PAGES_FROM)
        largeScratchUsed = true;
    if (scratchDepth++ > 0 || !largeBlocksApart)
        return;
    // Large blocks keep pages of their own: the threshold is every thread's, and a block that another thread
    // took from its heap meanwhile stayed resident in that heap's free top once freed, where no trim reaches.
    platform::keepFreeAtHeapTop(SCRATCH_TRIMMED_FROM);
#endif
}

PaintingScratch::~PaintingScratch() {
#ifdef __GLIBC__
    if (--scratchDepth > 0 || !largeBlocksApart)
        return;
    platform::keepFreeAtHeapTop(TRIMMED_FROM);
#endif
}

bool trimAfterPainting([[maybe_unused]] bool roomy) {
#ifdef __GLIBC__
    if (std::exchange(largeScratchUsed, false)) {
        malloc_trim(0);
        trimLater = true;
        return true;
    }
    if (roomy && std::exchange(trimLater, false)) {
        malloc_trim(0);
        return true;
    }
#endif
    return false;
}

bool needsGroup(const DisplayObject& object, BlendMode blendMode, double alpha) {
    if (blendMode != BlendMode::LAYER)
        return blendMode != BlendMode::NORMAL;
    // An opaque layer looks the same drawn directly, unless a child blends with what is inside it.
    const auto blends = [](const auto& child) { return child->blendMode() > BlendMode::LAYER; };
    const auto* container = object.asContainer();
    return container && (alpha < 1 || std::ranges::any_of(container->children(), blends));
}

namespace {

void walkTree(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix, const ColorTransform& color,
              BlendMode blendMode, std::vector<TreeParts::Part>* parts) {
    if (!isInvertible(matrix) || !(color.alphaMultiplier > 0))
        return;
    const SavedState saved(cairo);
    if (object.clipRect())
        clipTo(cairo, toRectangle(pixelsNearest(matrix.apply(*object.clipRect()))));
    const Rectangle visible = matrix.apply(object.treeInk()).intersection(clipOf(cairo));
    if (visible.isEmpty())
        return;

    if (!object.filters().empty() || color.recolors() || needsGroup(object, blendMode, color.alphaMultiplier)) {
        const gpu::PixelRect area = pixelsCovering(visible);
        if (parts)
            parts->push_back({.object = &object,
                              .matrix = matrix,
                              .clip = clipOf(cairo),
                              .group = area,
                              .color = color,
                              .blendMode = blendMode,
                              .revision = object.treeRevision()});
        else
            paintGroup(cairo, object, matrix, area, color, blendMode);
    } else {
        paintParts(cairo, object, matrix, color.alphaMultiplier, parts);
    }
}

} // namespace

void paintTree(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix, const ColorTransform& color,
               BlendMode blendMode) {
    walkTree(cairo, object, matrix, color, blendMode, nullptr);
}

TreeParts::TreeParts(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix, const ColorTransform& color,
                     BlendMode blendMode) {
    walkTree(cairo, object, matrix, color, blendMode, &_parts);
    // As the tree is now: a part painted before a change is cleared where it was, and its object may be gone.
    _reaches.reserve(_parts.size());
    for (const Part& part : _parts)
        _reaches.push_back(reachOf(part));
}

void TreeParts::paint(cairo_t* cairo, std::size_t index, const std::optional<gpu::PixelRect>& within) const {
    const Part& part = _parts.at(index);
    const SavedState saved(cairo);
    // Every clip on the way is a rectangle of whole pixels, so that their overlap clips the same.
    clipTo(cairo, part.clip);
    if (within)
        clipTo(cairo, toRectangle(*within));
    if (part.group)
        paintGroup(cairo, *part.object, part.matrix, *part.group, part.color, part.blendMode);
    else
        paintOwnContent(cairo, *part.object, part.matrix, part.alpha);
}

gpu::PixelRect TreeParts::reach(std::size_t index) const {
    return _reaches.at(index);
}

gpu::PixelRect TreeParts::reachOf(const Part& part) {
    if (part.group)
        return *part.group;
    // With a pixel's margin for the smoothing of the edges.
    const Rectangle ink = part.matrix.apply(part.object->contentInk()).inflated(1, 1).intersection(part.clip);
    return ink.isEmpty() ? gpu::PixelRect{} : pixelsCovering(ink);
}

gpu::Pixels rasterizeTree(const DisplayObject& object, const Matrix& matrix, const gpu::PixelRect& area) {
    const double scale = std::sqrt(std::abs(matrix.determinant()));
    const double margin = std::min(reachOf(object.filters()) * scale, MAX_FILTER_MARGIN);
    const Rectangle wanted = toRectangle(area);
    const Rectangle reached = wanted.inflated(margin, margin).intersection(matrix.apply(object.treeInk()));
    const gpu::PixelRect drawn = pixelsCovering(wanted.united(reached));

    gpu::Pixels pixels(drawn.width, drawn.height);
    {
        const PaintingScratch scratch(drawn);
        paintParts(Canvas(pixels), object, relativeTo(drawn, matrix), 1);
        for (const Filter& filter : object.filters())
            applyFilter(pixels, filter, scale);
    }
    if (drawn != area)
        return pixels.cropped({area.x - drawn.x, area.y - drawn.y, area.width, area.height});
    return pixels;
}

gpu::Pixels rasterizeContent(const DisplayObject& object, const Matrix& matrix, const gpu::PixelRect& area) {
    gpu::Pixels pixels(area.width, area.height);
    const PaintingScratch scratch(area);
    paintOwnContent(Canvas(pixels), object, relativeTo(area, matrix), 1);
    return pixels;
}

std::function<gpu::Pixels()> rasterizingContentApart(const DisplayObject& object, const Matrix& matrix,
                                                     const gpu::PixelRect& area) {
    const auto* drawing = dynamic_cast<const Drawing*>(&object);
    auto paint = drawing ? drawing->paintingApart() : nullptr;
    if (!paint)
        return nullptr;
    return [paint = std::move(paint), matrix = relativeTo(area, matrix), width = area.width, height = area.height] {
        gpu::Pixels pixels(width, height);
        {
            const Canvas canvas(pixels);
            transformBy(canvas, matrix);
            paint(canvas);
        }
        return pixels;
    };
}

std::string paintingApartSource(const DisplayObject& object, const Matrix& matrix,
                                const gpu::PixelRect& area) {
    const auto* drawing = dynamic_cast<const Drawing*>(&object);
    std::string source = drawing ? drawing->paintingApartSource() : std::string();
    if (source.empty())
        return source;
    const Matrix relative = relativeTo(area, matrix);
    return fmt::format("{:a} {:a} {:a} {:a} {:a} {:a} {}x{}\n{}", relative.a, relative.b, relative.c,
                       relative.d, relative.tx, relative.ty, area.width, area.height, source);
}

} // namespace mirel::display
