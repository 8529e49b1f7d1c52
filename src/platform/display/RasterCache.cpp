#include "platform/display/RasterCache.h"

#include "platform/DataFolder.h"
#include "platform/FrameLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Canvas.h"
#include "platform/display/Drawing.h"
#include "platform/display/Painter.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/SvgArt.h"
#include "platform/display/TextField.h"
#include "platform/display/TextLayout.h"
#include "platform/movie/Movie.h"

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
/// A bitmap's premultiplied copy is made again in one pass over its pixels: it is needed only while pictures
/// that show the bitmap are painted, and a picture is kept far longer than it takes to paint.
constexpr Millis COPY_KEPT_UNUSED = 3s;

/// Two changes of scale this many frames apart, or fewer, are one motion.
constexpr std::uint64_t MOTION_GAP = 3;
constexpr double MAX_STRETCH = 1.3;
constexpr double MAX_TEXTURE_SIDE = 4000;
/// A picture made ahead that is expected to take longer than a frame has left still starts in a frame with
/// this much left, as no frame has much more.
constexpr double ROOMY_FRAME_MS = 8;
/// At most this many large drawings are painted on other threads at a time.
constexpr std::ptrdiff_t APART_AT_ONCE = 2;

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

/// The middle of a large nine-sliced drawing is painted at this fraction of its scale, and stretched.
constexpr int MIDDLE_REDUCTION = 4;
/// A middle narrower than this many pixels of full scale is left to the border.
constexpr int MIN_MIDDLE = 8 * MIDDLE_REDUCTION;
/// A middle is stretched only if a picture of it at half that resolution, drawn larger, shows it within this
/// much on every channel; and a patch of it at full scale too. Otherwise it keeps its full scale.
constexpr int SMOOTH_WITHIN = 2;
constexpr int PATCH_SIDE = 32;

/// The whole pixels of `from` to `to` that lie between `low` and `high`; empty when too few.
std::pair<int, int> middleOf(double low, double high, int from, int to) {
    constexpr double TOLERANCE = 1e-6;
    const int start = std::max(from, int(std::ceil(low - TOLERANCE)));
    const int end = std::min(to, int(std::floor(high + TOLERANCE)));
    return end - start < MIN_MIDDLE ? std::pair(start, start) : std::pair(start, end);
}

/// One channel of a picture that covers `size` pixels of full scale, sampled between its texels at a point
/// of that scale, its edges extended.
double sampled(const gpu::Pixels& pixels, Point size, Point at, int shift) {
    const double u = std::clamp(at.x * pixels.width / size.x - 0.5, 0.0, pixels.width - 1.0);
    const double v = std::clamp(at.y * pixels.height / size.y - 0.5, 0.0, pixels.height - 1.0);
    const int x = std::min(int(u), std::max(0, pixels.width - 2));
    const int y = std::min(int(v), std::max(0, pixels.height - 2));
    const int x1 = std::min(x + 1, pixels.width - 1);
    const int y1 = std::min(y + 1, pixels.height - 1);
    const auto channel = [&](int px, int py) { return double(pixels.at(px, py) >> shift & 0xFF); };
    const double fx = u - x;
    const double fy = v - y;
    return (channel(x, y) * (1 - fx) + channel(x1, y) * fx) * (1 - fy) +
           (channel(x, y1) * (1 - fx) + channel(x1, y1) * fx) * fy;
}

/// Whether `coarse` drawn over `size` shows what `exact` does, where `exact` covers `area` of it.
bool shows(const gpu::Pixels& coarse, const gpu::Pixels& exact, Point size, const Rectangle& area) {
    for (int y = 0; y < exact.height; ++y) {
        for (int x = 0; x < exact.width; ++x) {
            const Point at(area.x + (x + 0.5) * area.width / exact.width,
                           area.y + (y + 0.5) * area.height / exact.height);
            for (const int shift : {0, 8, 16, 24}) {
                if (std::abs(sampled(coarse, size, at, shift) - (exact.at(x, y) >> shift & 0xFF)) > SMOOTH_WITHIN)
                    return false;
            }
        }
    }
    return true;
}

