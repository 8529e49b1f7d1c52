#pragma once

#include "skeleton/stickPeople/Figure.h"

#include "platform/display/Graphics.h"

namespace mirel::display {
class BitmapData;
class DisplayObjectContainer;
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

/// Everything that one render of a view drew, call by call: two records that are equal drew the same
/// picture. Numbers are compared bit for bit; a bitmap by the object and its revision, and held, so that a
/// record never names a bitmap that is gone.
struct StickDrawing {
    std::vector<std::uint64_t> words;
    std::vector<std::pair<std::shared_ptr<const display::BitmapData>, std::uint64_t>> bitmaps;
    /// False when the picture holds more than the drawing: a clip stacked between its layers.
    bool recorded = true;

    bool operator==(const StickDrawing&) const = default;
    std::size_t hash() const;
    /// 32 bytes that tell this drawing from any other, as `==` does: for a key that holds neither the calls,
    /// some 6 KB a figure, nor the bitmaps.
    std::string digest() const;
    void clear();
};

/// The drawing calls that line styles make, handed on to the current layer's drawing and written down.
class StickPen {
public:
    void drawOn(display::Graphics& graphics) { _graphics = &graphics; }
    void clear();

    StickPen& beginFill(std::uint32_t color, double alpha = 1);
    StickPen& beginGradientFill(display::GradientType type, const std::vector<display::GradientStop>& stops,
                                const Matrix& matrix = {});
    StickPen& beginBitmapFill(const std::shared_ptr<display::BitmapData>& bitmap, const Matrix& matrix = {},
                              bool repeat = true, bool smooth = false);
    StickPen& endFill();
    StickPen& lineStyle(double thickness = NOT_A_NUMBER, std::uint32_t color = 0, double alpha = 1);
    StickPen& moveTo(double x, double y);
    StickPen& lineTo(double x, double y);
    StickPen& curveTo(double controlX, double controlY, double x, double y);

    StickDrawing& record() { return _record; }
    const StickDrawing& record() const { return _record; }

private:
    void note(std::uint64_t call, std::initializer_list<double> numbers);

    display::Graphics* _graphics = nullptr;
    StickDrawing _record;
};

/// Draws a scene into a stack of drawing layers inside its owner's container, bones back to front, each by
/// its line style. Every render rebuilds the picture, and keeps a record of what it drew.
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

    StickPen& graphics() { return _pen; }
    /// What the last render drew.
    const StickDrawing& drawing() const { return _pen.record(); }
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
    StickPen _pen;
    bool _destroyed = false;
};

} // namespace mirel::skeleton
