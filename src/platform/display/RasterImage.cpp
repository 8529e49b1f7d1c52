/*
 * Holds pictures in memory as premultiplied 0xAARRGGBB pixels and edits them on the processor.
 * Callers pass and receive straight colours, so values are converted on the way in and out, and
 * steps that mix channels work on straight values and convert back. Block operations first clip
 * their area to both source and target, then copy rows, run a function on each pixel or hand the
 * work to pixman. Vector fills take another path: they are only recorded at first, and cairo
 * paints them straight into a picture's pixels when they are rendered. A view object finally shows
 * such a picture among the display objects.
 */
#include "platform/display/RasterImage.h"

#include "platform/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Canvas.h"
#include "platform/gpu/BaseTexture.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/Renderer.h"
#include "platform/gpu/Texture.h"

#include <cairo.h>
#include <pixman.h>

#include <cstring>

namespace mirel::display {
namespace {

using gpu::PixelRect;

// Rectangles that don't meet give a size of zero, never a negative one, though the corner may then
// lie outside both: columns 0 to 3 and 6 to 9 give x = 6 and width 0. Callers must look at the
// size before they use the corner.
PixelRect intersection(const PixelRect& one, const PixelRect& other) {
    const int left = std::max(one.x, other.x);
    const int top = std::max(one.y, other.y);
    const int right = std::min(one.x + one.width, other.x + other.width);
    const int bottom = std::min(one.y + one.height, other.y + other.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool isEmpty(const PixelRect& area) {
    return area.width <= 0 || area.height <= 0;
}

/// The part of `area` of a source that lands inside the target at (`x`, `y`), with where it lands.
struct Transfer {
    // In the source's pixels; its width and height hold for the target too, as nothing is scaled.
    PixelRect from;
    int toX = 0;
    int toY = 0;
};

// Clips twice, and each cut on one side moves the corner on the other. With an area of x = -2 and
// width 10, a source 8 wide, and x = 5 in a target 10 wide, the source leaves columns 0 to 7,
// which land from 7 on; the target then has room for 3, so columns 0 to 2 go to 7 to 9.
Transfer clipTransfer(const gpu::Pixels& source, const PixelRect& area, int x, int y,
                      const gpu::Pixels& target) {
    PixelRect from = intersection(area, {0, 0, source.width, source.height});
    x += from.x - area.x;
    y += from.y - area.y;
    const PixelRect to = intersection({x, y, from.width, from.height}, {0, 0, target.width, target.height});
    // What the target's left or top edge cut off is skipped in the source as well: landing at x =
    // -3 starts three columns further into it.
    from = {from.x + to.x - x, from.y + to.y - y, to.width, to.height};
    return {from, to.x, to.y};
}

/// Pixman's view of pixels, which it does not copy.
class PixmanImage {
public:
    // The pixels must outlive this object and must not be reallocated meanwhile. The constness is
    // cast away because pixman takes one kind of pointer for sources and targets; only an image
    // used as the target is written to.
    explicit PixmanImage(const gpu::Pixels& pixels)
        : _image(pixman_image_create_bits(PIXMAN_a8r8g8b8, pixels.width, pixels.height,
                                          const_cast<std::uint32_t*>(pixels.data.data()), pixels.width * 4)) {}
    // A mask of one even opacity, without pixels of its own. Pixman's channels have 16 bits, so
    // 0.5 becomes 32767.
    explicit PixmanImage(double alpha) {
        const pixman_color_t color{0, 0, 0, std::uint16_t(std::clamp(alpha, 0.0, 1.0) * 0xFFFF)};
        _image = pixman_image_create_solid_fill(&color);
    }
    ~PixmanImage() { pixman_image_unref(_image); }
    // The destructor gives back the one reference held here, so a copy would give it back twice.
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;

    operator pixman_image_t*() const { return _image; }

private:
    pixman_image_t* _image;
};

// SUBTRACT has no operator here and would come out as OVER, so `draw` must branch off for it
// before asking.
pixman_op_t pixmanOperator(RasterBlend blend) {
    switch (blend) {
    case RasterBlend::ADD:
        return PIXMAN_OP_ADD;
    case RasterBlend::SCREEN:
        return PIXMAN_OP_SCREEN;
    case RasterBlend::MULTIPLY:
        return PIXMAN_OP_MULTIPLY;
    case RasterBlend::HARDLIGHT:
        return PIXMAN_OP_HARD_LIGHT;
    default:
        return PIXMAN_OP_OVER;
    }
}

// How far to shift a 0xAARRGGBB pixel right to bring the channel into its lowest byte; alpha is
// the default case.
int channelShift(RasterChannel channel) {
    switch (channel) {
    case RasterChannel::RED:
        return 16;
    case RasterChannel::GREEN:
        return 8;
    case RasterChannel::BLUE:
        return 0;
    default:
        return 24;
    }
}

// The limits are tested before the conversion, because converting a negative or too large double
// to an unsigned integer is undefined. Between them it rounds to the nearest: 99.5 gives 100.
std::uint32_t clampChannel(double value) {
    return value <= 0 ? 0 : value >= 255 ? 255 : std::uint32_t(value + 0.5);
}

/// Runs `function` (straight source pixel, straight target pixel, source x, source y) -> straight pixel
/// over a transfer. The source is read ahead of each row, for it may be the target.
/// Opaque pixels, which most are, read the same straight and premultiplied.
std::uint32_t toStraight(std::uint32_t pixel) {
    return pixel >> 24 == 0xFF ? pixel : unpremultiply(pixel);
}

std::uint32_t toPremultiplied(std::uint32_t pixel) {
    return pixel >> 24 == 0xFF ? pixel : premultiply(pixel);
}

template <class Function>
void transferStraight(gpu::Pixels& target, const gpu::Pixels& source, const PixelRect& area, int x, int y,
                      Function function) {
    const Transfer transfer = clipTransfer(source, area, x, y, target);
    // Kept for the thread between calls, so that it is allocated again only when a wider row
    // comes.
    thread_local std::vector<std::uint32_t> row;
    row.resize(std::size_t(std::max(0, transfer.from.width)));
    for (int dy = 0; dy < transfer.from.height; ++dy) {
        const int sy = transfer.from.y + dy;
        // If a picture is moved one column to the right within itself, writing the first pixel
        // would otherwise change the second before it was read.
        std::memcpy(row.data(), source.data.data() + std::size_t(sy) * source.width + transfer.from.x, row.size() * 4);
        for (int dx = 0; dx < transfer.from.width; ++dx) {
            std::uint32_t& pixel = target.at(transfer.toX + dx, transfer.toY + dy);
            // The position handed over is the source's, not the target's, so that a function can
            // look up the neighbours of its pixel there.
            pixel = toPremultiplied(function(toStraight(row[dx]), toStraight(pixel), transfer.from.x + dx, sy));
        }
    }
}

/// Whole pixels that a transformed picture may touch.
PixelRect boundsOf(const Matrix& matrix, int width, int height) {
    const Rectangle bounds = matrix.apply(Rectangle(0, 0, width, height));
    // Keeps the conversions to int defined under extreme matrices, and leaves room for the sums
    // and differences taken of these edges later.
    const double limit = 1 << 24;
    // Edges are rounded outwards, so that partly covered pixels count: 0.3 to 2.1 becomes 0 to 3.
    const double left = std::clamp(std::floor(bounds.x), -limit, limit);
    const double top = std::clamp(std::floor(bounds.y), -limit, limit);
    const double right = std::clamp(std::ceil(bounds.x + bounds.width), -limit, limit);
    const double bottom = std::clamp(std::ceil(bounds.y + bounds.height), -limit, limit);
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

// Moves `state` on with each call, so the same starting state gives the same sequence.
std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

// The match is exact, case included; an unknown or empty name gives NORMAL.
RasterBlend rasterBlendNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, RasterBlend> NAMES[] = {{"add", RasterBlend::ADD},
                                                                          {"screen", RasterBlend::SCREEN},
                                                                          {"subtract", RasterBlend::SUBTRACT},
                                                                          {"multiply", RasterBlend::MULTIPLY},
                                                                          {"hardlight", RasterBlend::HARDLIGHT}};
    for (const auto& [text, blend] : NAMES) {
        if (name == text)
            return blend;
    }
    return RasterBlend::NORMAL;
}

// `argb` is straight. Negative sides count as 0, which gives a picture without pixels.
RasterImage::RasterImage(int width, int height, std::uint32_t argb)
    : gpu::Pixels(std::max(width, 0), std::max(height, 0), premultiply(argb)) {}

RasterImage RasterImage::fromBitmap(const BitmapData& bitmap) {
    return RasterImage(bitmap.premultiplied());
}

// Has the GPU draw the texture into a target of its own and reads that back, so it needs an open
// window and gives nothing without one, or without a base texture. Sides are rounded up and kept
// between 1 and the largest allowed: 33 at a scale of 0.5 gives 17.
std::optional<RasterImage> RasterImage::fromTexture(const gpu::Texture& texture, double scale, bool mirrored) {
    platform::Window* window = platform::Window::existing();
    if (!window || !window->isOpen() || !texture.base())
        return std::nullopt;
    const int width = std::clamp(int(std::ceil(texture.region().width * scale)), 1, platform::MAX_IMAGE_SIDE);
    const int height = std::clamp(int(std::ceil(texture.region().height * scale)), 1, platform::MAX_IMAGE_SIDE);
    auto& renderer = window->renderer();
    const auto target = gpu::BaseTexture::renderTarget(width, height);
    // From here to `popTarget` the window's renderer draws into this texture, so a way out added
    // in between must pop it too.
    renderer.pushTarget(*target);
    renderer.clear(0);
    auto quad = gpu::makeQuad(0, 0, float(width), float(height));
    gpu::mapTexture(quad, texture);
    // Swapping only `u` within each pair of corners turns left and right round and leaves top and
    // bottom.
    if (mirrored) {
        std::swap(quad[0].u, quad[1].u);
        std::swap(quad[2].u, quad[3].u);
    }
    renderer.draw(texture.base(), quad);
    RasterImage picture(renderer.readPixels());
    renderer.popTarget();
    return picture;
}

std::shared_ptr<BitmapData> RasterImage::toBitmap() const {
    // A bitmap has at least one pixel to a side, even for an empty picture, which then has nothing
    // to copy. Otherwise the sizes agree, and pixels can be copied in one run.
    platform::PixelBuffer straight(std::max(width, 1), std::max(height, 1));
    std::ranges::transform(data, straight.pixels.begin(), unpremultiply);
    return std::make_shared<BitmapData>(std::move(straight));
}

// Outside the picture it answers transparent black. The colour is worked back from the
// premultiplied one, so at a low alpha it may differ a little from what was set, and at alpha 0 it
// is lost.
std::uint32_t RasterImage::getPixel32(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? unpremultiply(at(x, y)) : 0;
}

// Positions outside are ignored.
void RasterImage::setPixel32(int x, int y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < width && y < height)
        at(x, y) = premultiply(argb);
}

// Replaces the pixels, alpha included, and doesn't blend: a transparent colour erases.
void RasterImage::fillRect(const PixelRect& area, std::uint32_t argb) {
    const PixelRect inside = intersection(area, rect());
    const std::uint32_t value = premultiply(argb);
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        std::fill_n(&at(inside.x, y), inside.width, value);
}

// Replaces pixels, alpha included. The source may be this picture, even where the two areas
// overlap.
void RasterImage::copyPixels(const gpu::Pixels& source, const PixelRect& area, int x, int y) {
    const Transfer transfer = clipTransfer(source, area, x, y, *this);
    if (isEmpty(transfer.from))
        return;
    // When a picture moves down within itself, the last row must go first. Three rows moved down
    // by one are copied 1 to 2, then 0 to 1; the other way round, row 0 would overwrite row 1
    // before it was read. Overlap within a row is left to `memmove`.
    const bool downwards = &source == this && transfer.toY > transfer.from.y;
    for (int row = 0; row < transfer.from.height; ++row) {
        const int dy = downwards ? transfer.from.height - 1 - row : row;
        std::memmove(&at(transfer.toX, transfer.toY + dy),
                     source.data.data() + std::size_t(transfer.from.y + dy) * source.width + transfer.from.x,
                     std::size_t(transfer.from.width) * 4);
    }
}

// Blends the source over this picture, weakened by the mask's alpha if there is one. (`maskX`,
// `maskY`) is the mask's pixel that belongs to the corner of `area`.
void RasterImage::mergePixels(const gpu::Pixels& source, const PixelRect& area, int x, int y, const gpu::Pixels* mask,
                         int maskX, int maskY) {
    const Transfer transfer = clipTransfer(source, area, x, y, *this);
    if (isEmpty(transfer.from))
        return;
    const PixmanImage from(source);
    const PixmanImage to(*this);
    std::optional<PixmanImage> alpha;
    if (mask)
        alpha.emplace(*mask);
    // The mask's corner moves by as much as clipping moved the source's, or the two would slip
    // apart: if three columns are cut off at the left, the mask is read from `maskX` + 3. Beyond
    // its edges a mask counts as transparent and lets nothing through.
    pixman_image_composite32(PIXMAN_OP_OVER, from, alpha ? static_cast<pixman_image_t*>(*alpha) : nullptr, to,
                             transfer.from.x, transfer.from.y, maskX + transfer.from.x - area.x,
                             maskY + transfer.from.y - area.y, transfer.toX, transfer.toY, transfer.from.width,
                             transfer.from.height);
}

void RasterImage::copyChannel(const gpu::Pixels& source, const PixelRect& area, int x, int y, RasterChannel from,
                         RasterChannel into) {
    const int fromShift = channelShift(from);
    const int intoShift = channelShift(into);
    if (from == RasterChannel::ALPHA && into == RasterChannel::ALPHA) {
        // Premultiplied, a new alpha rescales the colours; where it stays, nothing changes.
        const Transfer transfer = clipTransfer(source, area, x, y, *this);
        for (int dy = 0; dy < transfer.from.height; ++dy) {
            for (int dx = 0; dx < transfer.from.width; ++dx) {
                std::uint32_t& pixel = at(transfer.toX + dx, transfer.toY + dy);
                const std::uint32_t alpha = source.at(transfer.from.x + dx, transfer.from.y + dy) >> 24;
                // Leaving equal alphas alone also spares the colours the rounding of a trip to
                // straight and back.
                if (alpha != pixel >> 24)
                    pixel = premultiply(alpha << 24 | (unpremultiply(pixel) & 0xFFFFFF));
            }
        }
        return;
    }
    transferStraight(*this, source, area, x, y, [&](std::uint32_t pixel, std::uint32_t old, int, int) {
        // Clears the target's channel and puts the source's in its place. Red into alpha, with a
        // source of 0xFF80xxxx, gives an alpha of 0x80 and keeps the old straight colours, which
        // are then premultiplied with it.
        return (old & ~(0xFFu << intoShift)) | (pixel >> fromShift & 0xFF) << intoShift;
    });
}

// Pixels that nothing moves onto keep what they had: with `dx` = 3 in a picture 10 wide, columns 0
// to 6 move to 3 to 9, and 0 to 2 stay as they were.
void RasterImage::scroll(int dx, int dy) {
    copyPixels(*this, rect(), dx, dy);
}

// `matrix` leads from the source's pixels to this picture's, and `clip` is in this picture's
// pixels. A matrix that flattens the source to a line or a point draws nothing, as it has no
// inverse.
void RasterImage::draw(const gpu::Pixels& source, const Matrix& matrix, RasterBlend blend,
                  const std::optional<PixelRect>& clip, bool smoothing, double alpha) {
    if (source.width <= 0 || source.height <= 0 || matrix.determinant() == 0 || alpha <= 0)
        return;
    PixelRect area = intersection(boundsOf(matrix, source.width, source.height), rect());
    if (clip)
        area = intersection(area, *clip);
    if (isEmpty(area))
        return;

    // Pixman goes from each target pixel back to the source, so it needs the inverse. Its rows are
    // (a, c, tx) and (b, d, ty).
    const Matrix inverse = matrix.inverted();
    pixman_f_transform_t real{};
    real.m[0][0] = inverse.a;
    real.m[0][1] = inverse.c;
    real.m[0][2] = inverse.tx;
    real.m[1][0] = inverse.b;
    real.m[1][1] = inverse.d;
    real.m[1][2] = inverse.ty;
    real.m[2][2] = 1;
    pixman_transform_t fixed;
    // Pixman's fixed-point numbers have 16 bits before the point. A matrix whose inverse doesn't
    // fit draws nothing, such as one that shrinks to 1/40000 and so has an inverse factor of
    // 40000.
    if (!pixman_transform_from_pixman_f_transform(&fixed, &real))
        return;

    const PixmanImage from(source);
    pixman_image_set_transform(from, &fixed);
    pixman_image_set_filter(from, smoothing ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    std::optional<PixmanImage> fade;
    // An alpha of 1 or more needs no mask.
    if (alpha < 1)
        fade.emplace(alpha);
    pixman_image_t* mask = fade ? static_cast<pixman_image_t*>(*fade) : nullptr;

    if (blend != RasterBlend::SUBTRACT) {
        const PixmanImage to(*this);
        // The source's offset is given in target pixels too, since the transform set above is
        // applied to it. Samples that fall outside the source are transparent, so the corners of a
        // turned picture's bounds leave the target alone.
        pixman_image_composite32(pixmanOperator(blend), from, mask, to, area.x, area.y, 0, 0, area.x, area.y,
                                 area.width, area.height);
        return;
    }

    // Neither library subtracts: draw the source alone, then take it off channel by channel.
    gpu::Pixels drawn(area.width, area.height);
    // Only as large as the area, so its pixel (0, 0) stands for (`area.x`, `area.y`) of this
    // picture.
    const PixmanImage scratch(drawn);
    pixman_image_composite32(PIXMAN_OP_SRC, from, mask, scratch, area.x, area.y, 0, 0, 0, 0, area.width,
                             area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            std::uint32_t& pixel = at(area.x + x, area.y + y);
            const std::uint32_t taken = drawn.at(x, y);
            // The target's alpha stays. Colours can only fall, so none exceeds the alpha and the
            // pixel remains validly premultiplied.
            std::uint32_t result = pixel & 0xFF000000;
            for (const int shift : {16, 8, 0}) {
                // `taken` is premultiplied, so a faint source takes away less. 0x90 less 0x30
                // leaves 0x60; less 0xA0 it stops at 0.
                const int left = int(pixel >> shift & 0xFF) - int(taken >> shift & 0xFF);
                result |= std::uint32_t(std::max(0, left)) << shift;
            }
            pixel = result;
        }
    }
}

// The matrix has four rows, for red, green, blue and alpha, each of four factors and an offset on
// the scale of 0 to 255. A red row of 0.5, 0, 0, 0, 10 turns a red of 200 into 110.
void RasterImage::applyColorMatrix(const gpu::Pixels& source, const PixelRect& area, int x, int y,
                              const ColorMatrix& m) {
    transferStraight(*this, source, area, x, y, [&](std::uint32_t pixel, std::uint32_t, int, int) {
        const double channels[] = {double(pixel >> 16 & 0xFF), double(pixel >> 8 & 0xFF), double(pixel & 0xFF),
                                   double(pixel >> 24)};
        std::uint32_t result = 0;
        for (int row = 0; row < 4; ++row) {
            const double* factors = &m[std::size_t(row) * 5];
            const double value = factors[0] * channels[0] + factors[1] * channels[1] +
                                 factors[2] * channels[2] + factors[3] * channels[3] + factors[4];
            // Rows 0, 1 and 2 go to shifts 16, 8 and 0, and row 3, the alpha, to 24.
            result |= clampChannel(value) << (row == 3 ? 24 : 16 - 8 * row);
        }
        return result;
    });
}

void RasterImage::applyConvolution(const gpu::Pixels& source, const PixelRect& area, int x, int y,
                              const std::array<double, 9>& kernel, double divisor, double bias) {
    if (source.width <= 0 || source.height <= 0)
        return;
    // The neighbours must be read before this picture changes, for it may be the source.
    const gpu::Pixels copy = source;
    const auto straightAt = [&](int px, int py) {
        // Beyond an edge the nearest pixel of the border counts, so the left neighbour of column 0
        // is column 0 itself.
        return unpremultiply(copy.at(std::clamp(px, 0, copy.width - 1), std::clamp(py, 0, copy.height - 1)));
    };
    // A divisor of 0 counts as 1.
    const double scale = divisor == 0 ? 1 : 1 / divisor;
    transferStraight(*this, copy, area, x, y, [&](std::uint32_t pixel, std::uint32_t, int sx, int sy) {
        // Only colours are convolved; the pixel keeps its own alpha.
        std::uint32_t result = pixel & 0xFF000000;
        for (const int shift : {16, 8, 0}) {
            double sum = 0;
            // The kernel runs row by row around the pixel: k = 5 is the neighbour to the right, as
            // 5 % 3 - 1 = 1 and 5 / 3 - 1 = 0.
            for (int k = 0; k < 9; ++k)
                sum += kernel[std::size_t(k)] * double(straightAt(sx + k % 3 - 1, sy + k / 3 - 1) >> shift & 0xFF);
            result |= clampChannel(sum * scale + bias) << shift;
        }
        return result;
    });
}

// Fills the picture with opaque random colours. The same seed and size give the same picture.
void RasterImage::noise(std::int32_t seed) {
    // Going through 32 bits keeps a negative seed from being sign-extended: -1 starts at
    // 0xFFFFFFFF.
    std::uint64_t state = std::uint32_t(seed);
    for (std::uint32_t& pixel : data)
        pixel = 0xFF000000 | std::uint32_t(splitMix(state) & 0xFFFFFF);
}

// One recorded fill: a bitmap if `picture` is set, otherwise a plain colour, with the polygons it
// covers.
struct RasterPaths::Fill {
    std::uint32_t rgb = 0;
    double alpha = 1;
    // Shared, not copied: it is read when the paths are rendered, and stays alive until then.
    std::shared_ptr<const gpu::Pixels> picture;
    // Leads from the picture's pixels to the space of the polygons.
    Matrix matrix;
    bool repeat = false;
    bool smoothing = false;
    std::vector<std::vector<Point>> polygons;
};

// These are defined here because the vector of fills needs `Fill` to be complete.
RasterPaths::RasterPaths() = default;
RasterPaths::~RasterPaths() = default;
RasterPaths::RasterPaths(RasterPaths&&) noexcept = default;
RasterPaths& RasterPaths::operator=(RasterPaths&&) noexcept = default;

// Paths that follow belong to this fill until another begins. One that gets no path is skipped
// when rendering.
void RasterPaths::beginFill(std::uint32_t rgb, double alpha) {
    _fills.push_back({.rgb = rgb, .alpha = alpha});
}

void RasterPaths::beginBitmapFill(std::shared_ptr<const gpu::Pixels> picture, const Matrix& matrix, bool repeat,
                                  bool smoothing) {
    _fills.push_back({.picture = std::move(picture), .matrix = matrix, .repeat = repeat, .smoothing = smoothing});
}

// Starts a new polygon in the latest fill; before the first fill it is ignored.
void RasterPaths::moveTo(double x, double y) {
    if (!_fills.empty())
        _fills.back().polygons.push_back({{x, y}});
}

void RasterPaths::lineTo(double x, double y) {
    if (_fills.empty())
        return;
    auto& polygons = _fills.back().polygons;
    // Without a `moveTo`, the line's end becomes the first point of the polygon.
    if (polygons.empty())
        polygons.emplace_back();
    polygons.back().push_back({x, y});
}

// The last side is left to rendering, which closes polygons. A `lineTo` after it would add a fifth
// corner to this one.
void RasterPaths::drawRect(double x, double y, double width, double height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
}

// Nothing is open that would need closing, as fills are painted only by `renderInto`.
void RasterPaths::endFill() {}

void RasterPaths::clear() {
    _fills.clear();
}

bool RasterPaths::empty() const {
    return _fills.empty();
}

// Paints the recorded fills in order, later ones on top, and keeps them, so that they can be
// rendered again elsewhere. Cairo writes straight into the target's pixels, whose premultiplied
// format and unpadded rows suit it.
void RasterPaths::renderInto(RasterImage& target, const PixelRect& clip, Point offset) const {
    const PixelRect area = intersection(clip, target.rect());
    if (isEmpty(area) || _fills.empty())
        return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.data.data()), CAIRO_FORMAT_ARGB32, target.width, target.height,
        target.width * 4);
    cairo_t* cairo = cairo_create(surface);
    // Set before the translation, so the clip is in the target's pixels while `offset` moves only
    // the paths and their bitmaps.
    cairo_rectangle(cairo, area.x, area.y, area.width, area.height);
    cairo_clip(cairo);
    cairo_translate(cairo, offset.x, offset.y);
    // A pixel is either inside a shape or not, which leaves no half-covered seams between shapes
    // that touch.
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);

