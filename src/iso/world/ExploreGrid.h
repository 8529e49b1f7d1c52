#pragma once

#include "base/Instances.h"
#include "iso/world/OverlayChunks.h"

#include <set>

namespace mirel::engine {
class GameEffect;
}

namespace mirel::iso {

/// A diamond of plain colour, as wide as `width` and half as high as `height`.
class ExplorationSelectionQuad : public gpu::Image {
public:
    ExplorationSelectionQuad(double width, double height, std::uint32_t rgb = 0xFFFFFF);

private:
    void squish(double width, double height);
};

/// The overlay of explore mode. It marks the cells, squares of several tiles, in which exploring can go on,
/// and the cell that the player has picked.
class ExploreGrid : public Tracked, public Singleton<ExploreGrid> {
public:
    /// For developers, every tile; the explorable cells; for developers, every cell.
    static constexpr int GRID_MODE_FULL_GRID = 1;
    static constexpr int GRID_MODE_EXPLORE_GRID = 2;
    static constexpr int GRID_MODE_LARGE_GRID = 3;

    static constexpr int EXPLORABLE_TILE_STYLE_ID = 8;
    static constexpr int ALT_EXPLORABLE_TILE_STYLE_ID = 10;

    /// These stand in for the content's constants of the same names.
    static constexpr const char* PARTICLE_TILE_SELECTION_ASSET = "sparkles";
    static constexpr const char* PARTICLE_TILE_REVEAL_ASSET = "tap_reward";
    static constexpr int AUTO_PAN_DURATION = 1000;

    /// What it draws, in world pixels. The place's shadow map carries it.
    const std::shared_ptr<gpu::Sprite>& sprite() const { return _sprite; }

    /// Also glides to the nearest explorable cell, unless that is close by.
    void activateExploreGrid();
    void deactivateExploreGrid();
    /// While the overlay is on, activating changes only the mode.
    void activateFullGrid();
    void activateFullLargeGrid();
    void deactivateFullGrid() { clearGrid(); }
    void clearGrid();
    /// Redraws what is in view, as after a reveal.
    void forceUpdate() { update(true); }
    /// Forgets the current map.
    void reset();
    /// Stamps the tiles in view whose style marks them as explorable.
    void drawExplorableStyles();

    /// Whether the tile is covered ground right beside the revealed.
    bool isDebugGrid(int x, int y) const { return OverlayChunks::isFrontier(x, y); }

    /// Marks the cell of that tile.
    void setSelectionQuad(int x, int y);
    void removeSelection(bool withEffect = false);

    /// Allows only the cell of that tile; without a tile, all again.
    void setForceExplorationSelection(int x = -1, int y = -1);
    bool isValidExplorationPoint(int x, int y) const;

    double getStampWidth() const { return _stamper ? _stamper->width() : 0; }
    /// The side of a cell in tiles; at least 1.
    int exploreGridTileSize() const { return _cellSize; }
    void setExploreGridTileSize(int size);

    int gridMode = GRID_MODE_FULL_GRID;
    bool gridVisible = false;
    /// The art id of a cell.
    std::string exploreTileID;

private:
    using Chunk = OverlayChunks::Chunk;
    using Effect = std::shared_ptr<engine::GameEffect>;

    friend class mirel::Factory;
    ExploreGrid() = default;
    void onCreated() override;

    Point cellOrigin(int x, int y) const;
    /// The tile point that lies on the top left corner of the box around the tile's cell.
    Point shiftedOrigin(int x, int y) const;

    void makeStamper();
    void makeSelection();
    void show();
    void update(bool forced);
    template <class Predicate>
    void fill(Chunk& chunk, int size, Predicate wanted);
    void scanFrontier(Chunk& chunk, bool forced);
    void goToNearestCell();
    void searchFrom(int column, int row, std::set<const Chunk*>& searched);

    Effect makeEffect(const std::string& artId, Callback<> onComplete = {});
    void prepareVisual(engine::GameEffect& effect);
    void playEffect(engine::GameEffect& effect);
    void stopEffect(const Effect& effect);

    std::shared_ptr<gpu::Sprite> _sprite = std::make_shared<gpu::Sprite>();
    int _cellSize = 4;
    OverlayChunks _chunks;
    std::unique_ptr<gpurenderer::Tile> _stamper;

    std::shared_ptr<ExplorationSelectionQuad> _selectionQuad;
    Effect _selectionEffect;
    Effect _revealEffect;
    Point _lastSelection;
    std::optional<Point> _forcedCell;

    /// The middle of the screen when explore mode started, and that of the explorable cell nearest to it.
    Point _centreTile;
    std::optional<Point> _nearestCell;
};

} // namespace mirel::iso
