#include "platform/display/RasterCache.h"

#include "platform/FrameLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Canvas.h"
#include "platform/display/Painter.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <chrono>
#include <cmath>
#include <unordered_set>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mirel::display {
namespace {

/// By the clock, so that a game that draws seldom, or whose clock jumps, forgets as well.
constexpr Millis SWEEP_INTERVAL = 1s;
constexpr Millis KEPT_UNUSED = 30s;
/// A large picture holds some megabytes on the GPU, which under a software GPU are the process's own memory.
constexpr Millis KEPT_UNUSED_LARGE = 3s;
constexpr int LARGE_TEXELS = 256 * 256;
/// What takes longer to make again is kept the full time, so that a window opens as quickly the next time.
constexpr double QUICK_MS = 8;

/// Two changes of scale this many frames apart, or fewer, are one motion.
constexpr std::uint64_t MOTION_GAP = 3;
constexpr double MAX_STRETCH = 1.3;
constexpr double MAX_TEXTURE_SIDE = 4000;

bool nearlyEqual(Point a, Point b) {
    constexpr double TOLERANCE = 1e-4;
    return std::abs(a.x - b.x) <= TOLERANCE * a.x && std::abs(a.y - b.y) <= TOLERANCE * a.y;
}

bool canStretchTo(const Raster& raster, Point scale) {
    return !raster.scale ||
           (scale.x <= raster.scale->x * MAX_STRETCH && scale.y <= raster.scale->y * MAX_STRETCH);
}

/// Most motion ends at or near full size, so that is the picture most worth having.
Point scaleForMotion(Point scale) {
    const auto step = [](double value) {
        return std::max(1.0, std::exp2(std::ceil(std::log2(value / MAX_STRETCH))));
    };
    return {step(scale.x), step(scale.y)};
}

std::optional<std::uint32_t> plainColorOf(const DisplayObject& object) {
    auto* drawable = const_cast<DisplayObject*>(&object);
    if (auto* sprite = dynamic_cast<Sprite*>(drawable))
        return sprite->graphics().plainColor();
    auto* shape = dynamic_cast<Shape*>(drawable);
    return shape ? shape->graphics().plainColor() : std::nullopt;
}

Raster rasterize(const DisplayObject& object, RasterCache::Subject subject, Point scale) {
    const bool whole = subject == RasterCache::Subject::FILTERED_TREE;
    const Rectangle ink = whole ? object.treeInk() : object.contentInk();
    if (!whole) {
        if (const auto color = plainColorOf(object))
            return {.bounds = ink, .color = *color};
        if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object))
            return {.bounds = ink,
                    .texture =
                        std::make_unique<gpu::BaseTexture>(bitmap->bitmapData()->premultiplied(), true)};
    }

    const Matrix matrix = Matrix::scaling(std::min(scale.x, MAX_TEXTURE_SIDE / ink.width),
                                          std::min(scale.y, MAX_TEXTURE_SIDE / ink.height));
    // The empty rim lets the edges of a turned or stretched picture fade out smoothly.
    const gpu::PixelRect area = pixelsCovering(matrix.apply(ink).inflated(1, 1));
    // Only the painting counts as the cost of making it again: a bitmap's pixels, or an upload, are at hand.
    const auto started = std::chrono::steady_clock::now();
    auto pixels = (whole ? rasterizeTree : rasterizeContent)(object, matrix, area);
    const double cost = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return {.scale = scale,
            .bounds = matrix.inverted().apply(toRectangle(area)),
            .texture = std::make_unique<gpu::BaseTexture>(std::move(pixels)),
            .cost = cost};
}

} // namespace

RasterCache::RasterCache() {
    // A picture's pixels, and under a software GPU its texture; none of them is made in every frame.
    giveLargeBlocksPagesOfTheirOwn();
}

bool Raster::isSharpAt(Point wanted) const {
    return !scale || nearlyEqual(*scale, wanted);
}

