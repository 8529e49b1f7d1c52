#pragma once

#include "base/Instances.h"
#include "iso/pathfinding/PathNode.h"
#include "iso/world/OverlayChunks.h"
#include "platform/gpu/Juggler.h"

#include <map>

namespace mirel::iso {

/// A developer's overlay with two views: the blocked tiles, each with the number of objects on it, and the
/// path that the player's avatar walks.
class DebugGrid : public Tracked, public gpu::IAnimatable, public Singleton<DebugGrid> {
public:
    static constexpr int DEFAULT_EXPLORE_TILE_SIZE = 4;

    /// Switches the path view, or else the blocking view.
    void toggleGrid(bool pathing);
    void advanceTime(double seconds) override;

    const gpu::Sprite& sprite() const { return *_sprite; }

private:
    using Block = OverlayChunks::Chunk;

    friend class mirel::Factory;
    DebugGrid();

    void attach();
    void detach();
    void setUp();
    void tearDown();
    void rebuild();

    void refreshBlocks();
    void fill(Block& block);
    void markBlocked(Block& block, int x, int y);
    void stamp(gpu::QuadBatch& batch, int x, int y, int size, std::uint32_t rgb);
    gpu::TexturePtr labelOf(int count);
    void drawPath(Point from);

    bool _showsBlocking = false;
    bool _showsPath = false;

    std::shared_ptr<gpu::Sprite> _sprite = std::make_shared<gpu::Sprite>();
    OverlayChunks _blocks;
    /// The counts of each block, over all the blocks.
    std::map<const Block*, std::shared_ptr<gpu::QuadBatch>> _labels;
    std::map<int, gpu::TexturePtr> _labelPool;
    std::shared_ptr<gpu::QuadBatch> _pathLayer = std::make_shared<gpu::QuadBatch>();
    std::shared_ptr<gpu::QuadBatch> _nodeLayer = std::make_shared<gpu::QuadBatch>();
    gpurenderer::Tile _stamper;
    Path _currentPath;
};

} // namespace mirel::iso
