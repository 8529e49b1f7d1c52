#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "engine/display/ViewModeEnum.h"
#include "foundation/Clock.h"
#include "foundation/IntRect.h"
#include "foundation/Vector3.h"
#include "legacy/iso/projection/IsoProjection.h"
#include "legacy/iso/viewBuffer/ObjectBuffer.h"
#include "legacy/iso/viewBuffer/TileBuffer.h"
#include "platform/display/Color.h"

#include <optional>

namespace mirel::display {
class RasterView;
}

namespace mirel::legacy {

class IsoMap;
class IsoObj;
class IsoTileStyle;

/// The software isometric view: terrain tiles, blitted objects and lights composed into one picture the size
/// of the view, which a `RasterView` of the owner shows. Each frame it redraws only what changed: the dirty
/// rectangles of its buffers, and the strips that a pan uncovers (a pan scrolls the picture). Terrain that
/// lies in front of objects is drawn again over them. A zoom step or a new map waits until 400 ms have
/// passed without another before it redraws; meanwhile the last picture is shown scaled.
///
/// The owner sets a size and a map and turns `allowDraw` on; then, once a frame, it hands the objects and
/// lights to the buffers and calls `update`.
class IsoView : public EventDispatcher {
public:
    static constexpr std::string_view GRID_SETTINGS_CHANGED_EVENT = "GRID_SETTINGS_CHANGED_EVENT";
    static constexpr Millis REDRAW_QUIESCE{400};
    static constexpr int INITIAL_WIDTH = 480;
    static constexpr int INITIAL_HEIGHT = 300;

    /// The one mode in which all views project and draw. In play it stays `TOP`.
    static const engine::ViewModeEnum& VIEW_MODE() { return *Mode::instance().current; }

    explicit IsoView(std::shared_ptr<display::RasterView> canvas);
    ~IsoView() override;

    ObjectBuffer& objectBuffer() { return _objectBuffer; }
    LightBuffer& lightBuffer() { return _lightBuffer; }
    TileBuffer& tileBuffer() { return _tileBuffer; }
    display::RasterView* getDrawBitmap() const { return _canvas.get(); }
    const display::RasterImage& drawBitmap() const { return *_drawBitmap; }
    const std::shared_ptr<IsoMap>& map() const { return _map; }

    void setMap(std::shared_ptr<IsoMap> map);
    void resetMap();
    /// Ends the view: it draws no more, and the shared mode is `TOP` again.
    void destroy();

    void update();
    void redraw(bool quiesce, bool resetTiles);
    void setSize(int width, int height);
    void setZoom(double value);
    /// Screen pixels of one height unit, in 64ths.
    void setScale(double scale);
    void viewChanged(const engine::ViewModeEnum& mode);
    /// Pans so that the world point plus the offset lies at the view's centre.
    void centerOnXYZ(double x, double y, double z, Point offset = {});

    void setLighting(bool on);
    void addVertexLight(bool active, double angle, double angleStrength, double elevationStrength,
                        double noiseStrength, double r, double g, double b, const std::string& mode);
    /// Blending follows the map's own switch.
    void setBlending(bool) {}
    bool drawGrid() const { return _drawGrid; }
    bool drawBlocking() const { return _drawBlocking; }
    void setDrawGrid(bool on);
    void setDrawBlocking(bool on);
    void setGridOptions(bool grid, bool blocking);
    void redrawTileStyles();
    /// None turns the colour filter off.
    void addColorMatrixFilter(const std::optional<display::ColorMatrix>& filter);
    /// 255 draws objects opaque; anything else at half opacity.
    void setObjectAlpha(int alpha);
    void destroyTileRenderers() { _tileBuffer.destroy(); }
    void constructTileRenderers() { _tileBuffer.constructRenderer(); }

    void toggleSlices() { _showSlices = !_showSlices; }
    void toggleBlendModes() { _blendModesAllowed = !_blendModesAllowed; }
    /// The frames lie just outside the regions that they mark, where no later region need reach: switching them
    /// off draws the whole view again, so that none is left.
    void toggleDirtyRect() {
        _showDirtyRects = !_showDirtyRects;
        _fullRedraw = _fullRedraw || !_showDirtyRects;
    }

