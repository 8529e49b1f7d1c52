#pragma once

#include "base/Callback.h"
#include "foundation/IntRect.h"
#include "legacy/iso/decals/DecalManager.h"
#include "legacy/iso/terrain/IsoTile.h"
#include "platform/display/RasterImage.h"

#include <memory>
#include <vector>

namespace mirel::legacy {

class BaseRenderer;
class IsoMap;
class IsoProjection;
class IsoTileStyle;

/// An off-screen picture of an area of projection space a little larger than the view, with the rectangles
/// that must still be drawn into it. When the view leaves the area, the area moves to a grid of `unit` and
/// keeps every pixel it can, by scrolling or copying.
class BaseBuffer {
public:
    virtual ~BaseBuffer() = default;

    /// Makes sure the area covers the view, then draws the dirty rectangles.
    void setViewTarget(const IntRect& view);
    void dirtySize() { _sizeDirty = true; }
    /// Replaces the top-left of `target` with the pixels of a region inside the area.
    void fillRegion(display::RasterImage& target, const IntRect& region) const;
    std::vector<IntRect>& getDirtyRegions() { return _dirtyRects; }
    void drawComplete() { _dirtyRects.clear(); }

    const IntRect& area() const { return _bufferRect; }
    const Picture& bitmap() const { return _bitmap; }

    std::uint32_t unit = 0;

protected:
    virtual void _render(const IntRect&) {}
    void _optimizeSize(const IntRect& view);

    Picture _bitmap;
    bool _sizeDirty = false;
    std::vector<IntRect> _dirtyRects;
    IntRect _bufferRect;
};

/// The rendered terrain, with the tile renderer of the current view mode, the queued tile edits (applied
/// once a frame, in the order queued), the terrain decals and the terrain queries of the view.
class TileBuffer : public BaseBuffer, public IDirtyTiles {
public:
    using TileChange = Callback<void(std::uint32_t x, std::uint32_t y, int newStyle, int oldStyle)>;

    TileBuffer();
    ~TileBuffer() override;

    DecalManager& decals() { return _decals; }
    /// The map may be null.
    void setContext(const IsoProjection* projection, IsoMap* map);
    void constructRenderer();
    void destroy();
    void reset();

    /// Queued until the next `setViewTarget`; edits outside the map are then refused.
    void changeTileId(std::uint32_t x, std::uint32_t y, int style);
    void changeTileZ(std::uint32_t x, std::uint32_t y, std::uint32_t height);
    void changeTileMode(std::uint32_t x, std::uint32_t y, int mode);
    void setMapTileChangeCallBack(TileChange callback) { _tileChange = std::move(callback); }

    void setViewTarget(const IntRect& view);
    void dirtyTilesInRegion(const IntRect& cells) override;
    void redrawAll();
    unsigned getOcclusions(const IntRect& region, std::vector<IsoTile*>& out, double startSortIndex);
    double getZatPoint(double x, double y);
    bool screenToTerrain(int x, int y, Point& out);
    display::RasterPaths cloneTile(int x, int y, IsoTileStyle* style, bool blending = true);
    display::RasterPaths emptyTile(int x, int y);

    void _updateHeightMap();
    void _updateTileMode();

    BaseRenderer* renderer() const { return _renderer.get(); }

    bool heightFieldHasChanged = false;

protected:
    void _render(const IntRect& region) override;

private:
    struct Edit {
        std::uint32_t x;
        std::uint32_t y;
        std::int64_t value;
    };

    bool onMap(const Edit& edit) const;
    void applyCornerEdits(std::vector<Edit>& queue, bool heights);
    void updateTileStyles();
    void changeTexture(std::uint32_t x, std::uint32_t y, std::uint32_t style, IntRect& dirty);

    const IntRect* _view = nullptr;
    std::unique_ptr<BaseRenderer> _renderer;
    IsoMap* _map = nullptr;
    const IsoProjection* _projection = nullptr;
    bool _stylesDirty = false;
    bool _heightsDirty = false;
    bool _modesDirty = false;
    DecalManager _decals;
    TileChange _tileChange;
    std::vector<Edit> _styleEdits;
    std::vector<Edit> _heightEdits;
    std::vector<Edit> _modeEdits;
    std::vector<IsoTile*> _tiles;
    display::RasterPaths _surface;
};

} // namespace mirel::legacy
