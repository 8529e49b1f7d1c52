/*
 * Files decals in a quadtree by the whole cells they touch and tells the owner which cells to
 * redraw. The tree finds a decal by its worldIntRect, so that rectangle must not change while the
 * decal is inside. Drawing and picking share one cell lookup and differ in the order they sort by.
 */
#include "legacy/iso/decals/DecalManager.h"

namespace mirel::legacy {
namespace {

const IntRect DECAL_TREE_BOUNDS{0, 0, DecalManager::TREE_SIDE, DecalManager::TREE_SIDE};

} // namespace

DecalManager::DecalManager(IDirtyTiles& owner) : _owner(owner), _tree(TREE_DEPTH, DECAL_TREE_BOUNDS) {}

// Unlike removeDecal, this marks no tiles for redrawing.
void DecalManager::reset() {
    _tree = QuadTreeNode<std::shared_ptr<IsoDecal>>(TREE_DEPTH, DECAL_TREE_BOUNDS);
}

void DecalManager::setDecalResolution(int unit) {
    _resolution = unit;
    std::set<std::shared_ptr<IsoDecal>> all;
    _tree.getAllItems(all);
    for (const auto& decal : all)
        decal->setZoom(unit);
}

void DecalManager::addDecal(const std::shared_ptr<IsoDecal>& decal) {
    decal->setZoom(_resolution);
    _tree.insert(decal, decal->worldIntRect);
    _owner.dirtyTilesInRegion(decal->worldIntRect);
}

void DecalManager::removeDecal(const std::shared_ptr<IsoDecal>& decal) {
    _owner.dirtyTilesInRegion(decal->worldIntRect);
    _tree.remove(decal, decal->worldIntRect);
}

void DecalManager::updateDecalPosition(const std::shared_ptr<IsoDecal>& decal, const Rectangle& cells) {
    // Taken out under the old rectangle, before updateWorldRect replaces it. Both regions are
    // marked, the old one to erase the decal and the new one to show it.
    _tree.remove(decal, decal->worldIntRect);
    _owner.dirtyTilesInRegion(decal->worldIntRect);
    decal->updateWorldRect(cells);
    _tree.insert(decal, decal->worldIntRect);
    _owner.dirtyTilesInRegion(decal->worldIntRect);
}

void DecalManager::updateDecalImage(const std::shared_ptr<IsoDecal>& decal, Picture image, double opacity) {
    decal->setBitmap(std::move(image), opacity);
    _owner.dirtyTilesInRegion(decal->worldIntRect);
}

std::vector<std::shared_ptr<IsoDecal>> DecalManager::decalsAt(Point cell) const {
    std::vector<std::shared_ptr<IsoDecal>> found;
    _tree.findOnPoint(cell, found);
    return found;
}

std::shared_ptr<IsoDecal> DecalManager::getDecalUnderPoint(Point cell) const {
    auto found = decalsAt(cell);
    // Greatest depth first, so the first decal that passes the exact test is the topmost; the tree
    // compares whole cells.
    std::ranges::sort(found, std::greater{}, &IsoDecal::zDepth);
    for (const auto& decal : found) {
        if (decal->coversFloat(cell))
            return decal;
    }
    return nullptr;
}

void DecalManager::renderDecals(const IsoTile& tile, CanvasStack& canvas, int stretchMode) {
    if (_hideDecals)
        return;
    auto found = decalsAt(Point(tile.worldX, tile.worldY));
    // Ascending, so that deeper values are painted later and cover the others.
    std::ranges::sort(found, {}, &IsoDecal::zDepth);
    for (const auto& decal : found)
        decal->drawToTile(tile, canvas, stretchMode);
}

} // namespace mirel::legacy