/// The middle's pixels of full scale in `area`, at `1 / reduction` of that resolution.
gpu::Pixels rasterizeReduced(const DisplayObject& object, const Matrix& matrix, const gpu::PixelRect& area,
                             int reduction) {
    const int width = (area.width + reduction - 1) / reduction;
    const int height = (area.height + reduction - 1) / reduction;
    const Matrix reduced = matrix.then(Matrix::translation(-area.x, -area.y))
                               .then(Matrix::scaling(double(width) / area.width, double(height) / area.height));
    return rasterizeContent(object, reduced, {0, 0, width, height});
}

/// The middle at a fraction of its scale, when that shows it as well as a drawing at full scale would.
std::optional<gpu::Pixels> reducedMiddle(const DisplayObject& object, const Matrix& matrix,
                                         const gpu::PixelRect& middle) {
    gpu::Pixels fine = rasterizeReduced(object, matrix, middle, MIDDLE_REDUCTION);
    const gpu::Pixels coarse = rasterizeReduced(object, matrix, middle, 2 * MIDDLE_REDUCTION);
    const Point size(middle.width, middle.height);
    if (!shows(coarse, fine, size, {0, 0, size.x, size.y}))
        return std::nullopt;
    // Detail finer than the reduced pictures' texels shows in neither of them.
    const gpu::PixelRect patch{middle.x + (middle.width - PATCH_SIDE) / 2,
                               middle.y + (middle.height - PATCH_SIDE) / 2, PATCH_SIDE, PATCH_SIDE};
    const gpu::Pixels exact = rasterizeContent(object, matrix, patch);
    if (!shows(fine, exact, size, {double(patch.x - middle.x), double(patch.y - middle.y), PATCH_SIDE, PATCH_SIDE}))
        return std::nullopt;
    return fine;
}

/// A step of painting a large nine-sliced drawing in pieces: a piece of its border, painted whole, or its
/// middle, which is first tried at a fraction of its scale.
struct PieceStep {
    gpu::PixelRect rect;
    bool middle = false;

    /// What it paints: a middle, two small pictures of it and a patch at full scale.
    double pixels() const {
        const double whole = double(rect.width) * rect.height;
        if (!middle)
            return whole;
        constexpr int FINE = MIDDLE_REDUCTION * MIDDLE_REDUCTION;
        return whole / FINE + whole / (4 * FINE) + PATCH_SIDE * PATCH_SIDE;
    }
};

/// The steps of a large nine-sliced drawing's picture, in the order of its pieces: the rows above and below
/// its middle, the columns beside it, and the middle. None for a drawing that is painted whole.
std::vector<PieceStep> piecesOf(const Drawing& drawing, const Matrix& matrix, const gpu::PixelRect& area) {
    const auto middle = drawing.stretchedMiddle();
    if (!middle)
        return {};
    const Rectangle inPixels = matrix.apply(*middle);
    const auto [left, right] = middleOf(inPixels.x, inPixels.right(), area.x, area.x + area.width);
    const auto [top, bottom] = middleOf(inPixels.y, inPixels.bottom(), area.y, area.y + area.height);
    if (left == right || top == bottom)
        return {};

    const int areaRight = area.x + area.width;
    const int areaBottom = area.y + area.height;
    std::vector<PieceStep> steps;
    for (const gpu::PixelRect& rect : {gpu::PixelRect{area.x, area.y, area.width, top - area.y},
                                       gpu::PixelRect{area.x, bottom, area.width, areaBottom - bottom},
                                       gpu::PixelRect{area.x, top, left - area.x, bottom - top},
                                       gpu::PixelRect{right, top, areaRight - right, bottom - top}}) {
        if (rect.width > 0 && rect.height > 0)
            steps.push_back({rect});
    }
    steps.push_back({{left, top, right - left, bottom - top}, true});
    return steps;
}

/// Paints a step's piece, each as the whole drawing would be painted there, and a middle stretched unless it
/// holds detail. A middle that holds detail paints nothing: the step is then to paint it whole.
std::optional<Raster::Piece> paintStep(const Drawing& drawing, const Matrix& matrix, PieceStep& step) {
    const Rectangle bounds = matrix.inverted().apply(toRectangle(step.rect));
    if (!step.middle)
        return Raster::Piece{
            bounds, std::make_unique<gpu::BaseTexture>(rasterizeContent(drawing, matrix, step.rect))};
    auto reduced = reducedMiddle(drawing, matrix, step.rect);
    step.middle = false;
    if (!reduced)
        return std::nullopt;
    return Raster::Piece{bounds, std::make_unique<gpu::BaseTexture>(std::move(*reduced))};
}

