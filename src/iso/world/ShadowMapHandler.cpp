/*
 * Places one shadow image over the whole map as an object called "shadowMap", and hangs the
 * explore overlay into the same container. Creation sets up the container; the image is bent into
 * shape and both are positioned once the object is added to the view.
 */
#include "iso/world/ShadowMapHandler.h"

#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/PoolableImages.h"
#include "gpurenderer/world/World.h"
#include "iso/world/ExploreGrid.h"
#include "loading/CMS.h"

namespace mirel::iso {

using gpurenderer::CoordinateConvertor;

void ShadowMapObject::onCreated() {
    GameObject::onCreated();
    neverSortByTexture = true;
    addDebugGrid();
}

// An existing container is kept, so a second call does nothing.
void ShadowMapObject::addDebugGrid() {
    if (containerSprite)
        return;
    containerSprite = std::make_shared<gpu::Sprite>();
    containerSprite->addChild(ExploreGrid::instance().sprite());
}

void ShadowMapObject::updateOnScreen(const IntRect& view) {
    GameObject::updateOnScreen(view);
    onScreen = true;
}

// Without an image or a map nothing is placed, the explore overlay included.
void ShadowMapObject::addedToView() {
    const auto* map = gpurenderer::World::instance().getMap();
    if (!image || !map)
        return;

    const double width = CoordinateConvertor::TILE_WIDTH * map->mapWidth();
    const double height = CoordinateConvertor::TILE_HEIGHT * map->mapHeight();
    const double top = CoordinateConvertor::TILE_HEIGHT / 2;
    // The corners run left, top, bottom, right. They turn the rectangular picture into the diamond
    // of the map, whose top corner lies half a tile below the world's origin.
    image->setVertexPosition(0, -width / 2, top + height / 2);
    image->setVertexPosition(1, 0, top);
    image->setVertexPosition(2, 0, top + height);
    image->setVertexPosition(3, width / 2, top + height / 2);
    image->setBlendMode(gpu::BlendMode::MULTIPLY);

    // Undoes the container's own offset, so that the image and the overlay can both work in world
    // pixels.
    const Point worldOrigin = -containerSprite->position();
    image->setPosition(worldOrigin);
    ExploreGrid::instance().sprite()->setPosition(worldOrigin);
}

void ShadowMapObject::disposeVisual() {
    // The image goes back to a pool that all objects draw from.
    if (image)
        image->setBlendMode(gpu::BlendMode::NORMAL);
    GameObject::disposeVisual();
}

// "cave.png" gives the asset name "cave" and the address of "defaults/cave.png". An empty name or
// "null" gives the asset name "null" and the picture "no_shadow.png".
void ShadowMapHandler::loadShadowMap(const std::string& fileName) {
    const bool hasNone = fileName.empty() || fileName == "null";
    engine::Command::instance().sPlace().addGOB(create<ShadowMapObject>(engine::GameObject::Setup{
        .objectId = "shadowMap",
        .z = -1,
        .assetName = hasNone ? "null" : before(fileName, "."),
        .assetURL = loading::CMS::getFileUri("defaults/" + (hasNone ? "no_shadow.png" : fileName)),
        .preload = true,
        .selectable = false,
    }));
}

} // namespace mirel::iso
