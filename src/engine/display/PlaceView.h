#pragma once

#include "base/Geometry.h"
#include "engine/display/TileStyle.h"

namespace mirel::display {
class BitmapData;
}

namespace mirel::legacy {
class FiltersMutatorManager;
}

namespace mirel::loading {
class XResource;
}

namespace mirel::engine {

class GameObjectOld;

/// The engine's view of the current place: its map, its tile styles, and the view zoom that hosted movies
/// follow. The view zoom is not the camera's. Sends "change" when the zoom or a lock changes.
class PlaceView : public AssetLibraryBase {
public:
    /// Sent for every place, once its tile styles are known and their art is on its way.
    static constexpr std::string_view ALL_TILE_LOADS_STARTED = "allTileLoadsStarted";
    static constexpr unsigned MAX_TILE_INDEX = 255;

    PlaceView();
    ~PlaceView() override;

    std::string assetName() const override { return "Tiles"; }
    std::vector<std::shared_ptr<IAsset>> getResourceArray() const override;

    /// By style index, with nulls in the gaps. A style outlives its place until another takes its index.
    const std::vector<std::shared_ptr<TileStyle>>& getTileStyles() const { return _tileStyles; }
    TileStyle* getTileStyleAtIndex(int index) const;

    /// Adds or overwrites a style. Index 0 means no ground, and is ignored.
    void fromPTile(std::uint8_t index, std::string address, bool blocking, std::string name);

    /// Starts the art of all styles, and tells the loading model when the tiles are ready.
    void dispatchAllPTilesStarted();
    void clearTileAssets();

    /// A map that cannot be loaded is an error that the player is told of; the place then never finishes
    /// loading.
    void loadMapFromURL(const std::string& address);

    /// Makes that bitmap the map.
    void reset(std::shared_ptr<display::BitmapData> map);

    /// For leaving a place: drops the effects, a map still on its way, and the zoom limits, but not the zoom.
    void resetState();

    double zoom() const { return _zoom; }
    /// Snaps to the view mode's steps and keeps within the limits. A place may lock the zoom.
    void setZoom(double zoom, bool overrideLock = false);
    void resetZoom() { setZoom(_realZoom); }
    double zoomInLimit() const { return truthy(_zoomInLimit) ? _zoomInLimit : ZOOM_IN_LIMIT; }
    double zoomOutLimit() const { return truthy(_zoomOutLimit) ? _zoomOutLimit : ZOOM_OUT_LIMIT; }
    void setZoomLimits(double zoomIn, double zoomOut);

    bool lockView() const { return _lockView; }
    void setLockView(bool locked);
    void lockScrollChanged() { dispatchChangeEvent(); }
    void dispatchChangeEvent() { dispatchEvent(Event::CHANGE); }
    /// There is only one view mode, so nothing changes.
    void viewChanged() {}

    void addOffset(Point offset) { clientOffset += offset; }
    void clearOffset() { clientOffset = {}; }

    legacy::FiltersMutatorManager& filtersMutatorManager() { return *_filtersMutatorManager; }

    Weak<GameObjectOld> target;
    int angle = 0;
    Point clientOffset;
    Point targetOffset;

private:
    static constexpr double ZOOM_IN_LIMIT = 8;
    static constexpr double ZOOM_OUT_LIMIT = 0.25;

    void onMapLoaded(const loading::XResource& image);
    void onTilesLoaded();

    std::vector<std::shared_ptr<TileStyle>> _tileStyles;
    std::shared_ptr<legacy::FiltersMutatorManager> _filtersMutatorManager;
    /// Owns the callback of the map that is on its way.
    std::optional<Tracked> _mapRequest;
    double _zoom = 1;
    /// The zoom last asked for.
    double _realZoom = 1;
    double _zoomInLimit = ZOOM_IN_LIMIT;
    double _zoomOutLimit = ZOOM_OUT_LIMIT;
    bool _lockView = false;
    bool _active = false;
};

} // namespace mirel::engine
