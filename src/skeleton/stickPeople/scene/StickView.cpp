/*
 * Turns a scene of figures into drawing calls: the figures are hung under a camera node,
 * projected, sorted by depth and drawn by line styles through a pen that also records each call.
 * `render` keeps a fixed order: clear the pen, `prepare` the scene, then `getLines`, whose sort
 * needs the depths that `prepare` wrote. The figures stay in camera space until `gotoSceneState`
 * detaches them. A clip splits the picture into layers, which the next render folds back into one.
 */
#include "skeleton/stickPeople/scene/StickView.h"

#include "platform/Codecs.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"

#include <array>
#include <bit>
#include <cmath>
#include <span>

namespace mirel::skeleton {

namespace {

/// The calls, as the record writes them.
enum Call : std::uint64_t { FILL = 1, GRADIENT, BITMAP, END_FILL, LINE_STYLE, MOVE, LINE, CURVE, STOP };

} // namespace

// Leaves `recorded` out, so drawings that differ only there share a hash; equal hashes still need
// `==` to decide.
std::size_t StickDrawing::hash() const {
    // FNV-1a over the words and the bitmaps' revisions, which are unique to each picture's content.
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&](std::uint64_t word) {
        h ^= word;
        h *= 1099511628211ull;
    };
    for (const auto word : words)
        mix(word);
    for (const auto& [bitmap, revision] : bitmaps)
        mix(revision);
    return std::size_t(h);
}

std::string StickDrawing::digest() const {
    // A bitmap's revision is unique to its content, as in `hash`; the counts keep words from passing for
    // revisions. The words are hashed where they lie, not copied.
    const std::array<std::uint64_t, 2> counts{words.size(), bitmaps.size()};
    // The revisions lie between the bitmap pointers, so they are gathered into one run that can be
    // hashed as bytes.
    std::vector<std::uint64_t> revisions;
    revisions.reserve(bitmaps.size());
    for (const auto& [bitmap, revision] : bitmaps)
        revisions.push_back(revision);
    const auto bytesOf = [](std::span<const std::uint64_t> list) {
        return std::string_view(reinterpret_cast<const char*>(list.data()), list.size_bytes());
    };
    // Without the counts, words {7, 1} with no bitmap and words {7} with a bitmap of revision 1
    // would give the same bytes. With them the sequences are 2, 7, 1, 0 and 1, 7, 1, 1.
    return platform::sha256({bytesOf(std::span(counts).first(1)), bytesOf(words),
                             bytesOf(std::span(counts).last(1)), bytesOf(revisions)});
}

void StickDrawing::clear() {
    words.clear();
    bitmaps.clear();
    recorded = true;
}

void StickPen::clear() {
    _record.clear();
    // Clearing works before `drawOn`, but the drawing calls below use `_graphics` unchecked and
    // need a layer first.
    if (_graphics)
        _graphics->clear();
}

// Appends the call's code, then each number's bits: `moveTo(3, 4)` adds 6, the bits of 3.0 and the
// bits of 4.0. As bits, a NaN equals an identical NaN, which comparing doubles would deny.
void StickPen::note(std::uint64_t call, std::initializer_list<double> numbers) {
    _record.words.push_back(call);
    for (const double number : numbers)
        _record.words.push_back(std::bit_cast<std::uint64_t>(number));
}

StickPen& StickPen::beginFill(std::uint32_t color, double alpha) {
    note(FILL, {double(color), alpha});
    _graphics->beginFill(color, alpha);
    return *this;
}

