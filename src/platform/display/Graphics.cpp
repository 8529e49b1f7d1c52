/*
 * Records drawing calls as a list of paths, and replays them through cairo to paint and to test
 * hits. A fill and a stroke can be open at once, each a path of its own, and `add` appends every
 * step to both. Bounds grow as steps arrive, so asking for them needs no cairo. `beginBitmapFill`
 * registers the owner as a viewer of the bitmap, and `releaseBitmaps` undoes that for each path
 * before the paths go.
 */
#include "platform/display/Graphics.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Canvas.h"

#include <cmath>
#include <span>

namespace mirel::display {
namespace {

/// How far towards the corner a cubic's handles reach for a quarter circle, and for a quadratic curve.
constexpr double ARC_HANDLE = 0.5522847498;
constexpr double QUADRATIC_HANDLE = 2.0 / 3;

struct Solid {
    std::uint32_t color;
    double alpha;
};

struct Gradient {
    GradientType type;
    std::vector<GradientStop> stops;
    Matrix matrix;
};

struct Tiles {
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix;
    bool repeat;
    bool smooth;
};

void setSource(cairo_t* cairo, const Solid& solid) {
    setSourceColor(cairo, solid.color, solid.alpha);
}

void setSource(cairo_t* cairo, const Gradient& gradient) {
    // A matrix without an inverse would put the cairo context into an error state, which ends all
    // drawing on it.
    if (!isInvertible(gradient.matrix))
        return setSourceColor(cairo, 0);
    constexpr double HALF = Graphics::GRADIENT_SIDE / 2;
    cairo_pattern_t* pattern = gradient.type == GradientType::LINEAR
                                   ? cairo_pattern_create_linear(-HALF, 0, HALF, 0)
                                   : cairo_pattern_create_radial(0, 0, 0, 0, 0, HALF);
    for (const auto& [color, alpha, ratio] : gradient.stops)
        cairo_pattern_add_color_stop_rgba(pattern, ratio / 255, (color >> 16 & 0xFF) / 255.0,
                                          (color >> 8 & 0xFF) / 255.0, (color & 0xFF) / 255.0, alpha);
    // The transform must come before `cairo_set_source`, which ties the pattern to the user space
    // of that moment. The path is already traced by then, so it does not move.
    transformBy(cairo, gradient.matrix);
    cairo_set_source(cairo, pattern);
    // The context holds a reference of its own.
    cairo_pattern_destroy(pattern);
}

void setSource(cairo_t* cairo, const Tiles& tiles) {
    if (!isInvertible(tiles.matrix) || tiles.bitmap->rect().isEmpty())
        return setSourceColor(cairo, 0);
    transformBy(cairo, tiles.matrix);
    setSourcePixels(cairo, tiles.bitmap->premultiplied(), tiles.smooth, tiles.repeat);
}

} // namespace

struct Graphics::Step {
    enum class Kind { MOVE, LINE, CURVE };

    Kind kind;
    Point end;
    /// A curve bends towards this point, its handles reaching that share of the way.
    Point corner = {};
    // Stays 0 for moves and lines, which `plainColor` relies on.
    double handle = 0;
};

/// One fill, or one stroke.
struct Graphics::Path {
    std::variant<Solid, Gradient, Tiles> paint;
    std::optional<double> thickness = {};
    std::vector<Step> steps = {};
    // Inside out until something is included; `bounds` knows an empty path by this.
    Point low{INFINITE, INFINITE};
    Point high{-INFINITE, -INFINITE};

    // A move counts for the bounds only once something is drawn from it. Any other step needs one
    // before it, which is why `begin` and `lineStyle` start each path with a move.
    void add(const Step& step) {
        if (step.kind != Step::Kind::MOVE) {
            const Point start = steps.back().end;
            include(start);
            include(step.end);
            // Only quadratic curves can bulge beyond the box of their two ends; the quarter arcs
            // of `drawRoundRect` stay within it.
            if (step.handle == QUADRATIC_HANDLE)
                includeTurningPoints(start, step.corner, step.end);
        }
        steps.push_back(step);
    }

    void include(Point point) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }

    // Includes the points where the curve turns back along x or y. From 0 to 0 with the control at
    // 10, `bend` is -20, t is 0.5, and the curve reaches 10 - 5 = 5. A `bend` of 0 gives an
    // infinity or NaN, which the range test drops.
    void includeTurningPoints(Point start, Point control, Point end) {
        const Point bend = start - control * 2 + end;
        for (const double t : {(start.x - control.x) / bend.x, (start.y - control.y) / bend.y}) {
            if (t > 0 && t < 1)
                include(start + (control - start) * (2 * t) + bend * (t * t));
        }
    }

    // Only for strokes, as a fill has no thickness to read.
    double lineWidth() const { return *thickness > 0 ? *thickness : 1; }

