#pragma once

#include "foundation/QuadTreeNode.h"
#include "legacy/iso/decals/IsoDecal.h"

namespace mirel::legacy {

/// Whoever redraws the tiles under a decal that changed; the tile buffer.
class IDirtyTiles {
public:
    virtual ~IDirtyTiles() = default;
    /// A half-open rectangle of cells.
    virtual void dirtyTilesInRegion(const IntRect& cells) = 0;
};

/// The decals of one view, in a quadtree over cells. It draws them into tiles, finds the one under a point,
/// and has the tiles under a decal redrawn when it is added, moved, changed or removed. The decals belong to
/// their makers.
class DecalManager {
public:
    static constexpr int TREE_DEPTH = 8;
    static constexpr int TREE_SIDE = 512;

    explicit DecalManager(IDirtyTiles& owner);

    void reset();
    void setDecalResolution(int unit);
    void addDecal(const std::shared_ptr<IsoDecal>& decal);
    void removeDecal(const std::shared_ptr<IsoDecal>& decal);
    void updateDecalPosition(const std::shared_ptr<IsoDecal>& decal, const Rectangle& cells);
    void updateDecalImage(const std::shared_ptr<IsoDecal>& decal, Picture image, double opacity);

    bool hideDecals() const { return _hideDecals; }
    void setHideDecals(bool hide) { _hideDecals = hide; }

    /// The topmost decal that covers the point, in cells.
    std::shared_ptr<IsoDecal> getDecalUnderPoint(Point cell) const;
    void renderDecals(const IsoTile& tile, CanvasStack& canvas, int stretchMode);

private:
    std::vector<std::shared_ptr<IsoDecal>> decalsAt(Point cell) const;

    IDirtyTiles& _owner;
    int _resolution = 1;
    QuadTreeNode<std::shared_ptr<IsoDecal>> _tree;
    bool _hideDecals = false;
};

} // namespace mirel::legacy
