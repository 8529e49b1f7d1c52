/*
 * Keeps the art of each style id and cuts its sheet into cells once the art directory reports
 * completion. `setTileStyles` only records ids and listens; `addTileRegions` then cuts, announces
 * and last of all tells the world's map, which picks its cells here while it builds. Until the
 * cut, asking for a cell yields null.
 */
#include "gpurenderer/map/MapTileHandler.h"

#include "foundation/Log.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/art/SimpleTextureManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "platform/Random.h"

namespace mirel::gpurenderer {

namespace {

constexpr int CELL_WIDTH = CoordinateConvertor::TILE_WIDTH;
constexpr int CELL_HEIGHT = CoordinateConvertor::TILE_HEIGHT;

} // namespace

void MapTileHandler::setTileStyles(const Strings& artIds) {
    _styles.clear();
    // The position is the style id, so gaps stay: an empty entry followed by one art id gives only
    // style 1.
    for (std::size_t id = 0; id < artIds.size(); ++id)
        if (!artIds[id].empty())
            _styles[int(id)].artId = artIds[id];
    ArtDirectory::instance().events().addEventListener(Event::COMPLETE, this,
                                                       &MapTileHandler::addTileRegions);
}

std::string MapTileHandler::getTileStyleName(int styleId) const {
    const auto style = _styles.find(styleId);
    return style == _styles.end() ? std::string() : style->second.artId;
}

void MapTileHandler::addTileRegions() {
    // One bake is enough: without this, each later one would cut the sheets and signal the map
    // again.
    ArtDirectory::instance().events().removeEventListener(Event::COMPLETE, this,
                                                          &MapTileHandler::addTileRegions);
    for (auto& [id, style] : _styles)
        cut(style);
    _events.dispatchEvent(TILES_LOADED_AND_REGIONS_ADDED);
    Log::debug("MapTileHandler:addTileRegions complete");
    if (auto* map = World::instance().getMap())
        map->setStyleSheetReady();
}

void MapTileHandler::cut(Style& style) {
    style.cells.clear();
    const auto sheet = SimpleTextureManager::instance().getTextureById(style.artId, 1);
    // The style keeps its id but has no cells, and the map falls back on `getFirstTexture`.
    if (!sheet)
        return;
    // A sheet of 256 x 64 gives 4 columns and 2 rows; a strip too small for a cell is left unused.
    const int columns = int(sheet->region().width) / CELL_WIDTH;
    const int rows = int(sheet->region().height) / CELL_HEIGHT;
    Log::debug(
        fmt::format("MapTileHandler:addTileRegions: {} :numX: {} numY: {}", style.artId, columns, rows));

    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            style.cells.push_back(sheet->subTexture(
                Rectangle(column * CELL_WIDTH, row * CELL_HEIGHT, CELL_WIDTH, CELL_HEIGHT)));
}

gpu::TexturePtr MapTileHandler::getFirstTexture() const {
    // `_styles` is sorted, so this finds the top left cell of the lowest style id that has cells.
    for (const auto& [id, style] : _styles)
        if (!style.cells.empty())
            return style.cells.front();
    return nullptr;
}

gpu::TexturePtr MapTileHandler::getTexture(int styleId) const {
    const auto style = _styles.find(styleId);
    if (style == _styles.end() || style->second.cells.empty())
        return nullptr;
    const auto& cells = style->second.cells;
    return cells[std::size_t(platform::Random::below(double(cells.size())))];
}

} // namespace mirel::gpurenderer