    Rectangle bounds() const {
        if (low.x > high.x)
            return {};
        const double margin = thickness ? lineWidth() / 2 : 0;
        return Rectangle::fromEdges(low.x, low.y, high.x, high.y).inflated(margin, margin);
    }

    // Gradients and bitmaps count as visible whatever they hold. An alpha of NaN counts as
    // invisible.
    bool isInvisible() const {
        const auto* solid = std::get_if<Solid>(&paint);
        return solid && !(solid->alpha > 0);
    }

    void trace(cairo_t* cairo) const {
        cairo_new_path(cairo);
        Point pen;
        for (const auto& [kind, end, corner, handle] : steps) {
            // Turns the corner into the two handles of a cubic. From 0 to 60 around 30, a share of
            // 2/3 puts them at 20 and 40.
            const Point first = pen + (corner - pen) * handle;
            const Point second = end + (corner - end) * handle;
            if (kind == Step::Kind::MOVE)
                cairo_move_to(cairo, end.x, end.y);
            else if (kind == Step::Kind::LINE)
                cairo_line_to(cairo, end.x, end.y);
            else
                cairo_curve_to(cairo, first.x, first.y, second.x, second.y, end.x, end.y);
            pen = end;
        }
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
        if (thickness)
            cairo_set_line_width(cairo, lineWidth());
    }
};

Graphics::Graphics(DisplayObject& owner) : _owner(owner) {}

Graphics::~Graphics() {
    releaseBitmaps();
}

void Graphics::releaseBitmaps() {
    for (const Path& path : _paths) {
        if (const auto* tiles = std::get_if<Tiles>(&path.paint))
            tiles->bitmap->removeViewer(_owner);
    }
}

// The turn comes before the scaling, so it is the square that is turned and then squeezed into the
// box. For a width of 200 at x = 0, the ends at -819.2 and 819.2 land on 0 and 200.
Matrix Graphics::gradientBox(double width, double height, double radians, double x, double y) {
    return Matrix::rotation(radians)
        .then(Matrix::scaling(width / GRADIENT_SIDE, height / GRADIENT_SIDE))
        .then(Matrix::translation(x + width / 2, y + height / 2));
}

Graphics& Graphics::clear() {
    if (!_paths.empty())
        _owner.contentChanged();
    // Must come before the paths are cleared, since it finds the bitmaps through them.
    releaseBitmaps();
    _paths.clear();
    _fill = _stroke = std::nullopt;
    _pen = {};
    return *this;
}

Graphics& Graphics::beginFill(std::uint32_t color, double alpha) {
    return begin({Solid{color, alpha}});
}

Graphics& Graphics::beginGradientFill(GradientType type, std::vector<GradientStop> stops,
                                      const Matrix& matrix) {
    return begin({Gradient{type, std::move(stops), matrix}});
}

Graphics& Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix, bool repeat,
                                    bool smooth) {
    if (!bitmap)
        return endFill();
    bitmap->addViewer(_owner);
    return begin({Tiles{std::move(bitmap), matrix, repeat, smooth}});
}

// Open paths are kept as indices, because `push_back` may move the paths in memory.
Graphics& Graphics::begin(Path fill) {
    endFill();
    fill.add({Step::Kind::MOVE, _pen});
    _fill = _paths.size();
    _paths.push_back(std::move(fill));
    if (!_stroke)
        return *this;

    // The line goes on in a path of its own, above the new fill.
    const Path& stroke = _paths[*_stroke];
    // Copied, and not bound by reference, as `lineStyle` adds a path and may thereby move the old
    // stroke.
    const auto [color, alpha] = std::get<Solid>(stroke.paint);
    return lineStyle(*stroke.thickness, color, alpha);
}

// Closes the last outline with a line to where it began. Cairo would close it for filling anyway,
// but this way an open stroke gets the edge too, and the pen returns to the start.
Graphics& Graphics::endFill() {
    if (_fill) {
        const auto& steps = _paths[*_fill].steps;
        const auto isMove = [](const Step& step) { return step.kind == Step::Kind::MOVE; };
        // There is always a move to find, since `begin` puts one first.
        const Point start = std::find_if(steps.rbegin(), steps.rend(), isMove)->end;
        if (start != _pen)
            lineTo(start.x, start.y);
    }
    _fill.reset();
    return *this;
}

// Each change of style starts a new path at the pen, above all that was drawn before.
Graphics& Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    _stroke.reset();
    if (std::isfinite(thickness)) {
        _stroke = _paths.size();
        _paths.push_back({Solid{color, alpha}, thickness, {{Step::Kind::MOVE, _pen}}});
    }
    return *this;
}

Graphics& Graphics::add(const Step& step) {
    // One NaN or infinity makes the whole sum not finite. Such a step is dropped entirely: the pen
    // and the bounds stay as they were.
    if (!std::isfinite(step.end.x + step.end.y + step.corner.x + step.corner.y))
        return *this;
    for (const auto& index : {_fill, _stroke}) {
        if (index)
            _paths[*index].add(step);
    }
    _pen = step.end;
    _owner.contentChanged();
    return *this;
}

