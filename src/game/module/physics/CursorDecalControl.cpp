/*
 * Draws the footprint under an object being placed, one image per tile, and swaps the texture of
 * tiles that collide. The control keeps the wanted size and loads the two pictures; the view
 * builds its cells only when both are in. Whichever comes last, size or picture, triggers the
 * build through reset(). Collisions are given in map tiles, so updateFootPrintTileLocation() has
 * to be called before setDecalCollisionTiles().
 */
#include "game/module/physics/CursorDecalControl.h"

#include "engine/display/LayerManager.h"
#include "game/module/physics/CursorFootprintView.h"
#include "gpurenderer/map/TerrainGrid.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "model/content/DecalType.h"
#include "platform/display/Bitmap.h"

namespace mirel::game {

namespace {

/// Sizes come from a tag line, and each tile costs an image.
constexpr int LARGEST_FOOTPRINT = 128;

std::shared_ptr<gpu::Image> makeFootprintCell(const gpu::TexturePtr& texture, int column, int row) {
    using gpurenderer::CoordinateConvertor;
    constexpr int TOP_CORNER = 1;

    const auto cell = std::make_shared<gpurenderer::Tile>(texture);
    cell->squish();
    cell->setSmoothing(gpu::Smoothing::BILINEAR);
    // Takes the tile's offset from tile (0, 0) in world pixels, then shifts the image so that its
    // top corner, and not its own origin, lands on that point.
    cell->setPosition(CoordinateConvertor::convertFromTileToWorldPixels(Point(column, row)) -
                      CoordinateConvertor::convertFromTileToWorldPixels({}) -
                      cell->vertexPosition(TOP_CORNER));
    return cell;
}

} // namespace

void CursorFootprintView::reset(int width, int height) {
    // An unchanged size keeps the cells and their textures. After a real change all cells start as
    // valid, so the collisions must be set again.
    if (!hasTextures() || (width == _width && height == _height))
        return;
    _width = width;
    _height = height;
    removeChildren();
    _cells.clear();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            addChild(_cells.emplace_back(makeFootprintCell(validTexture, column, row)));
}

void CursorFootprintView::updateTilePos(double x, double y) {
    _firstTile = {toInt(x), toInt(y)};
}

void CursorFootprintView::setDecalCollisionTiles(const std::vector<CollisionPoint>& tiles) {
    // Every cell goes back to valid first, or tiles that have become free would keep the invalid
    // texture.
    for (const auto& cell : _cells)
        cell->setTexture(validTexture);
    for (const auto& tile : tiles) {
        // Turns map tiles into cells. With the first tile at (10, 5) and a footprint 3 wide and 2
        // high, a collision at (12, 6) is column 2, row 1, hence cell 5. Tiles outside the
        // footprint are passed over.
        const int column = tile.x - _firstTile.x;
        const int row = tile.y - _firstTile.y;
        if (column >= 0 && column < _width && row >= 0 && row < _height)
            _cells[row * _width + column]->setTexture(invalidTexture);
    }
}

CursorDecalControl::CursorDecalControl() : _footPrint(std::make_shared<CursorFootprintView>()) {
    _footPrint->setTouchable(false);
}

CursorDecalControl::~CursorDecalControl() {
    // The edit layer may still hold the view, so letting go of the pointer alone would not take it
    // off the screen.
    removeDecal();
}

void CursorDecalControl::setup() {
    if (_footPrint->hasTextures())
        return;
    auto& decals = model::Model::instance().decalCodec();
    for (const bool isValid : {true, false})
        loading::XResourceLoader::instance().loadImage(
            decals.getDecalType(isValid ? "footprint_valid" : "footprint_invalid").artUrl(),
            {this, [this, isValid](const loading::XResource& picture) { onPicture(isValid, picture); }});
}

void CursorDecalControl::onPicture(bool isValid, const loading::XResource& picture) {
    if (!picture.success())
        return;
    (isValid ? _footPrint->validTexture : _footPrint->invalidTexture) =
        gpu::Texture::fromPixels(picture.bitmapData()->premultiplied());
    // Does nothing after the first picture, as reset() wants both. The second one builds the cells
    // for the size asked for in the meantime.
    _footPrint->reset(_width, _height);
}

void CursorDecalControl::addDecal() {
    engine::LayerManager::instance().setEditLayer(_footPrint);
}

void CursorDecalControl::removeDecal() {
    _footPrint->removeFromParent();
}

void CursorDecalControl::updateFootPrintSize(int width, int height) {
    // Stored before setup() is called, so that onPicture() finds the new size whenever it runs. At
    // the limit this makes 128 * 128 = 16384 images.
    _width = std::clamp(width, 0, LARGEST_FOOTPRINT);
    _height = std::clamp(height, 0, LARGEST_FOOTPRINT);
    setup();
    _footPrint->reset(_width, _height);
}

void CursorDecalControl::updateFootPrintTileLocation(double x, double y) {
    _footPrint->updateTilePos(x, y);
}

void CursorDecalControl::updateFootPrintLocation(double x, double y) {
    _footPrint->setPosition({x, y});
}

void CursorDecalControl::setDecalCollisionTiles(const std::vector<CollisionPoint>& tiles) {
    _footPrint->setDecalCollisionTiles(tiles);
}

} // namespace mirel::game
