#pragma once

#include "legacy/iso/renderers/BaseRenderer.h"

#include <cfloat>

namespace mirel::legacy {

/// A surface through every tile's four corner heights, in two textured triangles; tiles of a stepped style
/// are level blocks among them, and triangular side faces close the gaps in front of them.
class IsoSlopedRenderer : public BaseRenderer {
public:
    static constexpr int SIDE_TILE_TOP_DOWN = 0;
    static constexpr int SIDE_TILE_BOTTOM_UP = 1;
    static constexpr int SIDE_STRETCH = 2;

    IsoSlopedRenderer(IsoMap& map, const IsoProjection& projection, DecalManager& decals);

    unsigned getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result, int startSortIndex = 0) override;
    /// The tile in front that covers the point, or the one that came closest; false, with (-1000, -1000),
    /// when none did.
    bool projectionToTerrain(int x, int y, Point& out) override;
    double getZAt(double x, double y) override;

protected:
    void _setRenderRect(IsoTile& tile) override;
    void transform(IsoTile& tile, display::RasterPaths& surface, int x, int y) override;

private:
    bool _isStepped(const IsoTile& tile, int dx, int dy) const;
    void _setRenderRectStepped(IsoTile& tile);
    void _setRenderRectSloped(IsoTile& tile);
    void _transformIsoStepped(IsoTile& tile, display::RasterPaths& surface, int x, int y);
    void _transformIsoSloped(IsoTile& tile, display::RasterPaths& surface, int x, int y);
    /// The two triangles of the surface through the four corners, those that face the viewer.
    void fillSlopedTop(const IsoTile& tile, display::RasterPaths& surface, int x, int y);
    /// The triangular side faces that close the gap in front of the tile to a stepped neighbour.
    void fillSlopedSides(const IsoTile& tile, display::RasterPaths& surface, int x, int y);
    void fillSideFace(display::RasterPaths& surface, const Picture& image, const Matrix& matrix, bool smoothing,
                      std::uint32_t shade) const;
    /// Of the tiles whose planes missed a point, the one that came closest, by the score of `tryPlane`.
    struct NearestMiss {
        double score = DBL_MAX;
        long long index = 0;
    };
    /// Whether a plane of the tile takes the point; otherwise the tile may become the nearest miss.
    bool tryPlane(const IsoTile& tile, bool upper, int x, int y, Point& out, NearestMiss& nearest) const;

    int _sideDisplayMode = SIDE_TILE_TOP_DOWN;
    Matrix _flatMatrix;
};

} // namespace mirel::legacy