/// A large nine-sliced drawing's picture, in pieces.
std::vector<Raster::Piece> rasterizePieces(const Drawing& drawing, const Matrix& matrix,
                                           const gpu::PixelRect& area) {
    std::vector<Raster::Piece> pieces;
    for (PieceStep& step : piecesOf(drawing, matrix, area)) {
        auto piece = paintStep(drawing, matrix, step);
        pieces.push_back(piece ? std::move(*piece) : std::move(*paintStep(drawing, matrix, step)));
    }
    return pieces;
}

/// How a picture that is painted maps the object's space onto its texels.
struct Painted {
    Matrix matrix;
    gpu::PixelRect area;

    double pixels() const { return double(area.width) * area.height; }
};

/// None for a picture that is not painted: a plain colour, or a bitmap's own pixels.
std::optional<Painted> paintedOf(const DisplayObject& object, RasterCache::Subject subject, Point scale) {
    const bool whole = subject == RasterCache::Subject::FILTERED_TREE;
    if (!whole && (plainColorOf(object) || dynamic_cast<const Bitmap*>(&object)))
        return std::nullopt;
    const Rectangle ink = whole ? object.treeInk() : object.contentInk();
    const Matrix matrix = Matrix::scaling(std::min(scale.x, MAX_TEXTURE_SIDE / ink.width),
                                          std::min(scale.y, MAX_TEXTURE_SIDE / ink.height));
    // The empty rim lets the edges of a turned or stretched picture fade out smoothly.
    return Painted{matrix, pixelsCovering(matrix.apply(ink).inflated(1, 1))};
}

/// Reads the time since `started`, in milliseconds.
double msSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

Raster rasterize(const DisplayObject& object, RasterCache::Subject subject, Point scale) {
    const bool whole = subject == RasterCache::Subject::FILTERED_TREE;
    const Rectangle ink = whole ? object.treeInk() : object.contentInk();
    const auto painted = paintedOf(object, subject, scale);
    if (!painted) {
        if (const auto color = plainColorOf(object))
            return {.bounds = ink, .color = *color};
        return {.bounds = ink,
                .texture = std::make_unique<gpu::BaseTexture>(
                    static_cast<const Bitmap&>(object).bitmapData()->premultipliedForTexture(), true)};
    }

    const auto& [matrix, area] = *painted;
    // Only the painting counts as the cost of making it again: a bitmap's pixels, or an upload, are at hand.
    const auto started = std::chrono::steady_clock::now();
    Raster raster{.scale = scale, .bounds = matrix.inverted().apply(toRectangle(area))};
    const auto* drawing = whole ? nullptr : dynamic_cast<const Drawing*>(&object);
    if (drawing && std::int64_t(area.width) * area.height >= LARGE_TEXELS)
        raster.pieces = rasterizePieces(*drawing, matrix, area);
    if (raster.pieces.empty())
        raster.texture = std::make_unique<gpu::BaseTexture>(
            (whole ? rasterizeTree : rasterizeContent)(object, matrix, area));
    raster.cost = msSince(started);
    return raster;
}

} // namespace

struct RasterCache::InPieces {
    Revision revision = 0;
    Matrix matrix;
    gpu::PixelRect area;
    /// With the pieces painted so far, in order.
    Raster raster;
    /// Those left to paint, in order.
    std::vector<PieceStep> steps;
    /// The uptime of the drawing of the screen that last painted a piece, so that one no longer wanted goes.
    double lastTurn = 0;
};

RasterCache::~RasterCache() = default;

RasterCache::RasterCache() {
    // A picture's pixels, and under a software GPU its texture; none of them is made in every frame.
    giveLargeBlocksPagesOfTheirOwn();
}

bool Raster::isSharpAt(Point wanted) const {
    return !scale || nearlyEqual(*scale, wanted);
}

std::int64_t Raster::texels() const {
    const auto of = [](const std::unique_ptr<gpu::BaseTexture>& texture) {
        return texture ? std::int64_t(texture->width()) * texture->height() : 0;
    };
    std::int64_t sum = of(texture);
    for (const Piece& piece : pieces)
        sum += of(piece.texture);
    return sum;
}

