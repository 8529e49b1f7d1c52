/*
 * Lays a grid over the ground in one of three modes, and shows which cell the player has picked.
 * Activating prepares the shared tile _stamper, builds the chunks once and redraws them; later
 * changes of the world update those in view. In explore mode the scan that draws the frontier also
 * notes the explorable cell nearest to the middle of the screen, and the camera pans there if it
 * is far. The selection and its two particle effects live on the same sprite, and the overlay
 * starts and stops them itself.
 */
#include "iso/world/ExploreGrid.h"

#include "engine/place/GameEffect.h"
#include "foundation/Properties.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/art/SimpleTextureManager.h"
#include "gpurenderer/map/Map.h"
#include "iso/Tutorial.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/world/Constants.h"
#include "iso/world/TagGenerator.h"
#include "iso/world/ViewCentre.h"
#include "platform/gpu/ParticleSystem.h"
#include "platform/gpu/Scene.h"

namespace mirel::iso {

using gpurenderer::CoordinateConvertor;
using gpurenderer::World;

namespace {

/// Lantern light on the cell that the player picked, beside the frontier's pale gold.
constexpr std::uint32_t SELECTION_COLOR = 0xFFE9A0;
constexpr double SELECTION_ALPHA = 0.6;
/// The cell size that the effects were drawn for.
constexpr double EFFECT_CELL_SIZE = 4;
/// The camera stays where it is when an explorable cell lies within this many cells.
constexpr int NEAR_IN_CELLS = 2;

// Projects the tile to world pixels: x moves right and down, y left and down. Tile (3, 1) has its
// left edge at one tile width and its top at two tile heights.
bool isTileInView(int x, int y, const IntRect& view) {
    constexpr int SIDE = CoordinateConvertor::TILE_WIDTH;
    const int left = SIDE / 2 * (x - y);
    const int top = CoordinateConvertor::TILE_HEIGHT / 2 * (x + y);
    return view.doesInterSect({left, top, left + SIDE, top + SIDE});
}

} // namespace

ExplorationSelectionQuad::ExplorationSelectionQuad(double width, double height, std::uint32_t rgb)
    : Image(width, height, rgb) {
    squish(width, height);
}

// Pulls the four corners into a flat diamond. For 100 by 100 they become (0, 50), (50, 25), (50,
// 75) and (100, 50), so it is as wide as given but half as high.
void ExplorationSelectionQuad::squish(double width, double height) {
    setVertexPosition(0, 0, height / 2);
    setVertexPosition(1, width / 2, height / 4);
    setVertexPosition(2, width / 2, height * 3 / 4);
    setVertexPosition(3, width, height / 2);
}

void ExploreGrid::onCreated() {
    _sprite->setTouchable(false);
    World::instance().events().addEventListener(Event::CHANGE, this, [this] { update(false); });
}

void ExploreGrid::setExploreGridTileSize(int size) {
    // The lower bound of 1 matters because the cell size is a divisor in cellOrigin and fill.
    _cellSize = std::clamp(size, 1, PathFinder::MAX_SIDE);
    if (_stamper)
        _stamper->setLargeTile(_cellSize);
}

// The first tile of the cell that holds the tile: with a size of 4, (6, 9) gives (4, 8).
Point ExploreGrid::cellOrigin(int x, int y) const {
    return Point(x - x % _cellSize, y - y % _cellSize);
}

// One cell back along x, so (4, 8) becomes (0, 8). On screen this moves the selection left by half
// its width, as its picture is placed by its left edge.
Point ExploreGrid::shiftedOrigin(int x, int y) const {
    return cellOrigin(x, y) - Point(_cellSize, 0);
}

void ExploreGrid::activateExploreGrid() {
    gridMode = GRID_MODE_EXPLORE_GRID;
    // With a grid already up only the mode changes. The full redraw and the search for a cell need
    // the grid to be hidden first.
    if (gridVisible)
        return;

    makeStamper();
    makeSelection();
    _stamper->setLargeTile(_cellSize);
    // Both must be set before show(), whose scan measures distances from this tile and notes the
    // nearest cell.
    _centreTile = tileAtViewCentre();
    _nearestCell.reset();
    show();
    goToNearestCell();
}

void ExploreGrid::activateFullGrid() {
    gridMode = GRID_MODE_FULL_GRID;
    if (gridVisible)
        return;

    makeStamper();
    show();
}

void ExploreGrid::activateFullLargeGrid() {
    gridMode = GRID_MODE_LARGE_GRID;
    if (gridVisible)
        return;

    makeStamper();
    makeSelection();
    _stamper->setLargeTile(_cellSize);
    show();
}

void ExploreGrid::deactivateExploreGrid() {
    // A pan that is still running would otherwise go on after the grid is gone.
    World::instance().camera().stopMoveLerp();
    clearGrid();
    removeSelection();
}

// Only hides the chunks. Their stamps may stay, because show() forces a redraw.
void ExploreGrid::clearGrid() {
    for (const auto& chunk : _chunks)
        chunk->setVisible(false);
    gridVisible = false;
}

// Drops everything that was built, so that the next activation starts anew. The selection goes
// first, while its effects still exist to be stopped.
void ExploreGrid::reset() {
    removeSelection();
    for (auto* effect : {&_selectionEffect, &_revealEffect})
        if (const auto released = std::exchange(*effect, nullptr))
            released->dispose();
    _chunks.clear();
    _selectionQuad.reset();
    _stamper.reset();
    gridVisible = false;
    exploreTileID.clear();
}

// The texture is chosen once: a new exploreTileID shows only after a reset. Without an id or its
// texture, a plain colour stands in.
void ExploreGrid::makeStamper() {
    if (_stamper)
        return;
    auto texture = exploreTileID.empty()
                       ? nullptr
                       : gpurenderer::SimpleTextureManager::instance().getTextureById(exploreTileID, 1);
    _stamper = std::make_unique<gpurenderer::Tile>(
        texture ? texture : gpu::Texture::fromColor(2, 2, SELECTION_COLOR), 0, 0, 0, "explore_mode");
}

void ExploreGrid::show() {
    if (_chunks.empty())
        _chunks.build(*_sprite);
    gridVisible = true;
    // Chunks may still hold the stamps of another mode, or of ground that has been revealed since.
    update(true);
}

/// Stamps the squares of that size, in view, whose first tile is wanted.
template <class Predicate>
void ExploreGrid::fill(Chunk& chunk, int size, Predicate wanted) {
    const auto view = World::instance().camera().getViewableArea();
    // Only squares in view are stamped, so these modes draw a chunk afresh at every update, unlike
    // the frontier, which is drawn whole.
    chunk.reset();
    for (int x = chunk.startX; x <= chunk.endX; ++x)
        for (int y = chunk.startY; y <= chunk.endY; ++y)
            if (x % size == 0 && y % size == 0 && isTileInView(x, y, view) && wanted(x, y))
                OverlayChunks::stamp(chunk, *_stamper, x, y, size);
}

void ExploreGrid::update(bool forced) {
    if (!gridVisible || !_stamper)
        return;

    const auto view = World::instance().camera().getViewableArea();
    for (const auto& chunk : _chunks) {
        if (!chunk->boundingRect.doesInterSect(view)) {
            OverlayChunks::putAway(*chunk);
            continue;
        }
        // Must come before scanFrontier, which draws unforced only on a visible chunk.
        chunk->setVisible(true);
        if (gridMode == GRID_MODE_EXPLORE_GRID)
            scanFrontier(*chunk, forced);
        else
            fill(*chunk, gridMode == GRID_MODE_LARGE_GRID ? _cellSize : 1, [](int, int) { return true; });
    }
}

void ExploreGrid::drawExplorableStyles() {
    makeStamper();
    // Single tiles need the small diamond. The stamper is shared with the other modes, so it gets
    // its cell size back at the end.
    _stamper->squish();
    const auto* map = World::instance().getMap();
    for (const auto& chunk : _chunks) {
        fill(*chunk, 1, [map](int x, int y) {
            const int style = map->drawnId(x, y);
            return style == EXPLORABLE_TILE_STYLE_ID || style == ALT_EXPLORABLE_TILE_STYLE_ID;
        });
    }
    _stamper->setLargeTile(_cellSize);
}

/// Notes the chunk's nearest explorable cell, and draws them all unless they are there already.
void ExploreGrid::scanFrontier(Chunk& chunk, bool forced) {
    // A hidden chunk is searched without being drawn, which lets goToNearestCell look far beyond
    // the view.
    const bool redraws = forced || (chunk.visible() && chunk.numQuads() <= 1);
    if (redraws)
        chunk.reset();

    std::set<std::pair<double, double>> cellsMet;
    for (int x = chunk.startX; x <= chunk.endX; ++x) {
        for (int y = chunk.startY; y <= chunk.endY; ++y) {
            if (!isDebugGrid(x, y))
                continue;
            const Point origin = cellOrigin(x, y);
            // Several explorable tiles may share a cell; the first one met stands for all of them.
            if (!cellsMet.emplace(origin.x, origin.y).second)
                continue;

            // The cell at (4, 8) with a size of 4 has its centre at (6, 10). The nearest one is
            // kept across chunks until the next activation.
            const Point centre = origin + Point(_cellSize, _cellSize) / 2;
            if (!_nearestCell || centre.distanceTo(_centreTile) < _nearestCell->distanceTo(_centreTile))
                _nearestCell = centre;
            if (redraws)
                OverlayChunks::stamp(chunk, *_stamper, toInt(origin.x), toInt(origin.y), _cellSize);
        }
    }
}

void ExploreGrid::goToNearestCell() {
    // Without chunks the upper bounds below would be -1, which std::clamp does not allow. An
    // active tutorial keeps the camera to itself.
    if (_chunks.empty() || (tutorial() && tutorial()->isActive()))
        return;

    std::set<const Chunk*> searched;
    searchFrom(std::clamp(toInt(_centreTile.x / Chunk::MAX_WIDTH), 0, _chunks.columns() - 1),
               std::clamp(toInt(_centreTile.y / Chunk::MAX_HEIGHT), 0, _chunks.rows() - 1), searched);

    // With cells of 4 the limit is 8 tiles: a cell 7 tiles away leaves the camera alone, one at 9
    // moves it.
    if (_nearestCell && _nearestCell->distanceTo(_centreTile) > NEAR_IN_CELLS * _cellSize)
        World::instance().camera().moveLerp(_nearestCell->x, _nearestCell->y,
                                            constantOr("AUTO_PAN_DURATION", AUTO_PAN_DURATION));
}

/// Depth first, and towards the middle of the screen first, until some explorable cell is known.
void ExploreGrid::searchFrom(int column, int row, std::set<const Chunk*>& searched) {
    Chunk* chunk = _chunks.at(column, row);
    // The set of searched chunks ends the recursion on a map with nothing to explore, where
    // neighbours would otherwise call each other forever.
    if (!chunk || _nearestCell || !searched.insert(chunk).second)
        return;

    scanFrontier(*chunk, false);
    // With the middle of the screen in column 3, a search at column 1 tries column 2 first and
    // column 0 last.
    const int across = toInt(_centreTile.x / Chunk::MAX_WIDTH) > column ? 1 : -1;
    const int down = toInt(_centreTile.y / Chunk::MAX_HEIGHT) > row ? 1 : -1;
    searchFrom(column + across, row, searched);
    searchFrom(column, row + down, searched);
    searchFrom(column, row - down, searched);
    searchFrom(column - across, row, searched);
}

// A -1 in either coordinate lifts the restriction, and every point is valid again.
void ExploreGrid::setForceExplorationSelection(int x, int y) {
    _forcedCell = x == -1 || y == -1 ? std::nullopt : std::optional(cellOrigin(x, y));
}

bool ExploreGrid::isValidExplorationPoint(int x, int y) const {
    // Compares whole cells: with a size of 4, a forced (6, 9) also accepts (7, 11).
    return !_forcedCell || *_forcedCell == cellOrigin(x, y);
}

// Makes what is lacking and keeps it until reset, so calling it again costs nothing.
void ExploreGrid::makeSelection() {
    if (!_selectionQuad) {
        const double side = CoordinateConvertor::TILE_WIDTH * _cellSize;
        _selectionQuad = std::make_shared<ExplorationSelectionQuad>(side, side, SELECTION_COLOR);
        _selectionQuad->setAlpha(SELECTION_ALPHA);
    }
    if (!_selectionEffect)
        _selectionEffect =
            makeEffect(constantOr("PARTICLE_TILE_SELECTION_ASSET", PARTICLE_TILE_SELECTION_ASSET));
}

void ExploreGrid::setSelectionQuad(int x, int y) {
    makeSelection();
    // Kept for playEffect, so that the reveal still plays on this cell after the selection is
    // gone.
    _lastSelection = shiftedOrigin(x, y);
    _selectionQuad->setPosition(CoordinateConvertor::convertFromTileToWorldPixels(_lastSelection));
    _sprite->addChild(_selectionQuad);
    playEffect(*_selectionEffect);
}

void ExploreGrid::removeSelection(bool withEffect) {
    if (_selectionQuad)
        _selectionQuad->removeFromParent();
    stopEffect(_selectionEffect);
    stopEffect(_revealEffect);
    if (!withEffect)
        return;

    // The callback takes the effect off the overlay once it has played out.
    if (!_revealEffect)
        _revealEffect = makeEffect(constantOr("PARTICLE_TILE_REVEAL_ASSET", PARTICLE_TILE_REVEAL_ASSET),
                                   {this, [this] { stopEffect(_revealEffect); }});
    playEffect(*_revealEffect);
}

/// The effects are no objects of the world: the overlay shows and animates them itself.
ExploreGrid::Effect ExploreGrid::makeEffect(const std::string& artId, Callback<> onComplete) {
    const auto effect = create<engine::GameEffect>(artId, 0, 0, TagGenerator::ON_TOP,
                                                   shell::Properties::instance().useCompressedAtlases);
    effect->onScreen = true;
    effect->init(false, engine::GameEffect::VERTICAL_ALIGN_CENTER, {}, std::move(onComplete));
    return effect;
}

void ExploreGrid::prepareVisual(engine::GameEffect& effect) {
    effect.setVisual(World::instance().objectPool().particleSystemFromPool(*effect.artAssetInstance));
    effect.syncDepth();
    // Cells of 8 show the effect at twice its size.
    effect.effect->setScale(_cellSize / EFFECT_CELL_SIZE);
}

void ExploreGrid::playEffect(engine::GameEffect& effect) {
    const auto playWhenLoaded = [this, &effect] {
        // The art may load late, when the player has moved on. The selection's effect then plays
        // only if its quad is still shown, while the reveal needs just the grid.
        const bool isDue = &effect == _revealEffect.get() || (_selectionQuad && _selectionQuad->parent());
        if (gridVisible && isDue && !effect.disposed())
            playEffect(effect);
    };
    // When the art is still loading, the listener calls this method again later.
    if (!effect.artAssetInstance || effect.artAssetInstance->addArtLoadedListener({&effect, playWhenLoaded}))
        return;
    if (!effect.effect)
        prepareVisual(effect);

    // The position starts one cell back along x. Going forward that cell adds half a tile width
    // and half a tile height for each tile of its size, and half a cell along both axes adds
    // another half height. Together they lead to the middle of the picked cell.
    const Point toCellCentre = Point(CoordinateConvertor::TILE_WIDTH / 2, CoordinateConvertor::TILE_HEIGHT);
    effect.setPosition(_lastSelection.x, _lastSelection.y);
    effect.effect->setPosition(effect.projectionPoint + toCellCentre * _cellSize);
    _sprite->addChild(effect.effect);
    gpu::Scene::instance().juggler().add(*effect.effect);
    effect.addedToView();
}

void ExploreGrid::stopEffect(const Effect& effect) {
    // An effect that was never made, never loaded or already stopped has nothing to undo, so
    // callers need not check.
    if (!effect || !effect->effect || !effect->effect->parent())
        return;
    effect->effect->stop(true);
    effect->effect->removeFromParent();
    gpu::Scene::instance().juggler().remove(*effect->effect);
}

} // namespace mirel::iso
