#include "platform/display/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

/// The clip, where it is one rectangle of whole pixels.
std::optional<Rectangle> wholePixelClip(cairo_t* cairo) {
    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cairo);
    std::optional<Rectangle> clip;
    if (clips->status == CAIRO_STATUS_SUCCESS && clips->num_rectangles == 1) {
        const auto& [x, y, width, height] = clips->rectangles[0];
        clip = Rectangle(x, y, width, height);
    }
    cairo_rectangle_list_destroy(clips);
    if (clip && toRectangle(pixelsCovering(*clip)) != *clip)
        return std::nullopt;
    return clip;
}

/// The box of a flattened path's edges that are not level, in cairo's own figures, which the doubles hold
/// exactly; and whether any of them is slanted.
struct Edges {
    double left = INFINITY;
    double top = INFINITY;
    double right = -INFINITY;
    double bottom = -INFINITY;
    bool slanted = false;

    void add(Point from, Point to) {
        if (from.y == to.y)
            return;
        slanted = slanted || from.x != to.x;
        left = std::min({left, from.x, to.x});
        right = std::max({right, from.x, to.x});
        top = std::min({top, from.y, to.y});
        bottom = std::max({bottom, from.y, to.y});
    }
    bool within(const Rectangle& box) const {
        return left >= box.x && top >= box.y && right <= box.right() && bottom <= box.bottom();
    }
};

/// The edges of the path as cairo fills it: flattened, each subpath closed.
Edges edgesOf(cairo_t* cairo) {
    Edges edges;
    cairo_path_t* flat = cairo_copy_path_flat(cairo);
    std::optional<Point> start;
    std::optional<Point> pen;
    const auto close = [&] {
        if (pen)
            edges.add(*pen, *start);
    };
    for (int index = 0; index < flat->num_data; index += flat->data[index].header.length) {
        const auto type = flat->data[index].header.type;
        if (type == CAIRO_PATH_CLOSE_PATH) {
            close();
            pen = start;
            continue;
        }
        if (type != CAIRO_PATH_MOVE_TO && type != CAIRO_PATH_LINE_TO)
            continue;
        const Point point{flat->data[index + 1].point.x, flat->data[index + 1].point.y};
        // A line from no point begins a subpath, as cairo's does.
        if (type == CAIRO_PATH_LINE_TO && pen) {
            edges.add(*pen, point);
        } else {
            close();
            start = point;
        }
        pen = point;
    }
    close();
    cairo_path_destroy(flat);
    return edges;
}

/// The pixels that cairo composites a fill in, found as it finds them: the box of its flattened edges, level
/// ones left out, rounded out to whole pixels. None where that takes more than this reckoning knows: edges
/// beyond the path's own box or the clip, which cairo clips first, a clip that is no rectangle of whole
/// pixels, or a fill of level and upright edges only, which cairo paints by boxes.
std::optional<gpu::PixelRect> fillsPixels(cairo_t* cairo) {
    const auto clip = wholePixelClip(cairo);
    if (!clip)
        return std::nullopt;
    double left, top, right, bottom;
    cairo_path_extents(cairo, &left, &top, &right, &bottom);
    const Rectangle reach = toRectangle(pixelsCovering(Rectangle::fromEdges(left, top, right, bottom)));
    const Edges edges = edgesOf(cairo);
    if (!edges.slanted || !edges.within(*clip) || !edges.within(reach))
        return std::nullopt;
    return pixelsCovering(Rectangle::fromEdges(edges.left, edges.top, edges.right, edges.bottom));
}

/// The coverage of the path's fill in `area`'s pixels, painted as the context would paint it: by its fill
/// rule, tolerance and antialiasing.
cairo_surface_t* fillCoverage(cairo_t* cairo, const gpu::PixelRect& area) {
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, area.width, area.height);
    cairo_t* pen = cairo_create(coverage);
    cairo_set_fill_rule(pen, cairo_get_fill_rule(cairo));
    cairo_set_tolerance(pen, cairo_get_tolerance(cairo));
    cairo_set_antialias(pen, cairo_get_antialias(cairo));
    cairo_translate(pen, -area.x, -area.y);
    cairo_path_t* path = cairo_copy_path(cairo);
    cairo_append_path(pen, path);
    cairo_path_destroy(path);
    cairo_fill(pen);
    cairo_destroy(pen);
    return coverage;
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

bool fillAtOnce(cairo_t* cairo) {
    const SavedState saved(cairo);
    cairo_matrix_t transform;
    cairo_get_matrix(cairo, &transform);
    // The source keeps the transform that it was set under; the path and the clip lie where they are drawn.
    cairo_identity_matrix(cairo);
    // An untransformed picture is painted row by row at no such cost, and in a way of its own. A gradient's
    // colours are reckoned step by step along each run from its first pixel, so that they change a level here
    // and there with where a run begins.
    const bool transformedPicture =
        cairo_pattern_get_type(cairo_get_source(cairo)) == CAIRO_PATTERN_TYPE_SURFACE &&
        cairo_get_operator(cairo) == CAIRO_OPERATOR_OVER &&
        (transform.xx != 1 || transform.yy != 1 || transform.xy != 0 || transform.yx != 0);
    const auto area = transformedPicture ? fillsPixels(cairo) : std::nullopt;
    if (!area) {
        cairo_fill(cairo);
        return false;
    }

    cairo_surface_t* coverage = fillCoverage(cairo, *area);
    cairo_new_path(cairo);
    clipTo(cairo, toRectangle(*area));
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(coverage);
    cairo_surface_destroy(coverage);
    cairo_matrix_t place;
    cairo_matrix_init_translate(&place, -area->x, -area->y);
    cairo_pattern_set_matrix(mask, &place);
    // Sampled at whole pixels: a smoothed mask reaches half a pixel further, and so would its composite.
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_mask(cairo, mask);
    cairo_pattern_destroy(mask);
    return true;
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