StickPen& StickPen::beginGradientFill(display::GradientType type,
                                      const std::vector<display::GradientStop>& stops, const Matrix& matrix) {
    // The number of stops is written ahead of them, and each stop follows as an entry of its own.
    note(GRADIENT,
         {double(type), double(stops.size()), matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
    for (const auto& stop : stops)
        note(STOP, {double(stop.color), stop.alpha, stop.ratio});
    _graphics->beginGradientFill(type, stops, matrix);
    return *this;
}

StickPen& StickPen::beginBitmapFill(const std::shared_ptr<display::BitmapData>& bitmap, const Matrix& matrix,
                                    bool repeat, bool smooth) {
    note(BITMAP,
         {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty, double(repeat), double(smooth)});
    // The revision is the one at the time of this call. The words hold no reference to the bitmap:
    // the nth BITMAP entry belongs to the nth element here. A null bitmap counts as revision 0.
    _record.bitmaps.emplace_back(bitmap, bitmap ? bitmap->revision() : 0);
    _graphics->beginBitmapFill(bitmap, matrix, repeat, smooth);
    return *this;
}

StickPen& StickPen::endFill() {
    note(END_FILL, {});
    _graphics->endFill();
    return *this;
}

StickPen& StickPen::lineStyle(double thickness, std::uint32_t color, double alpha) {
    note(LINE_STYLE, {thickness, double(color), alpha});
    _graphics->lineStyle(thickness, color, alpha);
    return *this;
}

StickPen& StickPen::moveTo(double x, double y) {
    note(MOVE, {x, y});
    _graphics->moveTo(x, y);
    return *this;
}

StickPen& StickPen::lineTo(double x, double y) {
    note(LINE, {x, y});
    _graphics->lineTo(x, y);
    return *this;
}

StickPen& StickPen::curveTo(double controlX, double controlY, double x, double y) {
    note(CURVE, {controlX, controlY, x, y});
    _graphics->curveTo(controlX, controlY, x, y);
    return *this;
}

void StickScene::removeFigure(const Figure& figure) {
    std::erase_if(figures, [&](const auto& listed) { return listed.get() == &figure; });
}

void StickScene::prepare(StickCamera& camera, const Point2d& centre) {
    auto& cameraNode = camera.createNode();
    // Hanging the roots under the camera node makes the single `updateState` below yield
    // camera-space positions. Doing it again on the next frame adds no duplicates, since
    // `setParent` unlinks first.
    for (const auto& figure : figures)
        figure->root().setParent(&cameraNode);
    cameraNode.updateState();

    // The count runs on from figure to figure, and the loop stops at it rather than at the
    // buffer's size, because entries of an earlier, longer pass may lie behind it.
    std::size_t count = 0;
    for (const auto& figure : figures)
        count = figure->getAllVerts(_nodeBuffer, count);
    for (std::size_t i = 0; i < count; ++i)
        _nodeBuffer[i]->updateView(camera.zoom, camera.perspective, centre, camera.usePerpective);

    count = 0;
    for (const auto& figure : figures)
        count = figure->getAllLines(_lineBuffer, count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& line = *_lineBuffer[i];
        // A line's depth is that of its nearest surface: ends at z 100 with radius 5 and z 90 with
        // radius 2 give min(95, 88) = 88.
        line.drawz = std::min(line.v1->absPos.z - line.v1->radius, line.v2->absPos.z - line.v2->radius);
    }
}

const std::vector<StickLine*>& StickScene::getLines() {
    std::size_t count = 0;
    for (const auto& figure : figures)
        count = figure->getAllLines(_lineBuffer, count);
    // Cuts off pointers left from a longer pass, which would otherwise be sorted in with the
    // current lines.
    _lineBuffer.resize(count);
    std::ranges::sort(_lineBuffer, std::greater<>(), &StickLine::drawz);
    return _lineBuffer;
}

void StickScene::gotoSceneState() {
    for (const auto& figure : figures) {
        figure->root().setParent(nullptr);
        // Without a parent, the root takes its absolute values from its own relative ones, and the
        // nodes below follow.
        figure->root().updateState();
    }
}

void StickScene::destroy() {
    figures.clear();
    _lineBuffer.clear();
    _nodeBuffer.clear();
}

Node3d& StickCamera::createNode() {
    // The node has no parent, so `updateState` turns this position by the node's own rotation,
    // which brings the eye to the origin. With the default eye (0, 0, -100) and target, both
    // angles are zero and the target lands at z 100.
    _node.relPos.setPosition({-eye.x, -eye.y, -eye.z});
    Point3d d = target;
    d.subtract(eye);
    const double pitch = std::atan2(d.y, std::sqrt(d.z * d.z + d.x * d.x));
    const double yaw = -std::atan2(d.x, d.z);
    Quat4d aboutX, aboutY;
    aboutX.fromBank(pitch);
    aboutY.createFromAxisAngle({0, 1, 0}, yaw);
    Quat4d rotation;
    // The left factor is the outer one, as in `Node3d::updateState`: the yaw turns first, then the
    // pitch.
    rotation.product(aboutX, aboutY);
    _node.quaternion.setRotation(rotation);
    return _node;
}

void StickCamera::setViewAngle(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        double dx, dy, dz;
    } SIDES[] = {
        {FRONT, 0, 0, -100}, {BACK, 0, 0, 100},  {LEFT, -100, 0, 0},        {RIGHT, 100, 0, 0},
        {TOP, 0, 100, 0},    {BOTTOM, 0, -100, 0}, {THREEQUARTER, 50, 50, 50}, {ROTATING, 50, 50, 50},
    };
    // Restarts from the target, so repeated calls do not add up. A name outside the table leaves
    // the eye on the target.
    eye = target;
    for (const auto& side : SIDES)
        if (side.name == name)
            eye.combine({side.dx, side.dy, side.dz});
}

Quat4d StickCamera::getRotationOld() const {
    Quat4d q;
    q.createFromDelta(target, eye);
    q.normalize();
    return q;
}

StickView::StickView(display::DisplayObjectContainer& drawDisplay, StickScene& scene)
    : _scene(&scene), _layers(create<display::Sprite>()) {
    _layers->setMouseEnabled(false);
    drawDisplay.addChild(_layers);
    openLayer();
    setSize(800, 800);
}

void StickView::setSize(double width, double height) {
    _centre = {width / 2, height / 2};
}

void StickView::openLayer() {
    // `_layers` owns the shape and `_layer` only points to it, so the pen must be redirected
    // whenever the layers are replaced.
    _layer = &_layers->addNew<display::Shape>();
    _pen.drawOn(_layer->graphics());
}

void StickView::prepareState() {
    _scene->prepare(_camera, _centre);
}

void StickView::render() {
    if (_destroyed)
        return;
    // More than one child means that clips were stacked. The new layer is opened before the pen is
    // cleared, so that the pen no longer points at a removed shape.
    if (_layers->numChildren() > 1) {
        _layers->removeChildren();
        openLayer();
    }
    _pen.clear();
    prepareState();
    const auto& lines = _scene->getLines();
    // An empty scene keeps the depth range of the last one that had lines.
    if (!lines.empty()) {
        minZ = lines.front()->drawz;
        maxZ = lines.back()->drawz;
        ZRange = maxZ - minZ;
    }
    const auto drawable = [](const StickLine& line) {
        // A model with offsets that are not numbers has nothing to show.
        return std::isfinite(line.v1->render.x) && std::isfinite(line.v1->render.y) &&
               std::isfinite(line.v2->render.x) && std::isfinite(line.v2->render.y);
    };
    for (auto* line : lines) {
        if (!line->visible || !drawable(*line))
            continue;
        // `forceStyle` overrides each line's own style; a line with neither is not drawn.
        if (forceStyle)
            forceStyle->apply(*this, *line);
        else if (line->style)
            line->style->apply(*this, *line);
    }
}

void StickView::addClip(std::shared_ptr<display::DisplayObject> clip) {
    // A clip's own picture is not written down.
    _pen.record().recorded = false;
    // The order of these two calls is the stacking order: lines drawn from here on cover the clip.
    _layers->addChild(std::move(clip));
    openLayer();
}

void StickView::translateOrigin(StickNode& node, double dx, double dy) {
    // Refreshes the camera-space values that the node's offset is worked out against; this leaves
    // the figures under the camera node.
    prepareState();
    node.inverseViewOffset(dx, dy, true);
}

void StickView::translatePoint(StickNode& node, double dx, double dy) {
    prepareState();
    node.inverseViewOffset(dx, dy, false);
}

void StickView::destroy() {
    _destroyed = true;
    forceStyle = nullptr;
}

} // namespace mirel::skeleton
