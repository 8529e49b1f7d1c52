/*
 * Turns a description of art into a loaded asset, either anew each time or only when the directory
 * lacks that id.
 */
#include "engine/place/WorldArt.h"

#include "gpurenderer/art/ArtDirectory.h"

namespace mirel::engine {

using gpurenderer::ArtAsset;

std::shared_ptr<ArtAsset> registerArt(const WorldArt& art) {
    const auto asset = create<ArtAsset>();
    asset->setup(art.id, art.address, art.offset.x, art.offset.y, art.registration, art.preload,
                 art.useCompressedAtlases);
    return asset;
}

std::shared_ptr<ArtAsset> findOrRegisterArt(const WorldArt& art) {
    // Known art keeps its own settings; the rest of `art` is then ignored.
    const auto known = gpurenderer::ArtDirectory::instance().getArtAsset(art.id);
    return known ? known : registerArt(art);
}

} // namespace mirel::engine
