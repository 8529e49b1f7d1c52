/*
 * Shades a picture from four corner lights with a single blend. setTileSize bakes into two
 * triangular half-size pictures how much three corners count at each pixel, one corner per colour
 * channel. applyLight turns those weights into light colours with a colour matrix, joins the
 * triangles and blends them, doubled in size, over the image. It does nothing until setTileSize
 * has been given a side of at least 2; setRGB and setMode take effect at the next applyLight.
 */
#include "legacy/iso/terrain/VertexLighting.h"

#include "platform/display/RasterImage.h"

#include <cmath>

namespace mirel::legacy {
namespace {

using display::RasterImage;

double limited(double value) {
    return std::clamp(value, 0.0, 1.0);
}

/// A diagonal falloff from the corner.
double diagonal(double u, double v, double n) {
    return limited(1 - (u + v) / n);
}

/// A round falloff that reaches 0 at n along an edge and at n × √1.5 along the diagonal.
double radial(double u, double v, double n) {
    const double rho = std::sqrt(u * u + v * v);
    // At the corner itself m / rho below would be 0 / 0.
    if (rho == 0)
        return 1;
    const double m = std::min(u, v);
    // With u = v = n / 2, rho is 0.707n and the reach 1.225n, which leaves about 0.42.
    return limited(1 - rho / (n * std::sqrt(1 + (m / rho) * (m / rho))));
}

std::uint32_t weightPixel(double first, double b, double c) {
    const double sum = first + b + c;
    // Dividing by the sum makes the three weights share 255, so brightness does not swell where
    // falloffs overlap: 0.5, 0.25 and 0.25 become 127, 63 and 63.
    const auto channel = [&](double weight) { return std::uint32_t(std::trunc(255 * weight / sum)) & 0xFF; };
    return 0xFF000000 | channel(first) << 16 | channel(b) << 8 | channel(c);
}

} // namespace

VertexLighting::VertexLighting() {
    // Entry 18 passes alpha through unchanged; applyLight rewrites only the three colour rows
    // before it.
    _matrix[18] = 1;
}

void VertexLighting::setRGB(double r, double g, double b) {
    _r = r;
    _g = g;
    _b = b;
}

void VertexLighting::setMode(const std::string& name) {
    _mode = name;
    _rangeSign = 1;
    if (name == "add" || name == "screen" || name == "subtract") {
        _offset = 0;
    } else if (name == "multiply") {
        _offset = 255;
        // Multiply is neutral at white, so light is subtracted from 255: a light of 0.25 at full
        // weight and tint 1 gives 255 - 63.75.
        _rangeSign = -1;
    } else {
        _offset = 128;
    }
}

void VertexLighting::setTileSize(int size) {
    _size = std::max(size, 0);
    _half = _size / 2;
    const int n = std::max(_half, 1);
    _topLeft = std::make_shared<RasterImage>(n, n);
    _bottomRight = std::make_shared<RasterImage>(n, n);
    _work1 = std::make_shared<RasterImage>(n, n);
    _work2 = std::make_shared<RasterImage>(n, n);
    const double span = n;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double b = radial(span - x, y, span);
            const double c = radial(x, span - y, span);
            // Each pixel goes into exactly one triangle, the diagonal x + y = n into the second.
            // Red holds the weight of the triangle's own corner, green that of the top right and
            // blue that of the bottom left.
            if (x + y < n)
                _topLeft->setPixel32(x, y, weightPixel(diagonal(x, y, span), b, c));
            else
                _bottomRight->setPixel32(x, y, weightPixel(diagonal(span - x, span - y, span), b, c));
        }
    }
}

void VertexLighting::applyLight(RasterImage& image, double l1, double l2, double l3, double l4) {
    if (_half <= 0)
        return;
    l1 *= _rangeSign;
    l2 *= _rangeSign;
    l3 *= _rangeSign;
    l4 *= _rangeSign;
    const double tints[] = {_r, _g, _b};
    for (int row = 0; row < 3; ++row) {
        double* factors = &_matrix[std::size_t(row) * 5];
        factors[0] = l1 * tints[row];
        factors[1] = l2 * tints[row];
        factors[2] = l4 * tints[row];
        factors[3] = 0;
        factors[4] = _offset;
    }
    const gpu::PixelRect weights{0, 0, _half, _half};
    _work1->applyColorMatrix(*_topLeft, weights, 0, 0, _matrix);
    // Both triangles share the corners of l2 and l4, so only the red column changes, from l1 to
    // l3.
    for (int row = 0; row < 3; ++row)
        _matrix[std::size_t(row) * 5] = l3 * tints[row];
    _work2->applyColorMatrix(*_bottomRight, weights, 0, 0, _matrix);
    _work1->mergePixels(*_work2, weights, 0, 0);

    // The blend may alter the image's alpha, so it is saved before the draw and put back after it.
    storeAlpha(&image);
    image.draw(*_work1, Matrix::scaling(2, 2), display::rasterBlendNamed(_mode), gpu::PixelRect{0, 0, _size, _size});
    restoreAlpha(image);
}

void VertexLighting::storeAlpha(const RasterImage* image) {
    // A null image leaves the previous copy in place, and restoreAlpha would then apply that one.
    if (!image)
        return;
    if (!_alpha || _alpha->width != image->width || _alpha->height != image->height)
        _alpha = std::make_shared<RasterImage>(image->width, image->height);
    _alpha->copyPixels(*image, image->rect(), 0, 0);
}

void VertexLighting::restoreAlpha(RasterImage& image) const {
    if (_alpha)
        image.copyChannel(*_alpha, _alpha->rect(), 0, 0, display::RasterChannel::ALPHA,
                          display::RasterChannel::ALPHA);
}

} // namespace mirel::legacy
