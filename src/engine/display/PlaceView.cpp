/*
 * Gathers the tile styles of a place, hands their names to the map renderer, fetches the map
 * picture and keeps the view zoom. Tiles and map load apart from each other, and each reports its
 * end to the world loading model if there is one. Styles have to be added through fromPTile before
 * dispatchAllPTilesStarted, which takes the names as they stand at that moment. The map goes on to
 * the layout and is not kept here.
 */
#include "engine/display/PlaceView.h"

#include "engine/Command.h"
#include "engine/display/CameraModel.h"
#include "engine/display/Layout.h"
#include "engine/loading/WorldLoadingModel.h"
#include "foundation/Log.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "gpurenderer/map/MapTileHandler.h"
#include "legacy/FiltersMutatorManager.h"
#include "legacy/IsoView.h"
#include "loading/XResourceLoader.h"
#include "system/ui/ErrorPopup.h"

#include <fmt/format.h>

namespace mirel::engine {

using gpurenderer::MapTileHandler;

PlaceView::PlaceView() : _filtersMutatorManager(create<legacy::FiltersMutatorManager>()) {}

PlaceView::~PlaceView() = default;

// Gaps in the style list come along as null assets, so a caller has to check each entry.
std::vector<std::shared_ptr<IAsset>> PlaceView::getResourceArray() const {
    return {_tileStyles.begin(), _tileStyles.end()};
}

TileStyle* PlaceView::getTileStyleAtIndex(int index) const {
    return index >= 0 && index < std::ssize(_tileStyles) ? _tileStyles[index].get() : nullptr;
}

void PlaceView::fromPTile(std::uint8_t index, std::string address, bool blocking, std::string name) {
    if (index == 0)
        return;
    // A known style is changed in place, so whoever holds the object sees the new values.
    if (auto* style = getTileStyleAtIndex(index))
        return style->changeStyleInfo(std::move(address), blocking, std::move(name));

    // The list grows but does not shrink. With 3 slots, index 7 makes 8 and leaves 3 to 6 null;
    // filling index 4 later keeps all 8.
    _tileStyles.resize(std::max<std::size_t>(_tileStyles.size(), index + 1));
    _tileStyles[index] = create<TileStyle>(index, std::move(address), blocking, std::move(name));
}

void PlaceView::dispatchAllPTilesStarted() {
    // The position in this list is the style index, so a gap keeps its place with an empty name.
    Strings names(_tileStyles.size());
    for (const auto& style : _tileStyles) {
        if (!style)
            continue;
        style->initialize();
        names[style->index()] = style->assetName();
    }

    auto& tiles = MapTileHandler::instance();
    // The listener is added before the names are handed over, so the event is not missed even if
    // it is sent during that call.
    tiles.events().once(MapTileHandler::TILES_LOADED_AND_REGIONS_ADDED, this, &PlaceView::onTilesLoaded);
    tiles.setTileStyles(names);
    dispatchEvent(ALL_TILE_LOADS_STARTED);
}

void PlaceView::onTilesLoaded() {
    if (auto* load = Command::instance().worldLoadingModel())
        load->setTilesLoaded();
}

void PlaceView::clearTileAssets() {
    target = nullptr;
    for (const auto& style : _tileStyles)
        if (style)
            style->reset();
}

void PlaceView::loadMapFromURL(const std::string& address) {
    // The map keeps and changes the pixels, so they must not be shared with a cache.
    loading::XResourceLoader::getInstance().loadImage(
        address, {&_mapRequest.emplace(), [this](const loading::XResource& image) { onMapLoaded(image); }},
        loading::LoadPriority::IMMEDIATE_1000, false);
}

void PlaceView::onMapLoaded(const loading::XResource& image) {
    if (!image.success()) {
        Log::error(fmt::format("The map {} could not be loaded: {}", image.url(), image.errorMessage()));
        return ui::ErrorPopup::showDesync();
    }

    // The layout gets the map first, so whatever the two calls below set off finds the new one
    // there.
    reset(image.bitmapData());
    if (auto* load = Command::instance().worldLoadingModel())
        load->setMapLoaded();
    game::PlacePhysicsManager::instance().resetMap();
}

void PlaceView::reset(std::shared_ptr<display::BitmapData> map) {
    _active = true;
    Command::layout().setMap(std::move(map));
}

// The limits are set directly and not through setZoomLimits, so the zoom is not snapped again and
// no change is announced.
void PlaceView::resetState() {
    _mapRequest.reset();
    _filtersMutatorManager->reset();
    _zoomInLimit = ZOOM_IN_LIMIT;
    _zoomOutLimit = ZOOM_OUT_LIMIT;
}

void PlaceView::setZoom(double zoom, bool overrideLock) {
    if (!overrideLock && Command::instance().universum().camera.lockZoom.isSet())
        return;

    // The unsnapped value is kept so that new limits can be applied to it: 10 asked for under a
    // limit of 8 gives 8, and raising the limit to 12 brings back 10.
    _realZoom = zoom;
    const double step = legacy::IsoView::VIEW_MODE().resolutionLimit / 64.0;
    // With a resolutionLimit of 4 the step is 0.0625, so 1.1 is 17.6 steps, rounds to 18 and gives
    // 1.125. The limits are applied after the rounding, so a limit that is not a multiple of the
    // step can itself be the result.
    const double snapped = std::max(_zoomOutLimit, std::min(roundHalfUp(zoom / step) * step, _zoomInLimit));
    if (std::exchange(_zoom, snapped) != snapped)
        dispatchChangeEvent();
}

void PlaceView::setZoomLimits(double zoomIn, double zoomOut) {
    _zoomInLimit = zoomIn;
    _zoomOutLimit = zoomOut;
    // The lock is overridden, as the new limits must hold in a place with a locked zoom too.
    setZoom(_realZoom, true);
}

void PlaceView::setLockView(bool locked) {
    _lockView = locked;
    dispatchChangeEvent();
}

} // namespace mirel::engine
