#pragma once

#include "skeleton/stickPeople/Figure.h"

namespace mirel::display {
class DisplayObject;
class DisplayObjectContainer;
class Graphics;
class Shape;
class Sprite;
} // namespace mirel::display

namespace mirel::skeleton {

class StickCamera;

/// The figures to draw. Figures hung from another figure's node are reached through it.
class StickScene {
public:
    void addFigure(std::shared_ptr<Figure> figure) { figures.push_back(std::move(figure)); }
    void removeFigure(const Figure& figure);
    /// Puts every node into camera space, projects it, and gives every line its depth.
    void prepare(StickCamera& camera, const Point2d& centre);
    /// All lines, farthest first. The list is reused by the next call.
    const std::vector<StickLine*>& getLines();
    /// Takes the figures out of camera space again.
    void gotoSceneState();
    void destroy();

    std::vector<std::shared_ptr<Figure>> figures;

private:
    std::vector<StickLine*> _lineBuffer;
    std::vector<StickNode*> _nodeBuffer;
};

/// Where the figures are seen from: camera-space z grows away from the eye.
class StickCamera {
public:
    static constexpr std::string_view FRONT = "Front", BACK = "Back", LEFT = "Left", RIGHT = "Right",
                                      TOP = "Top", BOTTOM = "Bottom", THREEQUARTER = "Three-Quarter",
                                      ROTATING = "Rotating";

    /// The same node on every call, set from the eye and the target.
    Node3d& createNode();
    void setViewAngle(std::string_view name);
    Quat4d getRotationOld() const;

    double perspective = 300;
    double zoom = 1;
    bool usePerpective = true;
    Point3d eye{0, 0, -100};
    Point3d target;

private:
    Node3d _node;
};

class ALineStyle;

/// Draws a scene into a stack of drawing layers inside its owner's container, bones back to front, each by
/// its line style. Every render rebuilds the picture.
class StickView {
public:
    StickView(display::DisplayObjectContainer& drawDisplay, StickScene& scene);

    void setSize(double width, double height);
    void render();
    void prepareState();
    /// Stacks a clip above what is drawn so far, and goes on drawing on a new layer above it.
    void addClip(std::shared_ptr<display::DisplayObject> clip);
    void translateOrigin(StickNode& node, double dx, double dy);
    void translatePoint(StickNode& node, double dx, double dy);
    void destroy();

    display::Graphics& graphics();
    StickCamera& camera() { return _camera; }
    const Point2d& centre() const { return _centre; }
    display::Sprite& layers() const { return *_layers; }

    double maxZ = 0;
    double minZ = 0;
    /// maxZ − minZ: the nearest line's depth less the farthest's, so zero or below.
    double ZRange = 0;
    std::shared_ptr<ALineStyle> forceStyle;

private:
    void openLayer();

    StickScene* _scene;
    Point2d _centre{400, 400};
    StickCamera _camera;
    std::shared_ptr<display::Sprite> _layers;
    display::Shape* _layer = nullptr;
    bool _destroyed = false;
};

} // namespace mirel::skeleton