    for (const Fill& fill : _fills) {
        if (fill.polygons.empty())
            continue;
        cairo_surface_t* picture = nullptr;
        if (fill.picture) {
            if (fill.picture->width <= 0 || fill.picture->height <= 0 || fill.matrix.determinant() == 0)
                continue;
            picture = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(fill.picture->data.data())),
                CAIRO_FORMAT_ARGB32, fill.picture->width, fill.picture->height, fill.picture->width * 4);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
            // Cairo's pattern matrix leads from the drawing back to the picture, hence the
            // inverse.
            const Matrix inverse = fill.matrix.inverted();
            cairo_matrix_t patternMatrix{inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty};
            cairo_pattern_set_matrix(pattern, &patternMatrix);
            // Without repetition, the bitmap's border pixels are stretched outwards beyond its
            // edges.
            cairo_pattern_set_extend(pattern, fill.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern, fill.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            cairo_set_source(cairo, pattern);
            // The context holds its own reference to the pattern from here on.
            cairo_pattern_destroy(pattern);
        } else {
            cairo_set_source_rgba(cairo, (fill.rgb >> 16 & 0xFF) / 255.0, (fill.rgb >> 8 & 0xFF) / 255.0,
                                  (fill.rgb & 0xFF) / 255.0, fill.alpha);
        }
        for (const auto& polygon : fill.polygons) {
            // Fewer than three points enclose nothing.
            if (polygon.size() < 3)
                continue;
            cairo_move_to(cairo, polygon[0].x, polygon[0].y);
            for (std::size_t i = 1; i < polygon.size(); ++i)
                cairo_line_to(cairo, polygon[i].x, polygon[i].y);
            cairo_close_path(cairo);
        }
        // The fill's polygons are filled as one path: where they overlap, a translucent colour is
        // laid on once, and one that runs the opposite way inside another cuts a hole. Filling
        // also empties the path for the next fill.
        cairo_fill(cairo);
        if (picture)
            cairo_surface_destroy(picture);
    }
    cairo_destroy(cairo);
    // Cairo must finish its writing before the pixels are read directly again.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

void RasterView::setImage(std::shared_ptr<const RasterImage> image) {
    _image = std::move(image);
    contentChanged();
}

// Without an image the bounds are empty, which also keeps `paintContent` from using a null one.
Rectangle RasterView::contentBounds() const {
    return _image ? Rectangle(0, 0, _image->width, _image->height) : Rectangle();
}

void RasterView::paintContent(cairo_t* cairo) const {
    if (contentBounds().isEmpty())
        return;
    const SavedState saved(cairo);
    setSourcePixels(cairo, *_image, false);
    addRectangle(cairo, contentBounds());
    cairo_fill(cairo);
}

} // namespace mirel::display
