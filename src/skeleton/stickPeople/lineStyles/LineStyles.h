#pragma once

#include "base/Instances.h"
#include "skeleton/math/BitQuat.h"
#include "skeleton/stickPeople/Figure.h"

#include <array>

namespace mirel::display {
class BitmapData;
class DisplayObject;
} // namespace mirel::display

namespace mirel::skeleton {

class StickView;

/// Paints one bone between the projected ends of a line: a capsule (a band with round caps) or a band,
/// filled with a shade, a gradient, a strip of the model's texture or a clip. Indices of direction count
/// 1/256 of a turn.
class ALineStyle {
public:
    /// Turns an angle into a direction index. Not 256 ÷ 2π: a bone straight up is index 63, not 64.
    static constexpr double RADIANS_TO_INDEX = 40.69;

    ALineStyle();
    virtual ~ALineStyle() = default;

    virtual void apply(StickView& view, const StickLine& line);
    virtual void load(const std::string& url);

    void drawOutline(StickView& view, const StickLine& line);
    void drawOutlineWithDepth(StickView& view, const StickLine& line, std::uint32_t color = 0, double size = 0);
    void drawRect(StickView& view, const StickLine& line);
    void arc(StickView& view, Point centre, int start, double radius);

    /// The direction of the bone on screen, and the index of its normal.
    static int directionIndex(const StickLine& line);
    static int normalIndex(const StickLine& line) { return (directionIndex(line) - 64) & 255; }
    /// 0 at the depth of the farthest line, 1 at the nearest, held to that range; 1 when all lie at one depth.
    static double depthFactor(const StickView& view, double z);

    bool show = false;
    std::string label{"Texture"};

protected:
    Point along(int index, double length) const;

    const std::array<double, 256>& _cos;
    const std::array<double, 256>& _sin;
};

/// A translucent dark capsule: the shape of a bone, for measuring a figure's outline.
class Outline : public ALineStyle {
public:
    explicit Outline(std::uint32_t /*unusedColor*/ = 0) {}
    void apply(StickView& view, const StickLine& line) override;
};

/// One colour, darker with depth.
class ThickLine : public ALineStyle {
public:
    explicit ThickLine(std::uint32_t color) : _color(color) {}
    void apply(StickView& view, const StickLine& line) override;

private:
    Color _color;
};

/// A ramp from one colour at the first end to another at the second, each darker with depth.
class DualColor : public ALineStyle {
public:
    DualColor(std::uint32_t first, std::uint32_t second) : _first(first), _second(second) {}
    void apply(StickView& view, const StickLine& line) override;

private:
    Color _first;
    Color _second;
};

/// The bone's part of a front picture of the model, cut once into a strip and laid along the bone.
class BitMapLine : public ALineStyle {
public:
    BitMapLine(const display::BitmapData& texture, const MeshLine& line, const Cube3d& bounds);
    void apply(StickView& view, const StickLine& line) override;
    const std::shared_ptr<display::BitmapData>& getArt() const { return _strip; }

protected:
    void fill(StickView& view, const StickLine& line);

    std::shared_ptr<display::BitmapData> _strip;
    double _length = 1;
    double _diameter = 1;
};

/// A texture strip with round caps.
class CylindricalBitmap : public BitMapLine {
public:
    using BitMapLine::BitMapLine;
    void apply(StickView& view, const StickLine& line) override;
};

/// A square piece of the texture wrapped about the bone like the skin of a cylinder, sliding across as the
/// bone's end turns.
class SlidingCylindricalBitmap : public ALineStyle {
public:
    SlidingCylindricalBitmap(const display::BitmapData& area, const MeshLine& line, const Cube3d& bounds,
                             const Rectangle& outline);
    void apply(StickView& view, const StickLine& line) override;
    const std::shared_ptr<display::BitmapData>& getArtNow() const { return _strip; }
    std::shared_ptr<display::BitmapData> getArt() const { return nullptr; }

private:
    std::shared_ptr<display::BitmapData> _strip;
    double _length = 1;
    double _diameter = 1;
};

/// A symbol of a UI movie placed at the bone's first end, scaled with the projection and mirrored to face the
/// way the bone points; it is neither turned nor stretched. Until its movie has loaded it draws nothing.
class ClipLine : public ALineStyle, public Tracked {
public:
    /// The style label of clip bones and the file extension of their movies.
    static constexpr std::string_view LABEL = "MOVIE";
    static constexpr std::string_view EXTENSION = ".movie";

    ClipLine(const MeshLine& line, const Cube3d& bounds);
    /// "movie address,class name".
    void load(const std::string& url) override;
    void apply(StickView& view, const StickLine& line) override;
    bool hasClip() const { return _clip != nullptr; }

private:
    std::shared_ptr<display::DisplayObject> _clip;
};

/// Line styles by name, and the choice of each bone's style when a mesh receives its texture.
class LineStyleManager : public Tracked, public Singleton<LineStyleManager> {
public:
    static constexpr int TEXTURE_AREAS = 25;
    static constexpr std::uint32_t DEFAULT_GREY = 0x888888;

    /// A new one of a random colour.
    static std::shared_ptr<ALineStyle> getDefaultLineStyle();
    static void addStyle(const std::string& label, std::shared_ptr<ALineStyle> style);
    /// The grey default, the same object each time, for a name that is not registered.
    static std::shared_ptr<ALineStyle> getStyle(const std::string& name);
    static std::vector<std::shared_ptr<ALineStyle>> getMaterialList();
    /// Loads the picture and gives it to the mesh; a failed load does nothing.
    static void mapMesh(const std::shared_ptr<Mesh>& mesh, const std::string& url);

    /// Gives each line of the mesh a new style by its style label, cut from the texture. A line with a
    /// label of no style, or a texture slot outside the 25 areas, keeps the style it had.
    static void styleMesh(Mesh& mesh, const std::shared_ptr<display::BitmapData>& texture);
    /// The 25 square pieces of a texture, cut by their corner and side.
    static std::vector<std::shared_ptr<display::BitmapData>> textureAreas(const display::BitmapData& texture);
    /// How large the mesh is drawn in its rest pose from the front, at three times its size.
    static Rectangle measureOutline(const std::shared_ptr<Mesh>& mesh);

private:
    friend class mirel::Factory;
    LineStyleManager() = default;

    StringMap<std::shared_ptr<ALineStyle>> _styles;
    std::shared_ptr<ALineStyle> _default;
};

/// A strip bitmap of at least one pixel a side, and at most `limit`.
std::shared_ptr<display::BitmapData> makeStrip(double length, double diameter, int limit);

} // namespace mirel::skeleton
