/*
 * Ties an object of the place to its art, its filter and the physics manager. The constructor
 * keeps the whole setup aside, and `onCreated` applies it through the same setters that later
 * changes use. Changes of position and visibility go through here so that the physics manager
 * hears of them.
 */
#include "engine/place/GameObject.h"

#include "engine/place/WorldArt.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/PoolableImages.h"
#include "iso/pathfinding/PathWalker.h"

namespace mirel::engine {

using game::PlacePhysicsManager;

// Members are initialised in the order the class declares them, so `_setup`, which moves from the
// argument, must stay declared after `_objectId`, which copies from it.
GameObject::GameObject(Setup setup)
    : _templateId(setup.templateId), _blocking(setup.blocking), _selectable(setup.selectable),
      _preload(setup.preload), _useCompressedAtlases(setup.useCompressedAtlases), _objectId(setup.objectId),
      _setup(std::make_unique<Setup>(std::move(setup))) {}

GameObject::~GameObject() = default;

void GameObject::onCreated() {
    // Taken into a local, so the setup is freed on return; this can run only once.
    const auto setup = std::move(_setup);
    setAsset(setup->assetName, setup->assetURL);
    setIsRotated(setup->rotated);
    moveTo(setup->x, setup->y, setup->z);
}

void GameObject::setIsRotated(bool rotated) {
    // `flip` toggles, so it may run only when the state differs.
    if (rotated != isRotated())
        flip();
}

void GameObject::moveTo(double x, double y, double z) {
    PlacePhysicsManager::instance().dirtyMapObjects();
    setPosition(x, y, z);
    PlacePhysicsManager::instance().dirtyObject(*this);
}

void GameObject::setIsVisible(bool visible) {
    if (visible == isVisible())
        return;
    IsoObject::setIsVisible(visible);
    PlacePhysicsManager::instance().dirtyObject(*this);
}

void GameObject::setAsset(const std::string& assetName, const std::string& assetURL) {
    bindAsset(assetName, assetURL, {}, gpurenderer::ArtAsset::REG_POINT_TRUE_MID);
}

void GameObject::bindAsset(const std::string& assetName, const std::string& assetURL, Point offset,
                           std::string_view registration) {
    // Without a name or a URL the present art stays.
    if (assetName.empty() || assetURL.empty())
        return;

    _assetName = assetName;
    _assetURL = assetURL;
    artAssetInstance = create<gpurenderer::ArtAssetInstance>(
        findOrRegisterArt({assetName, assetURL, offset, registration, _preload, _useCompressedAtlases}));
    markStateChanged();
}

// Kept as well as applied, since there may be no image yet; `addedToView` applies them again.
void GameObject::setFilters(legacy::FilterSettings filters) {
    _filters = std::move(filters);
    applyFilters();
}

void GameObject::addedToView() {
    applyFilters();
}

void GameObject::applyFilters() {
    // Only the first filter takes effect, and an empty list removes the one in place.
    if (image)
        image->setFilter(_filters.empty() ? nullptr : _filters.front()->getFilter());
}

void GameObject::initPathWalkData() {
    // A repeated call discards the former walk data and starts afresh.
    _pathWalkData = std::make_unique<iso::PathWalkData>();
}

} // namespace mirel::engine
