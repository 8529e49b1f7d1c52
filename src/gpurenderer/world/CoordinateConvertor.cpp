/*
 * Converts points between tiles, world pixels and the screen. Zoom and view origin are read from
 * the world's camera at the time of the call, so a screen position goes stale when the camera
 * moves.
 */
#include "gpurenderer/world/CoordinateConvertor.h"

#include "gpurenderer/world/World.h"

namespace mirel::gpurenderer {

namespace {

double cameraZoom() {
    return World::instance().camera().getZoom();
}

Point viewOrigin() {
    return World::instance().camera().getViewableArea().getPoint();
}

} // namespace

Point CoordinateConvertor::convertFromTileToProjection(Point tile, bool zoom) {
    return convertFromTileToWorldPixels(tile) * (zoom ? cameraZoom() : 1);
}

Point CoordinateConvertor::convertFromProjectionToTile(Point projection, bool zoom) {
    // Takes off the position of tile (0, 0), which is (32, 16), and then inverts the tile formula.
    // Tile (3, 1) lies at (96, 80): the offset (64, 64) gives 1 + 2 = 3 and 2 - 1 = 1.
    const auto offset = projection / (zoom ? cameraZoom() : 1) - convertFromTileToWorldPixels({0, 0});
    return {offset.x / TILE_WIDTH + offset.y / TILE_HEIGHT, offset.y / TILE_HEIGHT - offset.x / TILE_WIDTH};
}

Point CoordinateConvertor::convertFromProjectionToScreenSpace(Point projection) {
    return (projection - viewOrigin()) * cameraZoom();
}

Point CoordinateConvertor::convertFromScreenSpaceToProjection(Point screen) {
    // The zoom is divided out before the origin is added, since the origin is in world pixels.
    return viewOrigin() + screen / cameraZoom();
}

Point CoordinateConvertor::convertFromScreenToTile(Point screen) {
    return convertFromProjectionToTile(convertFromScreenSpaceToProjection(screen));
}

Point CoordinateConvertor::convertFromTileToScreen(Point tile) {
    return convertFromProjectionToScreenSpace(convertFromTileToWorldPixels(tile));
}

} // namespace mirel::gpurenderer
