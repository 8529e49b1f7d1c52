#include "platform/display/Canvas.h"

#include <algorithm>
#include <cmath>

namespace mirel::display {
namespace {

/// Cairo's coordinates are fixed-point, and wrap beyond about this.
constexpr double MAX_COORDINATE = 4'000'000;

cairo_surface_t* surfaceOver(const gpu::Pixels& pixels) {
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data.data()));
    return cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, pixels.width, pixels.height,
                                               pixels.width * 4);
}

int toCoordinate(double value) {
    return std::isnan(value) ? 0 : int(std::clamp(value, -MAX_COORDINATE, MAX_COORDINATE));
}

gpu::PixelRect fromEdges(double left, double top, double right, double bottom) {
    const int x = toCoordinate(left);
    const int y = toCoordinate(top);
    return {x, y, std::max(0, toCoordinate(right) - x), std::max(0, toCoordinate(bottom) - y)};
}

} // namespace

Canvas::Canvas(gpu::Pixels& pixels) {
    cairo_surface_t* surface = surfaceOver(pixels);
    _cairo = cairo_create(surface);
    cairo_surface_destroy(surface);
}

Canvas::~Canvas() {
    cairo_surface_flush(cairo_get_target(_cairo));
    cairo_destroy(_cairo);
}

bool isInvertible(const Matrix& matrix) {
    return std::isnormal(matrix.determinant()) && std::isfinite(matrix.tx + matrix.ty);
}

void transformBy(cairo_t* cairo, const Matrix& matrix) {
    const cairo_matrix_t transform{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    cairo_transform(cairo, &transform);
}

void addRectangle(cairo_t* cairo, const Rectangle& rectangle) {
    cairo_rectangle(cairo, rectangle.x, rectangle.y, rectangle.width, rectangle.height);
}

void clipTo(cairo_t* cairo, const Rectangle& rectangle) {
    addRectangle(cairo, rectangle);
    cairo_clip(cairo);
}

void setSourceColor(cairo_t* cairo, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cairo, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

void setSourceColor(cairo_t* cairo, std::uint32_t argb) {
    setSourceColor(cairo, argb, (argb >> 24) / 255.0);
}

void setSourcePixels(cairo_t* cairo, const gpu::Pixels& pixels, bool smooth, bool repeat) {
    cairo_surface_t* surface = surfaceOver(pixels);
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_surface_destroy(surface);
    cairo_pattern_set_filter(cairo_get_source(cairo), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cairo), repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
}

gpu::PixelRect pixelsCovering(const Rectangle& rectangle) {
    return fromEdges(std::floor(rectangle.x), std::floor(rectangle.y), std::ceil(rectangle.right()),
                     std::ceil(rectangle.bottom()));
}

gpu::PixelRect pixelsNearest(const Rectangle& rectangle) {
    return fromEdges(std::round(rectangle.x), std::round(rectangle.y), std::round(rectangle.right()),
                     std::round(rectangle.bottom()));
}

Rectangle toRectangle(const gpu::PixelRect& pixels) {
    return Rectangle(pixels.x, pixels.y, pixels.width, pixels.height);
}

} // namespace mirel::display
