#pragma once

#include "foundation/IntRect.h"
#include "legacy/iso/terrain/IsoTileBlender.h"
#include "legacy/iso/terrain/VertexLighting.h"

#include <memory>
#include <optional>
#include <vector>

namespace mirel::legacy {

class CanvasStack;
class IsoProjection;
class IsoTileStyle;

/// The terrain model of the software renderer: a grid of cells, each with a style id, a height and a flag
/// word; the styles by id; two noise pictures; and the light of each cell from the heights. It owns the tile
/// blender and the vertex lighter, and decides which neighbours blend onto a tile. Cell arrays are row-major;
/// what lies outside them reads as 0.
class IsoMap {
public:
    static constexpr int PELMORA_LEGACY_NOISE_WIDTH = 199;
    static constexpr int PELMORA_LEGACY_NOISE_HEIGHT = 200;
    static constexpr std::uint32_t MAP_FLAGS_STEPPEDTILE = 1;
    static constexpr int COLLECTION_OFFSET_ID = 256;

    using Cells = std::shared_ptr<std::vector<std::uint32_t>>;

    IsoMap(std::uint32_t width, std::uint32_t height, const IsoProjection& projection);

    void destroy();

    void generateNoiseMaps(std::int32_t seed);
    /// From 0 to 1; 0 outside the picture.
    double getNoise(int x, int y, int map = 1) const;
    bool readBlendSheet(const display::RasterImage& sheet) { return _blender.read(sheet); }

    /// Shared, not copied; shorter arrays read as 0 beyond their end.
    void setStyleMatrix(Cells ids) { _idMap = std::move(ids); }
    void setFlagsMap(Cells flags) { flagsMap = std::move(flags); }
    void importStyles(const std::vector<std::shared_ptr<IsoTileStyle>>& styles);
    void changeStyleAt(std::uint32_t x, std::uint32_t y, std::uint32_t id);
    /// `INVALID_TILE` for an id without a style.
    IsoTileStyle& getStyleAt(std::uint32_t x, std::uint32_t y) const;
    /// Null for an id without a style.
    IsoTileStyle* styleOfId(std::uint32_t id) const;
    std::vector<std::shared_ptr<IsoTileStyle>>& getTileStyles() { return _styles; }
    const Cells& getTileIdMap() const { return _idMap; }

    void zoomChanged(bool grid, bool blocking);
    void redrawTileStyles(bool grid, bool blocking);
    /// Over a half-open rectangle of cells, or the whole map.
    void updateLightMap(const std::optional<IntRect>& cells = {});

    bool isSteppedByIndex(long long index) const;
    bool isStepped(std::uint32_t x, std::uint32_t y, int dx, int dy) const;

    /// One neighbour's art laid onto a tile through one mask.
    struct BlendPiece {
        IsoTileBlender::Mask mask;
        long long key;
        IsoTileStyle* style;
    };

    /// Lays the neighbouring styles that blend onto the tile; true when any piece was laid.
    bool createBlendMap(const IsoTile& tile, const IsoTileStyle& style, CanvasStack& canvas);
    /// The pieces, in the order they are laid. A boundary is drawn once, on the tile with the lower key.
    std::vector<BlendPiece> selectBlendPieces(const IsoTile& tile, const IsoTileStyle& style) const;

    /// 0 outside the arrays.
    std::uint32_t idAt(long long index) const { return read(_idMap, index); }
    std::uint32_t heightAt(long long index) const;
    std::uint32_t flagsAt(long long index) const { return read(flagsMap, index); }
    void setHeight(long long index, std::uint32_t value);
    void setFlags(long long index, std::uint32_t value);
    bool contains(long long x, long long y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    double lightAt(long long index) const {
        return index >= 0 && index < std::ssize(lightMap) ? lightMap[std::size_t(index)] : 0;
    }

    std::uint32_t width;
    std::uint32_t height;
    int length;
    std::vector<std::uint32_t> heightMap;
    Cells flagsMap;
    Picture noiseOne;
    Picture noiseTwo;
    bool blendingOn = true;
    bool collectionBlendOn = false;
    bool useVertexLight = false;
    bool useReliefMap = false;
    VertexLighting lighter;
    std::vector<double> lightMap;

    IsoTileBlender& blender() { return _blender; }

private:
    static std::uint32_t read(const Cells& cells, long long index) {
        return cells && index >= 0 && index < std::ssize(*cells) ? (*cells)[std::size_t(index)] : 0;
    }

    const IsoProjection& _projection;
    IsoTileBlender _blender;
    Cells _idMap;
    std::vector<std::shared_ptr<IsoTileStyle>> _styles;
    Picture _heightImage;
    Picture _lightImage;
};

} // namespace mirel::legacy
