#pragma once

#include "base/Geometry.h"
#include "base/Text.h"
#include "gpurenderer/map/MapTextureHandler.h"
#include "gpurenderer/map/TerrainGrid.h"
#include "platform/ImageCodec.h"

#include <optional>

namespace mirel::display {
class BitmapData;
}

namespace mirel::gpurenderer {

/// One tile edit.
struct TileVO {
    int tileX = 0;
    int tileY = 0;
    int tileZ = 0;
    int tileId = 0;
};

/// Ground that can be read and edited. Edits off the map are ignored.
class IMap {
public:
    virtual ~IMap() = default;

    virtual void setTile(int x, int y, int styleId) = 0;
    /// The style id that the tile is drawn with; empty when it has none.
    virtual std::string getTile(int x, int y) const = 0;
    /// Both corners are included.
    virtual void setTiles(int upperX, int upperY, int lowerX, int lowerY, int styleId) = 0;
    /// One pixel a tile: blue is the style id and green the reveal mask.
    virtual void setMap(const std::shared_ptr<display::BitmapData>& bitmap) = 0;
    virtual void setSize(int width, int height) = 0;
    /// Art ids by style id.
    virtual void setStyles(const Strings& artIds) = 0;
    virtual std::string getStyle(int styleId) const = 0;
};

/// The ground of the current place, drawn as blocks of quads. It is built as soon as it has both its bitmap
/// and the tile styles' sheets, and then dispatches "complete" on `events()`.
class Map : public gpu::Sprite, public IMap {
public:
    /// Mask values: 0 is covered, and 2 to 9 mark covered tiles along the edge of the revealed ground.
    static constexpr int REVEALED = 1;

    Map();

    void setMap(const std::shared_ptr<display::BitmapData>& bitmap) override;
    void setMap(platform::PixelBuffer bitmap);
    void setStyleSheetReady();
    /// Forgets the place, except for its mask.
    void clear();
    EventDispatcher& events() { return _events; }

    /// Tiles; 0 while there is no place.
    int mapWidth() const { return _width; }
    int mapHeight() const { return _height; }

    /// The style ids as loaded and the reveal mask, at `y * mapWidth() + x`; null before they are built.
    /// Exploration writes into the mask.
    std::vector<int>* getTileIdMap() { return _tileIds ? &*_tileIds : nullptr; }
    std::vector<int>* getTileMaskMap() { return _mask ? &*_mask : nullptr; }
    bool isTileRevealed(int x, int y) const;
    /// Whether the place has mist at all.
    bool hasTileMask() const { return _mask.has_value(); }
    /// The smallest box of whole tiles that holds every revealed one; none without mist or while none is.
    std::optional<Rectangle> revealedBounds() const;
    std::string getTile(int x, int y) const override;
    /// 0 off the map.
    int drawnId(int x, int y) const { return isOnMap(x, y) ? _drawnIds[indexOf(x, y)] : 0; }
    TerrainGrid* determineGridByCoord(int x, int y) const;
    std::string getStyle(int styleId) const override;

    void refreshGrid(TerrainGrid& grid);
    void refreshAllGrids();
    /// Draws nothing until the tile's block is refreshed.
    void createOrUpdateTile(int x, int y, int styleId);
    void setTile(int x, int y, int styleId) override;
    void setTiles(int upperX, int upperY, int lowerX, int lowerY, int styleId) override;
    /// Changes what is drawn, but not the ids as loaded.
    void setBatchTiles(const std::vector<TileVO>& tiles);
    void setStyles(const Strings& artIds) override;
    void setSize(int width, int height) override;
    void setTileMask(std::optional<std::vector<int>> mask);
    void debugTileMask() const;

    MapTextureHandler mapTextureHandler;

private:
    bool isOnMap(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    std::size_t indexOf(int x, int y) const { return std::size_t(y) * std::size_t(_width) + std::size_t(x); }

    void build();
    void setUpGrids();
    void carryStylesOver(const TerrainGrid& grid);
    gpu::TexturePtr cellOf(int styleId);

    EventDispatcher _events;
    int _width = 0;
    int _height = 0;
    std::optional<std::vector<int>> _tileIds;
    std::optional<std::vector<int>> _mask;
    std::vector<int> _drawnIds;
    /// By column, then by row.
    std::vector<std::shared_ptr<TerrainGrid>> _grids;
    /// All tiles of a style show the cell that was picked for it first.
    std::unordered_map<int, gpu::TexturePtr> _cells;
    std::optional<platform::PixelBuffer> _bitmap;
    bool _styleSheetReady = false;
};

} // namespace mirel::gpurenderer