    void getScreenSize(Point& min, Point& max) const;
    void worldToProjection(double x, double y, double z, Point& out) const { projection.worldToScreen(x, y, z, out); }
    void pointWorldToScreen(Point& out, const Vector3& world) const {
        projection.worldToScreen(world.x, world.y, world.z, out);
    }
    /// View-local.
    void worldToScreen(double x, double y, double z, Point& out) const { projection.worldToScreen(x, y, z, out, &view); }
    void screenOffSetToWorldOffset(double x, double y, Point& out) const {
        projection.projectionToXYWorldPlane(x, y, out);
    }
    /// A view-local pixel; false when no terrain shows there.
    bool screenToTerrain(int x, int y, Point& out);
    IsoTileStyle& getTileStyleAt(std::uint32_t x, std::uint32_t y) const;
    std::vector<std::shared_ptr<IsoTileStyle>>* getTileStyles() const;
    const std::shared_ptr<std::vector<std::uint32_t>>* getTileIdMap() const;
    std::uint32_t mapWidth() const;
    std::uint32_t mapHeight() const;

    bool quiescing() const { return _quiesceRunning; }
    /// Pixels composed by the last `update`: a still scene composes none.
    std::size_t composedPixels() const { return _composedPixels; }
    bool fullRedrawPending() const { return _fullRedraw; }

    /// In projection space; the buffers hold it.
    IntRect view{0, 0, INITIAL_WIDTH, INITIAL_HEIGHT};
    IsoProjection projection;
    bool allowDraw = false;
    bool allowTileOcc = true;

private:
    struct Mode : Singleton<Mode> {
        const engine::ViewModeEnum* current = &engine::ViewModeEnum::TOP;
    };

    void _endQuiesce();
    void endZoomTransition();
    std::vector<IntRect> _combineDirtyRects();
    void _render(IntRect region);
    void _renderWithOcclusion(display::RasterImage& target, const std::vector<IsoObj*>& objects,
                              const IntRect& region);
    void _renderOverTiles(display::RasterImage& target, const std::vector<IsoObj*>& objects, const IntRect& region) const;
    std::size_t _drawOccludingTiles(std::size_t next, const std::vector<IsoTile*>& tiles, const IntRect& covered,
                                    const IntRect& region, display::RasterImage& target, double sortLimit);
    void _drawToBuffer(const IsoObj& object, display::RasterImage& target, const IntRect& region) const;
    void drawSliceMarks(const IsoObj& object, display::RasterImage& target, Point to) const;
    void makeAlphaMask();

    std::shared_ptr<display::RasterView> _canvas;
    std::shared_ptr<display::RasterImage> _drawBitmap;
    std::shared_ptr<IsoMap> _map;
    ObjectBuffer _objectBuffer;
    LightBuffer _lightBuffer;
    TileBuffer _tileBuffer;
    bool _fullRedraw = false;
    bool _canvasScaled = false;
    bool _quiesceRunning = false;
    Clock::Id _quiesceTimer = 0;
    bool _rebuildPending = true;
    bool _zoomTransition = false;
    double _zoomBefore = 1;
    bool _blendModesAllowed = true;
    bool _objectAlpha = false;
    std::shared_ptr<display::RasterImage> _alphaMask;
    std::optional<display::ColorMatrix> _colorFilter;
    bool _showDirtyRects = false;
    bool _showSlices = false;
    bool _drawGrid = false;
    bool _drawBlocking = false;
    std::optional<IntRect> _panStripAcross;
    std::optional<IntRect> _panStripDown;
    const engine::ViewModeEnum* _lastViewMode;
    std::vector<IsoTile*> _occluders;
    std::size_t _composedPixels = 0;
    display::RasterPaths _occlusionSurface;
};

} // namespace mirel::legacy
