#pragma once

#include "legacy/iso/terrain/IsoTile.h"

#include <array>

namespace mirel::legacy {

class IsoProjection;
class IsoTileStyle;

/// Lays a neighbouring style's flat art over a tile's through one of sixteen soft masks, so that styles fade
/// into each other: four edges, four corners, four large diamond corners and four small ones. The masks are
/// drawn at the projection's tile art size, or cut from a blend sheet, which may hold several variations.
class IsoTileBlender {
public:
    /// In the order of the blend operations below.
    enum Mask {
        TOP,
        RIGHT,
        BOTTOM,
        LEFT,
        TOP_LEFT,
        TOP_RIGHT,
        BOTTOM_RIGHT,
        BOTTOM_LEFT,
        TOP_LEFT_DIAMOND,
        TOP_RIGHT_DIAMOND,
        BOTTOM_RIGHT_DIAMOND,
        BOTTOM_LEFT_DIAMOND,
        TOP_LEFT_SMALL_DIAMOND,
        TOP_RIGHT_SMALL_DIAMOND,
        BOTTOM_RIGHT_SMALL_DIAMOND,
        BOTTOM_LEFT_SMALL_DIAMOND,
        MASK_COUNT
    };

    explicit IsoTileBlender(const IsoProjection& projection);

    /// From now on every blend reads its mask from the sheet. A sheet shorter than one band is refused.
    bool read(const display::RasterImage& sheet);
    /// Follows the projection's tile art size.
    void setUpMasks();

    /// Lays the style's flat art over `target` through the mask.
    void blend(Mask mask, IsoTileStyle& style, display::RasterImage& target);

    void blendFromTop(IsoTileStyle& style, display::RasterImage& target) { blend(TOP, style, target); }
    void blendFromRight(IsoTileStyle& style, display::RasterImage& target) { blend(RIGHT, style, target); }
    void blendFromBottom(IsoTileStyle& style, display::RasterImage& target) { blend(BOTTOM, style, target); }
    void blendFromLeft(IsoTileStyle& style, display::RasterImage& target) { blend(LEFT, style, target); }
    void blendFromTopLeft(IsoTileStyle& style, display::RasterImage& target) { blend(TOP_LEFT, style, target); }
    void blendFromTopRight(IsoTileStyle& style, display::RasterImage& target) { blend(TOP_RIGHT, style, target); }
    void blendFromBottomRight(IsoTileStyle& style, display::RasterImage& target) { blend(BOTTOM_RIGHT, style, target); }
    void blendFromBottomLeft(IsoTileStyle& style, display::RasterImage& target) { blend(BOTTOM_LEFT, style, target); }
    void blendFromTopLeftDiamond(IsoTileStyle& style, display::RasterImage& target) {
        blend(TOP_LEFT_DIAMOND, style, target);
    }
    void blendFromTopRightDiamond(IsoTileStyle& style, display::RasterImage& target) {
        blend(TOP_RIGHT_DIAMOND, style, target);
    }
    void blendFromBottomRightDiamond(IsoTileStyle& style, display::RasterImage& target) {
        blend(BOTTOM_RIGHT_DIAMOND, style, target);
    }
    void blendFromBottomLeftDiamond(IsoTileStyle& style, display::RasterImage& target) {
        blend(BOTTOM_LEFT_DIAMOND, style, target);
    }
    void blendFromTopLeftSmallDiamond(IsoTileStyle& style, display::RasterImage& target) {
        blend(TOP_LEFT_SMALL_DIAMOND, style, target);
    }
    void blendFromTopRightSmallDiamond(IsoTileStyle& style, display::RasterImage& target) {
        blend(TOP_RIGHT_SMALL_DIAMOND, style, target);
    }
    void blendFromBottomRightSmallDiamond(IsoTileStyle& style, display::RasterImage& target) {
        blend(BOTTOM_RIGHT_SMALL_DIAMOND, style, target);
    }
    void blendFromBottomLeftSmallDiamond(IsoTileStyle& style, display::RasterImage& target) {
        blend(BOTTOM_LEFT_SMALL_DIAMOND, style, target);
    }

    /// The procedural mask, for tests and previews; null while a sheet is in use.
    const display::RasterImage* mask(Mask which) const { return _usesSheet ? nullptr : _masks[which].get(); }
    int variations() const { return _variations; }

private:
    void drawMasks(int side);

    const IsoProjection& _projection;
    std::array<Picture, MASK_COUNT> _masks;
    Picture _sheet;
    Picture _scaledSheet;
    int _variations = 0;
    bool _usesSheet = false;
    int _sheetUnit = 64;
};

} // namespace mirel::legacy
