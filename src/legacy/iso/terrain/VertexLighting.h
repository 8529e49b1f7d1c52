#pragma once

#include "legacy/iso/terrain/IsoTile.h"
#include "platform/display/Color.h"

#include <string>

namespace mirel::legacy {

/// Shades a tile's flat art with one light value per corner, spread smoothly over the tile by two half-size
/// weight pictures and mixed in with a blend mode and a tint. The map owns one; its light map supplies the
/// values.
class VertexLighting {
public:
    VertexLighting();

    void setRGB(double r, double g, double b);
    /// "add", "screen", "subtract", "multiply", or another name for hard light. A light of 0 gives the
    /// mode's neutral colour.
    void setMode(const std::string& name);
    /// Builds the weight pictures for flat art of that side.
    void setTileSize(int size);
    /// The lights of the corners (x, y), (x + 1, y), (x + 1, y + 1) and (x, y + 1). Coverage stays.
    void applyLight(display::RasterImage& image, double l1, double l2, double l3, double l4);

    void storeAlpha(const display::RasterImage* image);
    void restoreAlpha(display::RasterImage& image) const;

    /// The weight pictures: top-left half, bottom-right half.
    const display::RasterImage* topLeftWeights() const { return _topLeft.get(); }
    const display::RasterImage* bottomRightWeights() const { return _bottomRight.get(); }

    /// Kept for the caller; the light map's kernel is fixed.
    double angle = 0;
    double angleStrength = 0;
    double heightStrength = 0;
    double noiseStrength = 0;

private:
    std::string _mode = "hardlight";
    double _r = 1;
    double _g = 1;
    double _b = 0.7;
    double _offset = 128;
    double _rangeSign = 1;
    int _half = 0;
    int _size = 0;
    Picture _topLeft;
    Picture _bottomRight;
    Picture _alpha;
    Picture _work1;
    Picture _work2;
    display::ColorMatrix _matrix{};
};

} // namespace mirel::legacy
