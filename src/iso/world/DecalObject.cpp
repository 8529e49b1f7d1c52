/*
 * Creates a ground picture from a setup whose height, blocking and atlas use it overrides, and
 * binds the art by its middle.
 */
#include "iso/world/DecalObject.h"

#include "gpurenderer/art/ArtAsset.h"

namespace mirel::iso {

namespace {

// Works on its own copy, so the caller's setup stays unchanged.
engine::GameObject::Setup laidFlat(engine::GameObject::Setup setup) {
    setup.z = -500;
    setup.blocking = 0;
    setup.useCompressedAtlases = false;
    return setup;
}

} // namespace

DecalObject::DecalObject(Setup setup, std::string decalUid)
    : GameObject(laidFlat(std::move(setup))), decalUid(std::move(decalUid)) {}

void DecalObject::setAsset(const std::string& assetName, const std::string& assetURL) {
    bindAsset(assetName, assetURL, {0.5, 0.5}, gpurenderer::ArtAsset::REG_POINT_TRUE_MID);
}

} // namespace mirel::iso