void RasterCache::beginDraw() {
    _draw = platform::Time::uptimeMs();
    if (_draw - _lastSweep < SWEEP_INTERVAL.count())
        return;
    _lastSweep = _draw;
    const double oldest = _draw - KEPT_UNUSED.count();
    const double oldestLarge = _draw - KEPT_UNUSED_LARGE.count();
    std::unordered_set<std::shared_ptr<Raster>> forgotten;
    std::erase_if(_rasters, [&](const auto& entry) {
        const Raster& raster = *entry.second;
        const bool large = raster.texture && raster.texture->width() * raster.texture->height() >= LARGE_TEXELS;
        if (raster.lastDraw >= (large && raster.cost < QUICK_MS ? oldestLarge : oldest))
            return false;
        forgotten.insert(entry.second);
        return true;
    });
    std::erase_if(_usages,
                  [&](const auto& entry) { return !entry.second.object.alive() || entry.second.lastDraw < oldest; });
    // An object that is still about keeps no picture that was forgotten, or its pixels would stay.
    for (auto& [object, usage] : _usages) {
        if (forgotten.contains(usage.raster))
            usage.raster = nullptr;
    }
    const bool freed = !forgotten.empty();
    forgotten.clear();
#ifdef __GLIBC__
    // Under a software GPU the pictures' pixels were on the heap, and their pages stay resident until told.
    if (freed)
        malloc_trim(0);
#endif
}

const Raster& RasterCache::rasterOf(const DisplayObject& object, Subject subject, Point scale) {
    Usage& usage = _usages[&object];
    if (!usage.object.alive())
        usage = {object.lifetime()};

    const Revision revision = subject == Subject::CONTENT ? object.contentRevision() : object.treeRevision();
    if (usage.raster && usage.raster->revision != revision)
        _rasters.erase(std::exchange(usage.raster, nullptr)->revision);

    bool inMotion = false;
    if (!nearlyEqual(std::exchange(usage.scale, scale), scale)) {
        const std::uint64_t frame = platform::FrameLoop::instance().frame();
        const auto previous = std::exchange(usage.scaleChangeFrame, frame);
        inMotion = previous && frame > *previous && frame - *previous <= MOTION_GAP;
    }

    if (!usage.raster || !(inMotion ? canStretchTo(*usage.raster, scale) : usage.raster->isSharpAt(scale)))
        usage.raster = obtain(object, subject, revision, inMotion ? scaleForMotion(scale) : scale);
    usage.lastDraw = usage.raster->lastDraw = _draw;
    return *usage.raster;
}

std::shared_ptr<Raster> RasterCache::obtain(const DisplayObject& object, Subject subject, Revision revision,
                                            Point scale) {
    if (auto raster = find(revision, scale))
        return raster;
    return add(rasterize(object, subject, scale), revision);
}

bool RasterCache::prepare(const DisplayObject& object, Subject subject, Point scale,
                          const std::function<double()>& msLeft) {
    const Revision revision = subject == Subject::CONTENT ? object.contentRevision() : object.treeRevision();
    if (find(revision, scale))
        return true;
    // A picture is painted whole: painted in parts, the gradients come out a little different.
    if (msLeft() <= 0)
        return false;
    add(rasterize(object, subject, scale), revision)->lastDraw = _draw;
    return true;
}

std::shared_ptr<Raster> RasterCache::find(Revision revision, Point scale) const {
    for (auto [entry, end] = _rasters.equal_range(revision); entry != end; ++entry) {
        if (entry->second->isSharpAt(scale))
            return entry->second;
    }
    return nullptr;
}

std::shared_ptr<Raster> RasterCache::add(Raster raster, Revision revision) {
    ++_rasterCount;
    auto shared = std::make_shared<Raster>(std::move(raster));
    shared->revision = revision;
    return _rasters.emplace(revision, std::move(shared))->second;
}

} // namespace mirel::display
