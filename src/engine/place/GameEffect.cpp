/*
 * Gives a particle effect its art and position: the constructor only stores them, and `onCreated`
 * applies them through `setAsset`, which can also change the art later.
 */
#include "engine/place/GameEffect.h"

#include "engine/place/WorldArt.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "loading/CMS.h"

namespace mirel::engine {

GameEffect::GameEffect(std::string artId, double x, double y, int fixedSortIndex, bool useCompressedAtlases)
    : _artId(std::move(artId)), _start(x, y), _fixedSortIndex(fixedSortIndex),
      _useCompressedAtlases(useCompressedAtlases) {}

void GameEffect::onCreated() {
    setAsset(_artId);
    setPosition(_start.x, _start.y);
}

void GameEffect::setAsset(const std::string& artId) {
    if (artId.empty())
        return;

    // Prebaked art has no file of its own for the manifest to know.
    const auto file = _useCompressedAtlases ? "" : loading::CMS::getFileUri(artId + ".movie");
    // For the id "smoke" the address is the file's URI followed by ",smoke", and just ",smoke" for
    // prebaked art.
    _artId = artId;
    artAssetInstance = create<gpurenderer::ArtAssetInstance>(findOrRegisterArt(
        {.id = artId, .address = file + "," + artId, .useCompressedAtlases = _useCompressedAtlases}));
    markStateChanged();
}

} // namespace mirel::engine
