#pragma once

#include "base/Events.h"
#include "legacy/iso/terrain/IsoTile.h"

namespace mirel::legacy {

class IsoProjection;

/// The art of one terrain style: its square source art, the flat art made from it at the projection's
/// tile art size (with a grid if asked), its average colour, and what steers blending and the stepped or
/// sloped look. The flat art is made again lazily after every change.
class IsoTileStyle : public EventDispatcher {
public:
    static constexpr int USAGE_ID_NORMAL = 0;
    static constexpr int USAGE_ID_LEFT = 1;
    static constexpr int USAGE_ID_RIGHT = 2;
    static constexpr int USAGE_ID_VARIATION = 3;
    static constexpr int TILE_MODE_SLOPED = 0;
    static constexpr int TILE_MODE_STEPPED = 1;

    /// Slot 0 of every map, and what a cell without a style draws; both without art.
    static const std::shared_ptr<IsoTileStyle>& EMPTY_TILE();
    static const std::shared_ptr<IsoTileStyle>& INVALID_TILE();

    IsoTileStyle(bool blocking, std::uint32_t id, int mode = TILE_MODE_SLOPED);

    /// Sizes the flat art; set before the art is asked for.
    void setProjection(const IsoProjection* projection) { _projection = projection; }

    /// Transparent while there is no source art.
    virtual Picture getFlatBitmap(int usage = USAGE_ID_NORMAL);
    virtual Picture getFlatBitmapVariation(std::uint32_t, std::uint32_t) { return getFlatBitmap(USAGE_ID_NORMAL); }
    virtual Picture getTileAssetBitmapData() const { return originalBitmapData; }
    virtual IsoTileStyle* getStyle(std::uint32_t, std::uint32_t) { return this; }
    virtual int getRandomizedIndex(std::uint32_t, std::uint32_t) const { return 0; }
    virtual int collectionIndex() const { return 0; }

    void processBitmapData(Picture source, bool grid);
    /// The grid shows only for ids that the engine's layout includes. Draws nothing until the art is asked for.
    void generateBitmap(bool showGrid, bool showBlocking);
    /// 0xRRGGBB, worked out on the first read after a change.
    std::uint32_t averageColor();
    /// The source drawn as a 64 by 32 diamond.
    Picture generateIsoPreview() const;

    std::uint32_t index;
    bool blocking;
    int tileMode;
    /// Nonzero lets the style take part in blending.
    std::uint32_t blend = 1;
    int blendIndex = 0;
    std::string tileGroup;
    Picture originalBitmapData;

private:
    void buildFlatArt();

    Picture _flat;
    bool _flatCurrent = false;
    bool _showGrid = false;
    bool _showBlocking = false;
    const IsoProjection* _projection = nullptr;
    std::uint32_t _averageColor = 0x666666;
    bool _averageKnown = false;
};

} // namespace mirel::legacy