void RasterCache::beginDraw() {
    _draw = platform::Time::uptimeMs();
    _settled = true;
    if (_draw - _lastSweep < SWEEP_INTERVAL.count())
        return;
    _lastSweep = _draw;
    sweep(_draw - KEPT_UNUSED.count(), _draw - KEPT_UNUSED_LARGE.count(), _draw - COPY_KEPT_UNUSED.count());
}

void RasterCache::forgetUnshown() {
    _lastSweep = _draw;
    sweep(_draw, _draw, _draw);
}

void RasterCache::sweep(double oldest, double oldestLarge, double oldestCopy) {
    // What was painted apart and not taken up yet is kept as if it had been made now.
    for (auto apart = _apart.begin(); apart != _apart.end();) {
        if (!apart->done()) {
            ++apart;
            continue;
        }
        adopt(apart)->lastDraw = _draw;
        apart = _apart.begin();
    }
    // A drawing whose pieces stopped coming changed, or went with its window.
    std::erase_if(_inPieces, [&](const auto& work) { return work->lastTurn < oldestLarge; });
    std::unordered_set<std::shared_ptr<Raster>> forgotten;
    std::erase_if(_rasters, [&](const auto& entry) {
        const Raster& raster = *entry.second;
        const bool large = raster.texels() >= LARGE_TEXELS;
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
    // A drawing whose pictures are kept, or forgotten, needs its parsed document only to paint again.
    const std::size_t documents = SvgArt::forgetDocumentsUnpaintedSince(oldest);
    // So does a movie, to make clips that it has not been asked for meanwhile.
    const std::size_t movies = Movie::forgetReadUnaskedSince(oldest);
    // A bitmap painted in software keeps its premultiplied copy, whether or not its pictures are kept.
    const std::size_t copies = BitmapData::forgetPremultipliedUnusedSince(oldestCopy);
    // And text, to paint again: what a closed window's fields or a field only measured keep is their measures.
    const std::size_t texts = TextField::forgetGlyphsUnusedSince(oldest);
    const bool freed = !forgotten.empty() || documents > 0 || movies > 0 || copies > 0 || texts > 0;
    // Text that a forgotten picture showed may have been painted at a scale that nothing paints at any more.
    if (freed)
        forgetUnheldFonts();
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
    if (!usage.raster->isSharpAt(scale)) {
        _settled = false;
        ++_unsharp;
    }
    return *usage.raster;
}

void RasterCache::forget(const DisplayObject& tree) {
    std::unordered_set<std::shared_ptr<Raster>> pictures;
    const auto visit = [&](const auto& self, const DisplayObject& object) -> void {
        if (const auto usage = _usages.find(&object); usage != _usages.end()) {
            pictures.insert(usage->second.raster);
            _usages.erase(usage);
        }
        if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
            for (const auto& child : container->children())
                self(self, *child);
    };
    visit(visit, tree);
    for (const auto& [object, usage] : _usages)
        if (usage.object.alive())
            pictures.erase(usage.raster);
    pictures.erase(nullptr);
    if (pictures.empty())
        return;
    std::erase_if(_rasters, [&](const auto& entry) { return pictures.contains(entry.second); });
    // An object that is gone, such as a copy made ahead, keeps no picture that was forgotten.
    for (auto& [object, usage] : _usages)
        if (pictures.contains(usage.raster))
            usage.raster = nullptr;
    pictures.clear();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool RasterCache::keepShowing(const DisplayObject* object) {
    const auto found = _usages.find(object);
    if (found == _usages.end() || !found->second.object.alive() || !found->second.raster)
        return false;
    found->second.lastDraw = found->second.raster->lastDraw = _draw;
    return true;
}

void RasterCache::keepShown() {
    // Once in a while is enough: pictures are forgotten after seconds unseen.
    const double now = platform::Time::uptimeMs();
    if (now - _draw < SWEEP_INTERVAL.count())
        return;
    for (auto& [revision, raster] : _rasters)
        if (raster->lastDraw >= _draw)
            raster->lastDraw = now;
    for (auto& [object, usage] : _usages)
        if (usage.lastDraw >= _draw)
            usage.lastDraw = now;
    _draw = now;
}

std::shared_ptr<Raster> RasterCache::obtain(const DisplayObject& object, Subject subject, Revision revision,
                                            Point scale) {
    if (auto raster = find(revision, scale))
        return raster;
    if (const auto apart = findApart(revision, scale); apart != _apart.end())
        return adopt(apart);
    if (const auto work = findInPieces(revision, scale); work != _inPieces.end())
        if (auto raster = paintPieces(work, object, nullptr))
            return raster;
    auto raster = add(rasterize(object, subject, scale), revision);
    learn(object, subject, scale, *raster);
    return raster;
}

RasterCache::Preparing RasterCache::prepare(const DisplayObject& object, Subject subject, Point scale,
                                            const std::function<double()>& msLeft,
                                            const std::function<void(gpu::BaseTexture&)>& made) {
    const Revision revision = subject == Subject::CONTENT ? object.contentRevision() : object.treeRevision();
    if (find(revision, scale))
        return Preparing::READY;
    const double left = msLeft();
    if (left <= 0)
        return Preparing::NO_ROOM;
    const auto handOver = [&](Raster& raster) {
        raster.lastDraw = _draw;
        if (raster.texture)
            made(*raster.texture);
        for (const Raster::Piece& piece : raster.pieces)
            made(*piece.texture);
        return Preparing::READY;
    };
    if (const auto apart = findApart(revision, scale); apart != _apart.end())
        return apart->done() ? handOver(*adopt(apart)) : Preparing::APART;

    const auto painted = paintedOf(object, subject, scale);
    // A large drawing, painted whole on another thread, takes none of the frames' time.
    const bool large = painted && painted->pixels() >= LARGE_TEXELS && subject == Subject::CONTENT;
    if (auto work = large ? rasterizingContentApart(object, painted->matrix, painted->area) : nullptr) {
        if (std::ranges::count_if(_apart, [](const Apart& apart) { return !apart.done(); }) >= APART_AT_ONCE)
            return Preparing::APART;
        ++_paintedApart;
        _apart.push_back({.revision = revision,
                          .pixels = painted->pixels(),
                          .raster = {.scale = scale,
                                     .bounds = painted->matrix.inverted().apply(toRectangle(painted->area))},
                          .painting = std::async(std::launch::async,
                                                 [work = std::move(work), kept = keptPictures(),
                                                  source = paintingApartSource(object, painted->matrix,
                                                                               painted->area)] {
                                                     return paintOrRead(work, kept, source);
                                                 })});
        return Preparing::APART;
    }
    // A nine-sliced one is made of pieces, each painted as the whole would be there, which can cost more
    // than a frame has: they are painted one by one, in frames with room for each.
    auto work = findInPieces(revision, scale);
    const auto* drawing = dynamic_cast<const Drawing*>(&object);
    if (work == _inPieces.end() && large && drawing) {
        if (auto steps = piecesOf(*drawing, painted->matrix, painted->area); !steps.empty()) {
            work = _inPieces.insert(
                _inPieces.end(),
                std::make_unique<InPieces>(InPieces{
                    .revision = revision,
                    .matrix = painted->matrix,
                    .area = painted->area,
                    .raster = {.scale = scale,
                               .bounds = painted->matrix.inverted().apply(toRectangle(painted->area))},
                    .steps = std::move(steps)}));
        }
    }
    if (work != _inPieces.end()) {
        if (const auto raster = paintPieces(work, object, &msLeft))
            return handOver(*raster);
        return msLeft() > 0 ? Preparing::LATER : Preparing::NO_ROOM;
    }
    // Any other picture is painted whole: painted in parts, the gradients come out a little different. So it
    // starts only in a frame with room for what pictures of its kind cost so far for each of their pixels;
    // one that costs more than a frame's room waits for a frame that has done little else, and smaller ones
    // go first.
    const double estimate = painted ? painted->pixels() * msPerPixel(kindOf(object, subject)) : 0;
    if (estimate > left && left < ROOMY_FRAME_MS)
        return Preparing::LATER;
    Raster& raster = *add(rasterize(object, subject, scale), revision);
    learn(object, subject, scale, raster);
    return handOver(raster);
}

KeptPictures RasterCache::keptPictures() {
    return KeptPictures(platform::DataFolder::instance().cachePath("pictures"));
}

std::pair<gpu::Pixels, double> RasterCache::paintOrRead(const std::function<gpu::Pixels()>& work,
                                                       const KeptPictures& kept, const std::string& source) {
    const std::string key = source.empty() ? std::string() : KeptPictures::keyOf(source);
    if (auto picture = kept.read(key))
        return {std::move(picture->pixels), picture->paintingMs};
    const auto started = std::chrono::steady_clock::now();
    gpu::Pixels pixels = work();
    const double ms = msSince(started);
    kept.write(key, pixels, ms);
    return {std::move(pixels), ms};
}

bool RasterCache::Apart::done() const {
    return painting.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::vector<RasterCache::Apart>::iterator RasterCache::findApart(Revision revision, Point scale) {
    return std::ranges::find_if(_apart, [&](const Apart& apart) {
        return apart.revision == revision && apart.raster.isSharpAt(scale);
    });
}

std::shared_ptr<Raster> RasterCache::adopt(std::vector<Apart>::iterator apart) {
    auto [pixels, ms] = apart->painting.get();
    Raster raster = std::move(apart->raster);
    raster.texture = std::make_unique<gpu::BaseTexture>(std::move(pixels));
    raster.cost = ms;
    learn(Kind::DRAWING, apart->pixels, ms);
    const Revision revision = apart->revision;
    _apart.erase(apart);
    return add(std::move(raster), revision);
}

RasterCache::Kind RasterCache::kindOf(const DisplayObject& object, Subject subject) {
    if (subject == Subject::FILTERED_TREE)
        return Kind::TREE;
    const auto* text = dynamic_cast<const TextField*>(&object);
    if (!text)
        return Kind::DRAWING;
    const TextEffects& effects = text->effects();
    return effects.outlineColor >> 24 != 0 || effects.shadowColor >> 24 != 0 ? Kind::TEXT_WITH_EFFECTS
                                                                             : Kind::TEXT;
}

std::vector<std::unique_ptr<RasterCache::InPieces>>::iterator RasterCache::findInPieces(Revision revision,
                                                                                        Point scale) {
    return std::ranges::find_if(_inPieces, [&](const auto& work) {
        return work->revision == revision && work->raster.isSharpAt(scale);
    });
}

std::shared_ptr<Raster> RasterCache::paintPieces(std::vector<std::unique_ptr<InPieces>>::iterator work,
                                                 const DisplayObject& object,
                                                 const std::function<double()>* msLeft) {
    InPieces& pieces = **work;
    const auto* drawing = dynamic_cast<const Drawing*>(&object);
    if (!drawing) {
        _inPieces.erase(work);
        return nullptr;
    }
    pieces.lastTurn = _draw;
    while (!pieces.steps.empty()) {
        PieceStep& step = pieces.steps.front();
        if (msLeft) {
            const double left = (*msLeft)();
            if (left <= 0 || (step.pixels() * msPerPixel(Kind::DRAWING) > left && left < ROOMY_FRAME_MS))
                return nullptr;
        }
        const double pixels = step.pixels();
        const auto started = std::chrono::steady_clock::now();
        auto piece = paintStep(*drawing, pieces.matrix, step);
        const double ms = msSince(started);
        learn(Kind::DRAWING, pixels, ms);
        pieces.raster.cost += ms;
        if (!piece)
            continue;
        pieces.raster.pieces.push_back(std::move(*piece));
        pieces.steps.erase(pieces.steps.begin());
    }
    const Revision revision = pieces.revision;
    Raster raster = std::move(pieces.raster);
    _inPieces.erase(work);
    return add(std::move(raster), revision);
}

double RasterCache::msPerPixel(Kind kind) const {
    const Cost& cost = _costs[std::size_t(kind)];
    if (cost.pixels > 0)
        return cost.ms / cost.pixels;
    double dearest = 0;
    for (const Cost& other : _costs)
        dearest = std::max(dearest, other.pixels > 0 ? other.ms / other.pixels : 0);
    return dearest;
}

void RasterCache::learn(const DisplayObject& object, Subject subject, Point scale, const Raster& raster) {
    // A picture in pieces paints its middle at a fraction of its scale.
    if (const auto painted = paintedOf(object, subject, scale))
        learn(kindOf(object, subject), raster.pieces.empty() ? painted->pixels() : double(raster.texels()),
              raster.cost);
}

void RasterCache::learn(Kind kind, double pixels, double ms) {
    Cost& cost = _costs[std::size_t(kind)];
    cost.ms += ms;
    cost.pixels += pixels;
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
