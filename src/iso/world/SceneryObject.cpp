/*
 * Replaces the setup's art address with the one registered under its asset name, or with none,
 * before the base class sees the setup, and applies the tint once the object has been created.
 */
#include "iso/world/SceneryObject.h"

#include "gpurenderer/art/ArtAsset.h"
#include "gpurenderer/art/ArtDirectory.h"

namespace mirel::iso {

namespace {

engine::GameObject::Setup withRegisteredArt(engine::GameObject::Setup setup) {
    const auto art = gpurenderer::ArtDirectory::instance().getArtAsset(setup.assetName);
    setup.assetURL = art ? art->artAssetURL() : "";
    return setup;
}

} // namespace

SceneryObject::SceneryObject(Setup setup, std::uint32_t tint)
    : GameObject(withRegisteredArt(std::move(setup))), _initialTint(tint) {}

void SceneryObject::onCreated() {
    GameObject::onCreated();
    setTint(_initialTint);
}

} // namespace mirel::iso
