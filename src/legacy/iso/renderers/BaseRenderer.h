#pragma once

#include "legacy/iso/renderers/IRenderTiles.h"
#include "legacy/iso/terrain/CanvasStack.h"
#include "legacy/iso/terrain/IsoTile.h"

#include <unordered_map>

namespace mirel::legacy {

class DecalManager;
class IsoMap;
class IsoProjection;
class IsoTileStyle;

/// What the tile renderers share: the cache of tile records, the corner heights, the walk over the tiles
/// behind a screen rectangle, putting a tile's texture together (style art, blending, decals, light), the
/// bookkeeping after edits, and tile previews. It also holds the steps of the two height renderers.
class BaseRenderer : public IRenderTiles {
public:
    BaseRenderer(IsoMap& map, const IsoProjection& projection, DecalManager& decals);

    void clearTileTexture(int x, int y, IntRect& dirty) override;
    void clearTileShape(int x, int y, IntRect& dirty) override;
    std::unique_ptr<IsoTile> createTile(int x, int y) override;
    void drawTexture(IsoTile& tile, display::RasterPaths& surface, int x, int y) override;
    double getZAt(double x, double y) override;
    void updateHeight(unsigned x, unsigned y, unsigned height) override;
    void updateTileMode(unsigned x, unsigned y, unsigned mode) override;

    /// No renderer has these; they throw.
    unsigned getOccludingTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result, bool occluding = false,
                                       int occlusionStartIndex = 0);
    void projectToTile(IsoTile& tile, display::RasterImage& image);

    /// One tile drawn with that style (none: the invalid style), its drawing's corner at (`px`, `py`) off.
    display::RasterPaths previewTile(int x, int y, IsoTileStyle* style, int px, int py, bool blending = true);
    display::RasterPaths previewEmptyTile(int x, int y, int px, int py);
    /// Hands the scratch pictures of the last drawing back; that drawing must have been painted.
    void recycleTextureBitmaps() { _canvas.clean(); }

    /// The record of a cell on the map, made and shaped on first request.
    IsoTile& getTile(int x, int y) { return _getTile(x, y); }
    /// Null when the tile has not been made.
    IsoTile* cachedTile(long long index) const;
    CanvasStack& canvas() { return _canvas; }

protected:
    unsigned _getIndexesInDiamond(std::vector<IsoTile*>& result, double topLeftTileX, double topLeftTileY, int w,
                                  int h, const IntRect* crop = nullptr, int startSortIndex = 0);
    IsoTile& _getTile(int x, int y);
    int _getProjectionY(int x, int y) const;
    virtual void _setRenderRect(IsoTile& tile);
    virtual void transform(IsoTile& tile, display::RasterPaths& surface, int x, int y) = 0;
    virtual void _applyLighting(IsoTile& tile, double scalar);
    void _applyGain(double gain);

    // Steps of the stepped and sloped renderers.
    unsigned heightRegionQuery(const IntRect& region, std::vector<IsoTile*>& result, int startSortIndex);
    void steppedFootprint(IsoTile& tile) const;
    void drawSteppedTopFace(display::RasterPaths& surface, int x, int y);
    /// The level diamond of a tile whose box has its corner at (`x`, `y`), the tile's texture laid on it by
    /// `flat`, a `flatDiamondMatrix`.
    void fillFlatDiamond(display::RasterPaths& surface, const Matrix& flat, int x, int y);
    void fillLeftQuad(display::RasterPaths& surface, int x, int y, int faceHeight) const;
    void fillRightQuad(display::RasterPaths& surface, int x, int y, int faceHeight) const;
    /// Left and right shades from the style's average colour.
    std::pair<std::uint32_t, std::uint32_t> sideShades(const IsoTile& tile) const;
    /// The ground point under a screen point, pushed toward the viewer as far as raised tiles may show.
    struct SearchStart {
        int x;
        int y;
        bool rowFirst;
        double cap;
    };
    SearchStart searchStart(int x, int y) const;
    bool steppedHitTest(long long index, int x, int y, Point& out) const;

    std::uint32_t storedHeight(long long x, long long y) const;
    int widthOfMap() const;
    int heightOfMap() const;

    IsoMap& _map;
    const IsoProjection& _projection;
    DecalManager& _decalManager;
    CanvasStack _canvas;
    std::unordered_map<long long, std::unique_ptr<IsoTile>> _tileCache;
};

} // namespace mirel::legacy
