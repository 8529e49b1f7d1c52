#pragma once

#include "platform/display/DisplayObject.h"

namespace mirel::display {

class BitmapData;

enum class GradientType { LINEAR, RADIAL };

struct GradientStop {
    std::uint32_t color = 0;
    double alpha = 1;
    /// 0 to 255.
    double ratio = 0;
};

/// The vector drawing of a `Shape` or `Sprite`. Colours are 0xRRGGBB.
///
/// Where the outlines of one fill overlap there is a hole. A fill takes taps whatever its alpha.
class Graphics {
public:
    /// A gradient runs across a square of this side around the origin, until a matrix places it.
    static constexpr double GRADIENT_SIDE = 1638.4;

    explicit Graphics(DisplayObject& owner);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// The matrix that lays a gradient over a box.
    static Matrix gradientBox(double width, double height, double radians = 0, double x = 0, double y = 0);

    Graphics& clear();

    Graphics& beginFill(std::uint32_t color, double alpha = 1);
    Graphics& beginGradientFill(GradientType type, std::vector<GradientStop> stops,
                                const Matrix& matrix = {});
    /// The matrix maps the bitmap's pixels to the drawing. Later changes to the bitmap show.
    Graphics& beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix = {},
                              bool repeat = true, bool smooth = false);
    Graphics& endFill();

    /// Strokes what follows. A thickness of 0 is a hairline; NaN, or none, ends the stroking.
    Graphics& lineStyle(double thickness = NOT_A_NUMBER, std::uint32_t color = 0, double alpha = 1);

    Graphics& moveTo(double x, double y);
    Graphics& lineTo(double x, double y);
    Graphics& curveTo(double controlX, double controlY, double x, double y);
    Graphics& drawRect(double x, double y, double width, double height);
    Graphics& drawRect(const Rectangle& box) { return drawRect(box.x, box.y, box.width, box.height); }
    /// The corners are quarters of an ellipse of that size; without a height, of a circle.
    Graphics& drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                            double ellipseHeight = NOT_A_NUMBER);
    Graphics& drawEllipse(double x, double y, double width, double height);
    Graphics& drawCircle(double x, double y, double radius);

    Rectangle bounds() const;
    /// Empty when nothing would show.
    Rectangle ink() const;
    bool hits(Point point) const;
    void paint(cairo_t* cairo) const;
    /// The 0xAARRGGBB of a drawing that is nothing but one plain rectangle, which needs no texture.
    std::optional<std::uint32_t> plainColor() const;

private:
    struct Step;
    struct Path;

    Graphics& begin(Path fill);
    Graphics& add(const Step& step);
    Graphics& arcTo(Point corner, Point end);
    void releaseBitmaps();

    DisplayObject& _owner;
    /// In painting order.
    std::vector<Path> _paths;
    /// Which of the paths the next steps go to.
    std::optional<std::size_t> _fill;
    std::optional<std::size_t> _stroke;
    Point _pen;
};

} // namespace mirel::display
