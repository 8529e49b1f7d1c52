/*
 * Holds a place's tiles as flat arrays, row by row, and draws them as blocks of quads. The bitmap
 * and the ready signal of the sheets may come in either order; the second one starts the build,
 * which splits pixels into ids and mask, lays out the blocks and then announces completion.
 * Drawing reads `_drawnIds`, a copy of the loaded ids with gaps filled and edits applied, so an
 * edit shows only after its block is refreshed. Indices are worked out from `_width`, so the
 * arrays must be sized for it before a block is drawn.
 */
#include "gpurenderer/map/Map.h"

#include "foundation/Log.h"
#include "gpurenderer/map/MapTileHandler.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "platform/display/BitmapData.h"

#include <set>

namespace mirel::gpurenderer {

namespace {

int blocksFor(int tiles) {
    // Rounds up, so 130 tiles need 3 blocks. It also serves the height, and so counts on MAX_WIDTH
    // and MAX_HEIGHT being equal.
    return (tiles + TerrainGrid::MAX_WIDTH - 1) / TerrainGrid::MAX_WIDTH;
}

/// Keeps the values that lie in both sizes, and fills the rest with 0.
void resize(std::vector<int>& values, int oldWidth, int width, int height) {
    // Going from 3 wide to 2 x 3, the values 1 2 3 4 5 6 become 1 2 4 5 0 0: both old rows are cut
    // to two values, and the third row is new.
    std::vector<int> resized(std::size_t(width) * std::size_t(height));
    const int rows = oldWidth > 0 ? std::min(height, int(values.size()) / oldWidth) : 0;
    for (int y = 0; y < rows; ++y)
        std::copy_n(values.begin() + y * oldWidth, std::min(width, oldWidth), resized.begin() + y * width);
    values = std::move(resized);
}

/// Smoothing reads half a pixel beyond a cell's edge, which would show as seams.
gpu::TexturePtr withoutEdge(const gpu::TexturePtr& cell) {
    return cell->subTexture(Rectangle(0, 0, cell->width(), cell->height()).inflated(-0.5, -0.5));
}

} // namespace

Map::Map() {
    setTouchable(false);
}

void Map::setMap(const std::shared_ptr<display::BitmapData>& bitmap) {
    if (bitmap)
        setMap(bitmap->image());
}

void Map::setMap(platform::PixelBuffer bitmap) {
    _bitmap = std::move(bitmap);
    if (_styleSheetReady)
        build();
}

void Map::setStyleSheetReady() {
    _styleSheetReady = true;
    if (_bitmap)
        build();
    else
        Log::warn("Tried to load map before bitmap data is ready");
}

void Map::build() {
    const auto bitmap = *std::exchange(_bitmap, std::nullopt);
    _width = bitmap.width;
    _height = bitmap.height;
    _tileIds.emplace();
    _mask.emplace();
    for (const auto pixel : bitmap.pixels) {
        // A pixel ending in 0x0105 gives style 5 and mask 1, a revealed tile.
        _tileIds->push_back(int(pixel & 0xFF));
        _mask->push_back(int(pixel >> 8 & 0xFF));
    }
    _drawnIds = *_tileIds;
    setUpGrids();
    _events.dispatchEvent(Event::COMPLETE);
}

void Map::setUpGrids() {
    removeChildren();
    _grids.clear();
    // Columns outside, rows inside: `determineGridByCoord` computes its index from this order.
    for (int x = 0; x < _width; x += TerrainGrid::MAX_WIDTH) {
        for (int y = 0; y < _height; y += TerrainGrid::MAX_HEIGHT) {
            const auto grid = std::make_shared<TerrainGrid>(x, x + TerrainGrid::MAX_WIDTH - 1, y,
                                                            y + TerrainGrid::MAX_HEIGHT - 1, this);
            carryStylesOver(*grid);
            refreshGrid(*grid);
            _grids.push_back(grid);
            addChild(grid);
        }
    }
}

/// A tile without a style takes that of the tile before it in its block, row by row.
void Map::carryStylesOver(const TerrainGrid& grid) {
    // The carry starts at 0, so tiles ahead of a block's first style keep 0: a row of 0 3 0 0 5 0
    // becomes 0 3 3 3 5 5. It runs on into the next row, but not into the next block.
    int carry = MapTileHandler::instance().getRandomTextureId();
    for (int y = grid.startY; y <= std::min(grid.endY, _height - 1); ++y) {
        for (int x = grid.startX; x <= std::min(grid.endX, _width - 1); ++x) {
            auto& id = _drawnIds[indexOf(x, y)];
            if (id == 0)
                id = carry;
            carry = id;
        }
    }
}

void Map::refreshGrid(TerrainGrid& grid) {
    grid.reset();
    Tile stamper(nullptr);
    // The ground's sheet has no mipmaps, and this keeps its many pixels out of the objects' dearer draw
    // calls.
    stamper.setSmoothing(gpu::Smoothing::BILINEAR);
    for (int x = grid.startX; x <= std::min(grid.endX, _width - 1); ++x) {
        for (int y = grid.startY; y <= std::min(grid.endY, _height - 1); ++y) {
            stamper.setTexture(cellOf(drawnId(x, y)));
            if (!stamper.texture())
                continue;
            const auto top = CoordinateConvertor::convertFromTileToWorldPixels(Point(x, y));
            stamper.setPosition(top - Point(CoordinateConvertor::TILE_WIDTH / 2, 0));
            grid.addImage(stamper);
        }
    }
}

gpu::TexturePtr Map::cellOf(int styleId) {
    auto& cell = _cells[styleId];
    // A cell that was found stays until `clear`, while a missing one is looked up again. Through
    // the fallback, even a tile with id 0 is drawn as long as some style has a cell.
    if (!cell) {
        const auto& styles = MapTileHandler::instance();
        auto picked = styles.getTexture(styleId);
        if (!picked)
            picked = styles.getFirstTexture();
        cell = picked ? withoutEdge(picked) : nullptr;
    }
    return cell;
}

void Map::refreshAllGrids() {
    for (const auto& grid : _grids)
        refreshGrid(*grid);
}

void Map::clear() {
    removeChildren();
    _grids.clear();
    _bitmap.reset();
    // The next build waits for a new ready signal. The picked cells go too, because a style id may
    // stand for other art in the next place.
    _styleSheetReady = false;
    _drawnIds.clear();
    _tileIds.reset();
    _cells.clear();
    _width = 0;
    _height = 0;
    mapTextureHandler.clear();
}

bool Map::isTileRevealed(int x, int y) const {
    return isOnMap(x, y) && _mask && indexOf(x, y) < _mask->size() && (*_mask)[indexOf(x, y)] == REVEALED;
}

std::optional<Rectangle> Map::revealedBounds() const {
    if (!_mask)
        return std::nullopt;
    int low[2] = {_width, _height};
    int high[2] = {-1, -1};
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (!isTileRevealed(x, y))
                continue;
            low[0] = std::min(low[0], x);
            low[1] = std::min(low[1], y);
            high[0] = std::max(high[0], x);
            high[1] = std::max(high[1], y);
        }
    }
    if (high[0] < 0)
        return std::nullopt;
    // The high corner is included, hence the 1: revealed tiles (3, 4) and (5, 4) give a box at (3,
    // 4) of 3 x 1.
    return Rectangle(low[0], low[1], high[0] + 1 - low[0], high[1] + 1 - low[1]);
}

