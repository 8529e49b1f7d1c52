/*
 * Draws the blocked tiles and the avatar's walk path over the world. toggleGrid flips one of two
 * flags: the first view to come on registers the listeners and builds the layers, and the last to
 * go off undoes both. In between, changes of the world refresh the blocks in view, advanceTime
 * follows the path, and a newly loaded map rebuilds everything. All marks come from the single
 * tile _stamper, which is sized and tinted anew for each of them.
 */
#include "iso/world/DebugGrid.h"

#include "engine/Command.h"
#include "engine/EngineEvents.h"
#include "engine/display/LayerManager.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/physics/BlockingTileManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/pathfinding/PathWalker.h"
#include "platform/display/BitmapData.h"
#include "platform/display/TextField.h"
#include "platform/gpu/Scene.h"

#include <cmath>
#include <set>

namespace mirel::iso {

using gpurenderer::CoordinateConvertor;
using gpurenderer::World;

namespace {

// Cells to explore and occupied tiles share red, but the latter are one tile in size and carry a
// count. Blue marks a blocked tile on which no object is counted.
constexpr std::uint32_t EXPLORABLE_COLOR = 0xFF0000;
constexpr std::uint32_t OCCUPIED_COLOR = 0xFF0000;
constexpr std::uint32_t IMPASSABLE_COLOR = 0x0000FF;
constexpr std::uint32_t PATH_COLOR = 0x00FF00;
constexpr double PATH_THICKNESS = 8;
constexpr int LABEL_WIDTH = 48;
constexpr int LABEL_HEIGHT = 25;

} // namespace

// The texture is white so that a tint shows as exactly its own colour.
DebugGrid::DebugGrid() : _stamper(gpu::Texture::fromColor(2, 2, 0xFFFFFF), 0, 0, 0, "explore_mode") {
    _sprite->setTouchable(false);
    _stamper.setBlendMode(gpu::BlendMode::ADD);
}

void DebugGrid::toggleGrid(bool pathing) {
    // Noted before the flip, to tell the first view from a second one. With blocking on, switching
    // the path on only refreshes. Switching blocking off then leaves the path running, and only
    // switching the path off too tears the overlay down.
    const bool wasOn = _showsBlocking || _showsPath;
    bool& view = pathing ? _showsPath : _showsBlocking;
    view = !view;

    if (!wasOn) {
        attach();
        setUp();
    } else if (_showsBlocking || _showsPath) {
        refreshBlocks();
    } else {
        tearDown();
        detach();
    }
}

void DebugGrid::attach() {
    engine::LayerManager::instance().setDebugLayer(_sprite);
    World::instance().events().addEventListener(Event::CHANGE, this, &DebugGrid::refreshBlocks);
    engine::Command::instance().addEventListener(engine::MapLoadedEvent::MAP_LOADED, this,
                                                 &DebugGrid::rebuild);
    gpu::Scene::instance().juggler().add(*this);
}

// Must undo each registration of attach, or the hidden overlay would go on getting events and
// ticks.
void DebugGrid::detach() {
    _sprite->removeFromParent();
    World::instance().events().removeEventListeners(this);
    engine::Command::instance().removeEventListeners(this);
    gpu::Scene::instance().juggler().remove(*this);
}

void DebugGrid::setUp() {
    _blocks.build(*_sprite);
    // The labels are added after all the blocks, so that no block covers a neighbour's counts. The
    // path and its nodes go on top of both.
    for (const auto& block : _blocks)
        _sprite->addChild(_labels[block.get()] = std::make_shared<gpu::QuadBatch>());
    _sprite->addChild(_pathLayer);
    _sprite->addChild(_nodeLayer);
    refreshBlocks();
}

// The labels are keyed by block addresses, so they must go together with the blocks. With the path
// forgotten, advanceTime sees a running walk as new and draws it again.
void DebugGrid::tearDown() {
    _blocks.clear();
    _sprite->removeChildren();
    _labels.clear();
    _labelPool.clear();
    _currentPath.clear();
    _pathLayer->reset();
    _nodeLayer->reset();
}

void DebugGrid::rebuild() {
    tearDown();
    setUp();
}

void DebugGrid::refreshBlocks() {
    const auto view = World::instance().camera().getViewableArea();
    for (const auto& block : _blocks) {
        if (_showsBlocking && block->boundingRect.doesInterSect(view)) {
            block->setVisible(true);
            // A block that still holds quads keeps its marks; only an empty one is filled.
            if (block->numQuads() == 0)
                fill(*block);
        } else {
            OverlayChunks::putAway(*block);
        }
        _labels.at(block.get())->setVisible(block->visible());
    }
}

void DebugGrid::fill(Block& block) {
    constexpr int CELL = DEFAULT_EXPLORE_TILE_SIZE;
    const auto& map = *World::instance().getMap();
    // The block arrives empty, but its labels are a separate batch and may remain from an earlier
    // filling.
    _labels.at(&block)->reset();

    std::set<std::pair<int, int>> cellsStamped;
    // A block may reach past the edge of the map, so both loops also stop there.
    for (int x = block.startX; x <= block.endX && x < map.mapWidth(); ++x) {
        for (int y = block.startY; y <= block.endY && y < map.mapHeight(); ++y) {
            if (OverlayChunks::isFrontier(x, y)) {
                // With cells of 4, the tile (6, 9) belongs to cell (1, 2), which is stamped once,
                // at (4, 8).
                if (!cellsStamped.emplace(x / CELL, y / CELL).second)
                    continue;
                stamp(block, x - x % CELL, y - y % CELL, CELL, EXPLORABLE_COLOR);
            }
            markBlocked(block, x, y);
        }
    }
}

void DebugGrid::markBlocked(Block& block, int x, int y) {
    const auto& tiles = game::BlockingTileManager::instance();
    // Tiles are numbered row by row: on a map 100 wide, (3, 2) is 3 + 2 * 100 = 203.
    const int index = x + y * World::instance().getMap()->mapWidth();
    if (!tiles.isTileBlocking(index))
        return;

    const int count = tiles.getObjCountOnTile(index);
    stamp(block, x, y, 1, count > 0 ? OCCUPIED_COLOR : IMPASSABLE_COLOR);
    if (count > 0) {
        gpu::Image label(labelOf(count));
        label.setPosition(CoordinateConvertor::convertFromTileToWorldPixels(Point(x, y)));
        _labels.at(&block)->addImage(label);
    }
}

void DebugGrid::stamp(gpu::QuadBatch& batch, int x, int y, int size, std::uint32_t rgb) {
    _stamper.setLargeTile(size);
    _stamper.setTint(rgb);
    OverlayChunks::stamp(batch, _stamper, x, y, size);
}

// Makes one texture for each count on first use, and shares it among all tiles with that count
// until tearDown.
gpu::TexturePtr DebugGrid::labelOf(int count) {
    auto& label = _labelPool[count];
    if (!label) {
        const auto field = create<display::TextField>();
        field->setDefaultTextFormat({.bold = true});
        field->setText(toText(count));
        display::BitmapData picture(LABEL_WIDTH, LABEL_HEIGHT, true, 0);
        picture.draw(*field);
        label = gpu::Texture::fromPixels(picture.premultiplied());
    }
    return label;
}

void DebugGrid::advanceTime(double) {
    // With the path view off, or without an avatar, the path is null, which counts as empty and
    // wipes what was drawn.
    const auto* avatar = _showsPath ? game::AvatarManager::instance().getUserAvatar() : nullptr;
    const Path* path = avatar ? PathWalker::instance().getObjectWalkPath(*avatar) : nullptr;
    if (path ? *path == _currentPath : _currentPath.empty())
        return;

    // A copy, so that the next call can tell whether the walk has changed.
    _currentPath = path ? *path : Path();
    _pathLayer->reset();
    _nodeLayer->reset();
    if (avatar)
        drawPath(avatar->projectionPoint);
}

void DebugGrid::drawPath(Point from) {
    // The path is read from its back, which is the end next to the avatar. Each bar spans one
    // step: from (0, 0) to (30, 40) it is 50 long and turned by about 53 degrees.
    for (auto node = _currentPath.rbegin(); node != _currentPath.rend(); ++node) {
        const Point to = CoordinateConvertor::convertFromTileToWorldPixels(node->aim());
        gpu::Image bar(from.distanceTo(to), PATH_THICKNESS, PATH_COLOR);
        bar.setPosition(from);
        bar.setRotation(std::atan2(to.y - from.y, to.x - from.x));
        _pathLayer->addImage(bar);
        stamp(*_nodeLayer, node->column, node->row, 1, PATH_COLOR);
        from = to;
    }
}

} // namespace mirel::iso
