#include "skeleton/stickPeople/scene/StickView.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"

#include <cmath>

namespace mirel::skeleton {

void StickScene::removeFigure(const Figure& figure) {
    std::erase_if(figures, [&](const auto& listed) { return listed.get() == &figure; });
}

void StickScene::prepare(StickCamera& camera, const Point2d& centre) {
    auto& cameraNode = camera.createNode();
    for (const auto& figure : figures)
        figure->root().setParent(&cameraNode);
    cameraNode.updateState();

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
        line.drawz = std::min(line.v1->absPos.z - line.v1->radius, line.v2->absPos.z - line.v2->radius);
    }
}

const std::vector<StickLine*>& StickScene::getLines() {
    std::size_t count = 0;
    for (const auto& figure : figures)
        count = figure->getAllLines(_lineBuffer, count);
    _lineBuffer.resize(count);
    std::ranges::sort(_lineBuffer, std::greater<>(), &StickLine::drawz);
    return _lineBuffer;
}

void StickScene::gotoSceneState() {
    for (const auto& figure : figures) {
        figure->root().setParent(nullptr);
        figure->root().updateState();
    }
}

void StickScene::destroy() {
    figures.clear();
    _lineBuffer.clear();
    _nodeBuffer.clear();
}

Node3d& StickCamera::createNode() {
    _node.relPos.setPosition({-eye.x, -eye.y, -eye.z});
    Point3d d = target;
    d.subtract(eye);
    const double pitch = std::atan2(d.y, std::sqrt(d.z * d.z + d.x * d.x));
    const double yaw = -std::atan2(d.x, d.z);
    Quat4d aboutX, aboutY;
    aboutX.fromBank(pitch);
    aboutY.createFromAxisAngle({0, 1, 0}, yaw);
    Quat4d rotation;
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
    _layer = &_layers->addNew<display::Shape>();
}

display::Graphics& StickView::graphics() {
    return _layer->graphics();
}

void StickView::prepareState() {
    _scene->prepare(_camera, _centre);
}

void StickView::render() {
    if (_destroyed)
        return;
    if (_layers->numChildren() > 1) {
        _layers->removeChildren();
        openLayer();
    }
    graphics().clear();
    prepareState();
    const auto& lines = _scene->getLines();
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
        if (forceStyle)
            forceStyle->apply(*this, *line);
        else if (line->style)
            line->style->apply(*this, *line);
    }
}

void StickView::addClip(std::shared_ptr<display::DisplayObject> clip) {
    _layers->addChild(std::move(clip));
    openLayer();
}

void StickView::translateOrigin(StickNode& node, double dx, double dy) {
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