std::string Map::getTile(int x, int y) const {
    const int id = drawnId(x, y);
    return id == 0 ? std::string() : std::to_string(id);
}

TerrainGrid* Map::determineGridByCoord(int x, int y) const {
    const int column = x / TerrainGrid::MAX_WIDTH;
    const int row = y / TerrainGrid::MAX_HEIGHT;
    const int rows = blocksFor(_height);
    if (_grids.empty() || column < 0 || row < 0 || column >= blocksFor(_width) || row >= rows)
        return nullptr;
    // A map of 130 x 100 tiles has 2 rows of blocks, so tile (70, 80), in column 1 and row 1, has
    // index 3. The pointer is borrowed and must not be kept past a rebuild of the blocks.
    return _grids[std::size_t(column * rows + row)].get();
}

std::string Map::getStyle(int styleId) const {
    return MapTileHandler::instance().getTileStyleName(styleId);
}

void Map::setStyles(const Strings& artIds) {
    MapTileHandler::instance().setTileStyles(artIds);
}

void Map::createOrUpdateTile(int x, int y, int styleId) {
    if (isOnMap(x, y))
        _drawnIds[indexOf(x, y)] = styleId;
}

void Map::setTile(int x, int y, int styleId) {
    setTiles(x, y, x, y, styleId);
}

void Map::setTiles(int upperX, int upperY, int lowerX, int lowerY, int styleId) {
    std::vector<TileVO> edits;
    // The `lower` arguments are the small ends and the `upper` ones the large ends; the other way
    // round, nothing is edited.
    for (int y = std::max(0, lowerY); y <= std::min(upperY, _height - 1); ++y) {
        for (int x = std::max(0, lowerX); x <= std::min(upperX, _width - 1); ++x) {
            edits.push_back({.tileX = x, .tileY = y, .tileId = styleId});
            if (_tileIds)
                (*_tileIds)[indexOf(x, y)] = styleId;
        }
    }
    setBatchTiles(edits);
}

void Map::setBatchTiles(const std::vector<TileVO>& tiles) {
    std::set<const TerrainGrid*> touched;
    for (const auto& tile : tiles) {
        createOrUpdateTile(tile.tileX, tile.tileY, tile.tileId);
        // The set makes many edits in one block cost a single refresh, and a null in it matches no
        // block.
        touched.insert(determineGridByCoord(tile.tileX, tile.tileY));
    }
    for (const auto& grid : _grids)
        if (touched.contains(grid.get()))
            refreshGrid(*grid);
}

void Map::setSize(int width, int height) {
    const int oldWidth = std::exchange(_width, std::max(0, width));
    _height = std::max(0, height);
    // The arrays are resized before the blocks are set up, which read them by the new width. New
    // tiles come in as 0: covered, and open to a carried style.
    for (auto* values : {&_drawnIds, getTileIdMap(), getTileMaskMap()})
        if (values)
            resize(*values, oldWidth, _width, _height);
    if (_styleSheetReady)
        setUpGrids();
}

void Map::setTileMask(std::optional<std::vector<int>> mask) {
    _mask = std::move(mask);
    refreshAllGrids();
}

void Map::debugTileMask() const {
    if (!_mask)
        return;
    std::string row;
    for (const int value : *_mask) {
        row += std::to_string(value);
        // Characters are counted, which equals tiles while each value has one digit.
        if (std::ssize(row) >= _width)
            Log::debug(std::exchange(row, {}));
    }
}

} // namespace mirel::gpurenderer
