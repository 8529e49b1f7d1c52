/*
 * Draws an image blurred, or with a blurred silhouette behind it. The create functions fix the
 * spread, copy size and silhouette; `render` then makes the blurred copy when the image's texture
 * is not the one last blurred, and draws it over an area grown by `reach`. `blur` works in two
 * passes through an intermediate target, across and then down, each adding nine weighted, shifted
 * copies.
 */
#include "platform/gpu/Filter.h"

#include "platform/gpu/Image.h"
#include "platform/gpu/Renderer.h"

#include <cmath>

namespace mirel::gpu {

namespace {

constexpr double DEVIATION_PER_BLUR = 2;
constexpr double MAX_BLUR = 32;

/// Binomial weights out of 256, which add up to full strength exactly. Their deviation is √2 taps.
constexpr int TAP_WEIGHTS[] = {1, 8, 28, 56, 70, 56, 28, 8, 1};
constexpr double TAP_DEVIATION = 1.4142;
constexpr int TAPS_EACH_SIDE = 4;

// The first three rows ignore the input and give 255, and the fourth passes alpha on. The copy
// keeps only the shape, and `render` gives it the silhouette's colour.
constexpr ColorMatrix TO_WHITE = {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 1, 0};

/// Adds up shifted copies of the quad in `target`: a blur along one axis.
void smear(Renderer& renderer, BaseTexture& target, BaseTexture& source, const Quad& quad, Point deviation) {
    renderer.pushTarget(target);
    for (int tap = -TAPS_EACH_SIDE; tap <= TAPS_EACH_SIDE; ++tap) {
        const auto shift = deviation * (tap / TAP_DEVIATION);
        auto copy = quad;
        place(copy, {Matrix::translation(shift.x, shift.y), TAP_WEIGHTS[tap + TAPS_EACH_SIDE] / 256.0});
        renderer.draw(&source, copy, {BlendMode::ADD});
    }
    renderer.popTarget();
}

// A blur of 1 gives 2 and a blur of 40 is held at 32, giving 64. Zero or less gives 0, where all
// nine taps fall on one spot and add up to the picture itself.
double deviationOf(double blur) {
    return blur > 0 ? std::min(blur, MAX_BLUR) * DEVIATION_PER_BLUR : 0;
}

} // namespace

std::shared_ptr<Filter> Filter::createBlur(double blurX, double blurY, double resolution) {
    auto filter = std::make_shared<Filter>();
    filter->_deviation = {deviationOf(blurX), deviationOf(blurY)};
    // Zero or less means full size, not the lower limit of 0.1.
    filter->_resolution = resolution > 0 ? std::clamp(resolution, 0.1, 1.0) : 1;
    return filter;
}

std::shared_ptr<Filter> Filter::createGlow(std::uint32_t rgb, double alpha, double blur, double resolution) {
    return createDropShadow(0, 0, rgb, alpha, blur, resolution);
}

std::shared_ptr<Filter> Filter::createDropShadow(double distance, double angle, std::uint32_t rgb,
                                                 double alpha, double blur, double resolution) {
    auto filter = createBlur(blur, blur, resolution);
    filter->_silhouette = {rgb, alpha, Point(std::cos(angle), std::sin(angle)) * distance};
    return filter;
}

Point Filter::reach() const {
    // The outermost tap shifts by 4 / 1.4142, about 2.83 deviations, and one pixel is margin. A
    // blur of 1 thus reaches about 6.66 pixels.
    return _deviation * (TAPS_EACH_SIDE / TAP_DEVIATION) + Point(1, 1);
}

void Filter::blur(Renderer& renderer, const Texture& texture) {
    const Point size(texture.region().width, texture.region().height);
    const Point padded = size + reach() * 2;
    const int width = int(std::ceil(padded.x * _resolution));
    const int height = int(std::ceil(padded.y * _resolution));
    // Taken from the rounded size, so that the padded picture fills the target exactly: 100 pixels
    // at blur 1 and resolution 0.5 pad to 113.31, round up to 57, and scale by 0.503.
    const auto toCopy = Matrix::scaling(width / padded.x, height / padded.y);

    auto quad = makeQuad(float(reach().x), float(reach().y), float(size.x), float(size.y));
    place(quad, {toCopy});
    mapTexture(quad, texture);

    const auto across = BaseTexture::renderTarget(width, height);
    if (_silhouette)
        renderer.setColorMatrix(TO_WHITE);
    smear(renderer, *across, *texture.base(), quad, toCopy.apply(Point(_deviation.x, 0)));
    // The second pass reads what is already white, and later drawing must not inherit the matrix.
    renderer.setColorMatrix(std::nullopt);

    _blurred = BaseTexture::renderTarget(width, height);
    smear(renderer, *_blurred, *across, makeQuad(0, 0, float(width), float(height)),
          toCopy.apply(Point(0, _deviation.y)));
}

void Filter::render(Painter& painter, const Image& image, const Placement& placement) {
    // Moving, tinting or fading the image reuses the blurred copy; only another texture makes a
    // new one.
    if (_source != image.texture()) {
        _source = image.texture();
        blur(painter.renderer(), *_source);
    }

    const auto sharp = image.stamp();
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = sharp.quad;
    const auto area = Rectangle::fromEdges(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)
                          .inflated(reach().x, reach().y)
                          .translated(_silhouette ? _silhouette->offset : Point());
    const auto color =
        _silhouette ? Color::of(_silhouette->rgb, _silhouette->alpha * image.vertexAlpha(0)) : topLeft.color;

    Stamp soft{makeQuad(float(area.x), float(area.y), float(area.width), float(area.height), color),
               _blurred.get()};
    // The soft quad stands at the image's depth, so that it is tested as the image would be.
    for (auto& vertex : soft.quad)
        vertex.depth = topLeft.depth;
    // The soft quad goes first, so that the sharp image covers its silhouette. A plain blur
    // replaces the image.
    painter.draw(soft, placement);
    if (_silhouette)
        painter.draw(sharp, placement);
}

} // namespace mirel::gpu