Graphics& Graphics::moveTo(double x, double y) {
    return add({Step::Kind::MOVE, {x, y}});
}

Graphics& Graphics::lineTo(double x, double y) {
    return add({Step::Kind::LINE, {x, y}});
}

Graphics& Graphics::curveTo(double controlX, double controlY, double x, double y) {
    return add({Step::Kind::CURVE, {x, y}, {controlX, controlY}, QUADRATIC_HANDLE});
}

Graphics& Graphics::arcTo(Point corner, Point end) {
    return add({Step::Kind::CURVE, end, corner, ARC_HANDLE});
}

Graphics& Graphics::drawRect(double x, double y, double width, double height) {
    return moveTo(x, y).lineTo(x + width, y).lineTo(x + width, y + height).lineTo(x, y + height).lineTo(x, y);
}

Graphics& Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                                  double ellipseHeight) {
    // The size given is that of the whole ellipse, so a corner takes half of it. The cap lets two
    // corners meet but not overlap: on a width of 30, an ellipse width of 50 gives 15.
    const double dx = std::min(ellipseWidth, width) / 2;
    const double dy = std::min(std::isnan(ellipseHeight) ? ellipseWidth : ellipseHeight, height) / 2;
    const double right = x + width;
    const double bottom = y + height;
    moveTo(x + dx, y);
    lineTo(right - dx, y).arcTo({right, y}, {right, y + dy});
    lineTo(right, bottom - dy).arcTo({right, bottom}, {right - dx, bottom});
    lineTo(x + dx, bottom).arcTo({x, bottom}, {x, bottom - dy});
    return lineTo(x, y + dy).arcTo({x, y}, {x + dx, y});
}

// The corners take up the full width and height, so the straight sides shrink to nothing.
Graphics& Graphics::drawEllipse(double x, double y, double width, double height) {
    return drawRoundRect(x, y, width, height, width, height);
}

Graphics& Graphics::drawCircle(double x, double y, double radius) {
    return drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

Rectangle Graphics::bounds() const {
    Rectangle bounds;
    for (const Path& path : _paths)
        bounds = bounds.united(path.bounds());
    return bounds;
}

// Unlike `bounds`, this is empty when every path is invisible. One visible path is enough to bring
// back the bounds of all.
Rectangle Graphics::ink() const {
    return std::ranges::all_of(_paths, &Path::isInvisible) ? Rectangle() : bounds();
}

bool Graphics::hits(Point point) const {
    // Each path sets all that the question depends on, so one context serves every hit test.
    thread_local gpu::Pixels scratch(1, 1);
    // Declared after the pixels it draws on, and so destroyed before them.
    thread_local const Canvas canvas(scratch);
    return std::ranges::any_of(_paths, [&](const Path& path) {
        // A cheap test first, which spares most paths the tracing.
        if (!path.bounds().contains(point))
            return false;
        path.trace(canvas);
        return bool((path.thickness ? cairo_in_stroke : cairo_in_fill)(canvas, point.x, point.y));
    });
}

void Graphics::paint(cairo_t* cairo) const {
    for (const Path& path : _paths) {
        if (path.isInvisible())
            continue;
        // Undoes the transform that a gradient or bitmap leaves behind, before the next path is
        // traced.
        const SavedState saved(cairo);
        path.trace(cairo);
        std::visit([&](const auto& paint) { setSource(cairo, paint); }, path.paint);
        if (path.thickness)
            cairo_stroke(cairo);
        else
            fillAtOnce(cairo);
    }
}

std::optional<std::uint32_t> Graphics::plainColor() const {
    // The move from `begin`, then the move and four lines of `drawRect`.
    constexpr std::size_t RECTANGLE_STEPS = 6;
    if (_paths.size() != 1 || _paths[0].thickness || _paths[0].steps.size() != RECTANGLE_STEPS)
        return std::nullopt;

    const Path& path = _paths[0];
    // The rectangle must start at its low corner and go along x first, so one drawn with a
    // negative width or height does not match.
    const Point outline[] = {
        path.low, {path.high.x, path.low.y}, path.high, {path.low.x, path.high.y}, path.low};
    const auto isStraightTo = [](const Step& step, Point corner) {
        return step.end == corner && step.handle == 0;
    };
    const auto* solid = std::get_if<Solid>(&path.paint);
    if (!solid || !std::ranges::equal(std::span(path.steps).subspan(1), outline, isStraightTo))
        return std::nullopt;
    // An alpha of 0.5 gives 127.5 + 0.5 = 128, which is 0x80.
    return toUint(std::clamp(solid->alpha, 0.0, 1.0) * 255 + 0.5) << 24 | (solid->color & 0xFFFFFF);
}

} // namespace mirel::display
