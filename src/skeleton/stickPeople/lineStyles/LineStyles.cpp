/*
 * Paints bones into a view's graphics and decides which style each line of a mesh is painted with.
 * A drawn style opens a fill (colour, gradient or strip bitmap), then a shape helper traces the
 * bone and ends that fill, so the fill has to come first; a clip style adds a display object
 * instead. Texture styles cut their strip once, in the constructor, from the rest pose, and when
 * applied only work out the matrix that carries it to the projected ends. Strips of equal origin
 * are shared for as long as some style holds them.
 */
#include "skeleton/stickPeople/lineStyles/LineStyles.h"

#include "loading/XResourceLoader.h"
#include "platform/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "skeleton/stickPeople/lineStyles/HeadStyles.h"
#include "skeleton/stickPeople/scene/StickView.h"

#include <cmath>
#include <map>
#include <tuple>

namespace mirel::skeleton {

namespace {

Point screen(const StickNode& node) {
    return {node.render.x, node.render.y};
}

/// Sides of a strip: whole pixels, at least one, and no longer than `limit`.
int stripSide(double length, int limit) {
    // The limit is applied while the length is still a double, so a huge length never reaches the
    // integer conversion. With a limit of 64, 0.4 gives 1, 10.9 gives 10 and 5000 gives 64.
    return std::clamp(toInt(std::min(std::trunc(length), double(limit))), 1, limit);
}

/// A strip holds a piece of its picture, so twice the picture's size is more than it can show. The limit keeps
/// a model of huge radii from asking for huge bitmaps.
int stripLimit(const display::BitmapData& source) {
    return std::min(2 * std::max(source.width(), source.height()), platform::MAX_IMAGE_SIDE);
}

// Model units: the constructors multiply the length by the horizontal scale and the diameter by
// the vertical one to get pixels.
struct StripSize {
    double length;
    double diameter;
};

/// The bone's length, caps included, and its thickness, in model units of the rest pose.
StripSize restSize(const MeshLine& line) {
    const auto a = line.v1->absPoint();
    const auto b = line.v2->absPoint();
    const double dx = b.x - a.x;
    const double dy = -(b.y - a.y);
    // Depth is left out, since the strip comes from a front picture. Ends at (0, 0) and (3, 4)
    // with radii 1 and 2 give a length of 5 + 1 + 2 = 8 and a diameter of 4.
    return {std::trunc(std::sqrt(dx * dx + dy * dy) + line.v1->radius + line.v2->radius),
            2 * std::max(line.v1->radius, line.v2->radius)};
}

/// The transform from strip pixels to the screen that lays a strip along a bone.
QMatrix alongBone(const StickLine& line, double length, double diameter, double widen) {
    // Scales first, then turns, then moves, so that length and thickness are stretched along the
    // strip's own axes. `length` and `diameter` are divisors and must not be zero. For a level
    // bone from (10, 20), with diameter 4 and both scales 1, the shift is to (8, 18), which puts
    // strip pixel (2, 2) on the first end and leaves the pixels before it for the cap.
    const Point p1 = screen(*line.v1), p2 = screen(*line.v2);
    const double r1 = line.v1->vRadius, r2 = line.v2->vRadius;
    const double across = 2 * std::max(r1, r2);
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double beta = std::atan2(dy, dx);
    const double kx = (std::sqrt(dx * dx + dy * dy) + r1 + r2) / length;
    const double ky = across / diameter;
    QMatrix m;
    // `widen` stretches the strip across the bone but does not enter the shift below, so at 2 the
    // bone's thickness shows half of the strip's height.
    m.scale(kx, widen * ky);
    m.rotate(beta);
    m.translate(p1.x + (std::sin(beta) - std::cos(beta)) * diameter * kx / 2,
                p1.y + (-std::cos(beta) - std::sin(beta)) * diameter * ky / 2);
    return m;
}

/// A strip of `texture` drawn by `matrix`. Figures of one model and material draw the same strips for their
/// lines, and share them, as they share the copies that painting them makes; nothing draws into a strip
/// once it is made.
std::shared_ptr<display::BitmapData> drawnStrip(const display::BitmapData& texture, double length,
                                                double diameter, int limit, const Matrix& matrix) {
    using Drawn = std::tuple<std::uint64_t, int, int, double, double, double, double, double, double>;
    // Weak pointers leave ownership with the styles: a strip goes when the last style using it
    // goes, and the sweep below drops its dead entry at the next call.
    static std::map<Drawn, std::weak_ptr<display::BitmapData>> strips;
    std::erase_if(strips, [](const auto& strip) { return strip.second.expired(); });
    const int width = stripSide(length, limit);
    const int height = stripSide(diameter, limit);
    // A reference to the map's slot, empty when the key is new; the finished strip is stored
    // through it below. The key holds all that decides the pixels: texture revision, strip size
    // and matrix.
    auto& shared =
        strips[{texture.revision(), width, height, matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty}];
    if (auto strip = shared.lock())
        return strip;
    auto strip = std::make_shared<display::BitmapData>(width, height, true, 0);
    strip->draw(texture, {.matrix = matrix});
    shared = strip;
    return strip;
}

} // namespace

std::shared_ptr<display::BitmapData> makeStrip(double length, double diameter, int limit) {
    return std::make_shared<display::BitmapData>(stripSide(length, limit), stripSide(diameter, limit), true, 0);
}

// These are references to tables of the `BitAngle` instance, not copies, so that instance must
// outlive the style.
ALineStyle::ALineStyle() : _cos(BitAngle::instance().quickCos), _sin(BitAngle::instance().quickSin) {}

void ALineStyle::apply(StickView&, const StickLine&) {}

void ALineStyle::load(const std::string&) {}

Point ALineStyle::along(int index, double length) const {
    // The mask wraps indices on either side of the table, so callers may add quarter and half
    // turns freely: -64 reads entry 192, and 300 reads entry 44.
    return {_cos[index & 255] * length, _sin[index & 255] * length};
}

int ALineStyle::directionIndex(const StickLine& line) {
    const Point p1 = screen(*line.v1), p2 = screen(*line.v2);
    // The result lies between -127 and 127 and is negative for half of all directions;
    // `normalIndex` masks it. Ends that coincide on screen give index 0.
    return toInt(std::atan2(p2.y - p1.y, p2.x - p1.x) * RADIANS_TO_INDEX);
}

double ALineStyle::depthFactor(const StickView& view, double z) {
    // Without this, a `z` equal to `minZ` would divide zero by zero, and the clamp would let the
    // NaN through.
    if (view.ZRange == 0)
        return 1;
    return std::clamp((z - view.minZ) / view.ZRange, 0.0, 1.0);
}

// Half a circle in two quadratic curves of a quarter turn each. The pen must already be at index
// `start` on the circle; it ends at the opposite side. Control points at 1.3 radii put the middle
// of each curve at (2 × 0.707 + 2 × 1.3) / 4 ≈ 1.004 radii, close to a true circle.
void ALineStyle::arc(StickView& view, Point centre, int start, double radius) {
    auto& g = view.graphics();
    const Point c1 = centre + along(start + 32, 1.3 * radius), e1 = centre + along(start + 64, radius);
    const Point c2 = centre + along(start + 96, 1.3 * radius), e2 = centre + along(start + 128, radius);
    g.curveTo(c1.x, c1.y, e1.x, e1.y);
    g.curveTo(c2.x, c2.y, e2.x, e2.y);
}

void ALineStyle::drawOutline(StickView& view, const StickLine& line) {
    auto& g = view.graphics();
    const Point p1 = screen(*line.v1), p2 = screen(*line.v2);
    const double r1 = line.v1->vRadius, r2 = line.v2->vRadius;
    // The normal lies a quarter turn before the direction, so the half turn from `n` at the second
    // end passes through the bone's direction and bulges forward. The one from `n + 128` at the
    // first end bulges backward and finishes on `start`, which closes the shape.
    const int n = normalIndex(line);
    const Point start = p1 + along(n, r1), side = p2 + along(n, r2), back = p1 - along(n, r1);
    g.moveTo(start.x, start.y);
    g.lineTo(side.x, side.y);
    arc(view, p2, n, r2);
    g.lineTo(back.x, back.y);
    arc(view, p1, n + 128, r1);
    // Ends the fill that the caller opened; nothing here begins one.
    g.endFill();
}

void ALineStyle::drawOutlineWithDepth(StickView& view, const StickLine& line, std::uint32_t color, double size) {
    auto& g = view.graphics();
    const Point p1 = screen(*line.v1), p2 = screen(*line.v2);
    const double r1 = line.v1->vRadius, r2 = line.v2->vRadius;
    const int n = normalIndex(line);
    // A free end: the child of the line's other node, with no children of its own. A root end is
    // not a tip, even when nothing else joins it.
    const auto isTip = [&](const StickNode& node, const StickNode& other) {
        return node.parent() == &other && !node.hasChildren;
    };
    // Caps at joints get an invisible stroke, so no arc shows across the place where bones meet.
    // The fill still follows every cap.
    const auto capStroke = [&](bool tip) {
        if (tip)
            g.lineStyle(size, color, 0.5);
        else
            g.lineStyle(0, 0, 0);
    };
    const Point start = p1 + along(n, r1), side = p2 + along(n, r2), back = p1 - along(n, r1);
    g.lineStyle(size, color, 0.5);
    g.moveTo(start.x, start.y);
    g.lineTo(side.x, side.y);
    capStroke(isTip(*line.v2, *line.v1));
    arc(view, p2, n, r2);
    g.lineStyle(size, color, 0.5);
    g.lineTo(back.x, back.y);
    capStroke(isTip(*line.v1, *line.v2));
    arc(view, p1, n + 128, r1);
    g.endFill();
    // Drops the stroke, so that it does not carry over to the next shape in the same graphics.
    g.lineStyle();
}

void ALineStyle::drawRect(StickView& view, const StickLine& line) {
    auto& g = view.graphics();
    const Point p1 = screen(*line.v1), p2 = screen(*line.v2);
    const int n = normalIndex(line);
    // Each end keeps its own radius, so the band tapers when they differ. The corners go round in
    // order, down one side and back up the other; swapping `c` and `d` would cross the sides.
    const Point a = p1 + along(n, line.v1->vRadius), b = p2 + along(n, line.v2->vRadius);
    const Point c = p2 - along(n, line.v2->vRadius), d = p1 - along(n, line.v1->vRadius);
    g.moveTo(a.x, a.y);
    g.lineTo(b.x, b.y);
    g.lineTo(c.x, c.y);
    g.lineTo(d.x, d.y);
    g.lineTo(a.x, a.y);
    g.endFill();
}

void Outline::apply(StickView& view, const StickLine& line) {
    view.graphics().beginFill(0, 0.25);
    drawOutline(view, line);
}

void ThickLine::apply(StickView& view, const StickLine& line) {
    // The second end's depth alone shades the whole bone.
    const double m = depthFactor(view, line.v2->absPos.z);
    view.graphics().beginFill(std::uint32_t(_color.getFraction(m)) & 0xFFFFFF);
    drawOutline(view, line);
}

void DualColor::apply(StickView& view, const StickLine& line) {
    const Point p1 = screen(*line.v1), p2 = screen(*line.v2);
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const auto shade = [&](const Color& color, const StickNode& node) {
        return std::uint32_t(color.getFraction(depthFactor(view, node.absPos.z))) & 0xFFFFFF;
    };
    // A ramp of no length has no direction: it keeps a pixel, so that the first colour leads.
    const double width = std::max(std::abs(dx), 1.0);
    // The height keeps its sign because the box starts at `p1.y`: from y 50 to y 20 it is -30 and
    // reaches up to 20. The width is unsigned because the box starts at the smaller x.
    const double height = std::abs(dy) < 1 ? 1 : dy;
    const auto box = display::Graphics::gradientBox(width, height, std::atan2(dy, dx), std::min(p1.x, p2.x), p1.y);
    view.graphics().beginGradientFill(display::GradientType::LINEAR,
                                      {{shade(_first, *line.v1), 1, 0}, {shade(_second, *line.v2), 1, 255}}, box);
    drawOutline(view, line);
}

BitMapLine::BitMapLine(const display::BitmapData& texture, const MeshLine& line, const Cube3d& bounds) {
    // Pixels per model unit, the picture being taken to cover the bounds exactly: 256 pixels over
    // 64 units give 4, so a bone 10 units long takes 40 pixels.
    const double sx = texture.width() / (bounds.x2 - bounds.x1);
    const double sy = texture.height() / (bounds.y2 - bounds.y1);
    const auto size = restSize(line);
    const auto from = line.v1->absPoint(), to = line.v2->absPoint();
    const double alpha = std::atan2(-(to.y - from.y), to.x - from.x);
    const double ox = from.x - bounds.x1;
    const double oy = bounds.y2 - from.y;

    _length = size.length * sx;
    _diameter = size.diameter * sy;
    // `alongBone` divides by both sizes, and flat bounds make the scale infinite, so unusable
    // values become 1.
    if (_length == 0 || !std::isfinite(_length))
        _length = 1;
    if (_diameter == 0 || !std::isfinite(_diameter))
        _diameter = 1;

    // Brings the first end to the origin, turns the bone level about it, then moves it in by half
    // a diameter to leave room for the cap. The turn has to come between the two moves, as it is
    // about the origin.
    QMatrix m;
    m.translate(-ox * sx, -oy * sy);
    m.rotate(-alpha);
    m.translate(_diameter / 2, _diameter / 2);
    _strip = drawnStrip(texture, _length, _diameter, stripLimit(texture), m.getMatrix());
}

void BitMapLine::fill(StickView& view, const StickLine& line) {
    // Leaves the fill open; the shape drawn next by `apply` ends it.
    view.graphics().beginBitmapFill(_strip, alongBone(line, _length, _diameter, 1).getMatrix(), false, false);
}

void BitMapLine::apply(StickView& view, const StickLine& line) {
    fill(view, line);
    drawRect(view, line);
}

void CylindricalBitmap::apply(StickView& view, const StickLine& line) {
    fill(view, line);
    drawOutline(view, line);
}

SlidingCylindricalBitmap::SlidingCylindricalBitmap(const display::BitmapData& area, const MeshLine& line,
                                                   const Cube3d& bounds, const Rectangle& outline) {
    // The scale comes from the measured drawing of the mesh, not from the texture's size, because
    // the area is a patch of skin and not a front view of the bone.
    const double sx = outline.width / (bounds.x2 - bounds.x1);
    const double sy = outline.height / (bounds.y2 - bounds.y1);
    const auto size = restSize(line);
    _length = size.length * sx;
    _diameter = size.diameter * sy;
    const double fx = _length / area.width();
    const double fy = _diameter / area.height();
    if (_length == 0 || !std::isfinite(_length))
        _length = 1;
    if (_diameter == 0 || !std::isfinite(_diameter))
        _diameter = 1;

    // A quarter turn lays the area's vertical axis along the bone, and the move brings it back to
    // positive x. With a 64 pixel area, length 128 and diameter 32, the scales are 2 and 0.5: the
    // top left corner lands at (128, 0) and the bottom left at (0, 0).
    QMatrix m;
    m.rotate(M_PI / 2);
    m.translate(area.height(), 0);
    m.scale(fx, fy);
    _strip = drawnStrip(area, _length, _diameter, 4 * stripLimit(area), m.getMatrix());
}

void SlidingCylindricalBitmap::apply(StickView& view, const StickLine& line) {
    const auto& turn = line.v2->absQuaternion;
    // Rounding can push `w` just past 1, where `acos` gives NaN, hence the clamp. The flip for
    // negative `z` gives a quaternion and its negation the same angle. A quarter turn has `w` ≈
    // 0.707 and `t` = 0.25; turned the other way, `t` is 0.75.
    double angle = 2 * std::acos(std::clamp(turn.w, -1.0, 1.0));
    if (turn.z < 0)
        angle = 2 * M_PI - angle;
    const double t = angle / (2 * M_PI);

    QMatrix m;
    m.translate(0, t * _strip->height());
    m.concat(alongBone(line, _length, _diameter, 2));
    // Repeating is needed here: the slide moves the strip off one side of the bone, and the next
    // copy fills the gap.
    view.graphics().beginBitmapFill(_strip, m.getMatrix(), true, false);
    drawOutline(view, line);
}

ClipLine::ClipLine(const MeshLine&, const Cube3d&) {
    show = true;
}

void ClipLine::load(const std::string& url) {
    const Strings parts = split(url, ",");
    loading::XResourceLoader::instance().loadClassInstance(
        pieceAt(parts, 0), pieceAt(parts, 1), {this, [this](const loading::XResource& result) {
            // A failed load also drops a clip that an earlier load brought.
            _clip = result.success() ? result.displayObject() : nullptr;
        }});
}

void ClipLine::apply(StickView& view, const StickLine& line) {
    // A first end without thickness gives no scale to draw at.
    if (!_clip || line.v1->radius == 0)
        return;
    // A radius of 4 projected to 6 gives a scale of 1.5. The style owns a single clip object, so
    // applying it to a second line would move that same object: each line needs its own style.
    const double scale = line.v1->vRadius / line.v1->radius;
    const bool mirrored = line.v1->render.x < line.v2->render.x;
    _clip->setScale(mirrored ? -scale : scale, scale);
    _clip->setPosition(line.v1->render.x, line.v1->render.y);
    view.addClip(_clip);
}

std::shared_ptr<ALineStyle> LineStyleManager::getDefaultLineStyle() {
    return std::make_shared<ThickLine>(toUint(std::trunc(platform::Random::next() * 0xFFFFFF)));
}

void LineStyleManager::addStyle(const std::string& label, std::shared_ptr<ALineStyle> style) {
    // Replaces a style already under this label; lines that hold the old one keep it.
    instance()._styles[label] = std::move(style);
}

std::shared_ptr<ALineStyle> LineStyleManager::getStyle(const std::string& name) {
    auto& registry = instance();
    if (const auto found = registry._styles.find(name); found != registry._styles.end())
        return found->second;
    // Made on first need and kept outside the registry, so `getMaterialList` does not return it.
    if (!registry._default)
        registry._default = std::make_shared<DualColor>(DEFAULT_GREY, DEFAULT_GREY);
    return registry._default;
}

std::vector<std::shared_ptr<ALineStyle>> LineStyleManager::getMaterialList() {
    std::vector<std::shared_ptr<ALineStyle>> all;
    for (const auto& [name, style] : instance()._styles)
        all.push_back(style);
    return all;
}

void LineStyleManager::mapMesh(const std::shared_ptr<Mesh>& mesh, const std::string& url) {
    loading::XResourceLoader::instance().loadImage(
        url, {&instance(), [weak = std::weak_ptr(mesh)](const loading::XResource& result) {
                  const auto target = weak.lock();
                  if (target && result.success())
                      target->setTexture(result.bitmapData());
              }});
}

std::vector<std::shared_ptr<display::BitmapData>> LineStyleManager::textureAreas(const display::BitmapData& texture) {
    struct Area {
        int x, y, side;
    };
    // The position in this list is the slot number that mesh lines refer to, so the order must not
    // change. One square of 128, eight of 64 and the sixteen of 32 added below make 25. Those last
    // run down each column: slot 9 is at (128, 128), 10 at (128, 160) and 13 at (160, 128).
    std::vector<Area> corners{{0, 0, 128}, {128, 0, 64}, {192, 0, 64},  {128, 64, 64}, {192, 64, 64},
                              {0, 128, 64}, {64, 128, 64}, {0, 192, 64}, {64, 192, 64}};
    for (int x = 128; x < 256; x += 32)
        for (int y = 128; y < 256; y += 32)
            corners.push_back({x, y, 32});

    std::vector<std::shared_ptr<display::BitmapData>> areas;
    for (const auto& area : corners) {
        auto piece = std::make_shared<display::BitmapData>(area.side, area.side, true, 0);
        piece->copyPixels(texture, {double(area.x), double(area.y), double(area.side), double(area.side)}, {});
        areas.push_back(std::move(piece));
    }
    return areas;
}

Rectangle LineStyleManager::measureOutline(const std::shared_ptr<Mesh>& mesh) {
    const auto container = create<display::Sprite>();
    StickScene scene;
    auto figure = std::make_shared<Figure>();
    figure->setMesh(mesh);
    scene.addFigure(figure);
    StickView view(*container, scene);
    view.setSize(0, 0);
    // Without perspective, size does not depend on depth. Camera and forced style must be set
    // before the render, and the bounds read before the figure is destroyed.
    view.camera().usePerpective = false;
    view.camera().zoom = 3;
    view.forceStyle = std::make_shared<Outline>(0xFFFF00);
    view.render();
    const auto bounds = container->getBounds(container.get());
    figure->destroy();
    return bounds;
}

void LineStyleManager::styleMesh(Mesh& mesh, const std::shared_ptr<display::BitmapData>& texture) {
    if (!texture)
        return;
    const auto bounds = mesh.getBounds();
    std::vector<std::shared_ptr<display::BitmapData>> areas;
    Rectangle outline;
    for (const auto& line : mesh.lines) {
        const auto& hint = line->styleLabelHint;
        std::shared_ptr<ALineStyle> style;
        if (hint == Mesh::TEXTURE) {
            style = std::make_shared<CylindricalBitmap>(*texture, *line, bounds);
        } else if (hint == "TextureFlat") {
            style = std::make_shared<BitMapLine>(*texture, *line, bounds);
        } else if (hint == "Sheet3dv3") {
            auto head = std::make_shared<Sheet3dv3>();
            head->sheet.setBitmap(*texture, 16, 4);
            style = std::move(head);
        } else if (hint == "Sheet3dv4") {
            // The slot comes from the file: one that names no area gets no style.
            const double slot = toNumber(line->textureSlot);
            // Written as a negated range so that NaN fails it too; a fraction such as 3.5 is
            // refused by the second test.
            if (!(slot >= 0 && slot < TEXTURE_AREAS) || slot != std::trunc(slot))
                continue;
            // Cutting and measuring wait for the first line that needs them and then serve the
            // rest of the mesh. The pointer passed on owns nothing, as the mesh is only borrowed
            // here, so it must not be kept beyond the call.
            if (areas.empty()) {
                areas = textureAreas(*texture);
                outline = measureOutline(std::shared_ptr<Mesh>(std::shared_ptr<Mesh>{}, &mesh));
            }
            style = std::make_shared<SlidingCylindricalBitmap>(*areas[std::size_t(slot)], *line, bounds, outline);
        } else if (hint == ClipLine::LABEL) {
            auto clip = std::make_shared<ClipLine>(*line, bounds);
            // A slot of "hat" gives "CMS:avatar/hat.movie,avatarAsset.hat", which `load` splits at
            // the comma. This branch skips the labelling below, so the clip keeps its default
            // label.
            clip->load("CMS:avatar/" + line->textureSlot + std::string(ClipLine::EXTENSION) + ",avatarAsset." +
                       line->textureSlot);
            line->style = std::move(clip);
            continue;
        } else {
            continue;
        }
        style->label = hint;
        line->style = std::move(style);
    }
}

} // namespace mirel::skeleton
