#pragma once

#include "base/Instances.h"
#include "gpurenderer/art/ArtAsset.h"

namespace mirel::gpurenderer {

/// The art of the current place, by art id. It also bakes the preload art into shared sheets, and then
/// dispatches "complete" on `events()`.
///
/// The bake waits for three things: `doPreloading`, `objectsComplete` after a `clear`, and the load of every
/// preload asset.
class ArtDirectory : public Tracked, public Singleton<ArtDirectory> {
public:
    /// Replaces an asset of the same id. `ArtAsset::setup` calls it.
    void addArtAsset(std::shared_ptr<ArtAsset> asset);
    /// Null when the id is unknown.
    std::shared_ptr<ArtAsset> getArtAsset(std::string_view artId) const;
    std::vector<std::shared_ptr<ArtAsset>> getAllArtAssets() const;

    /// Allows one bake, which may happen inside this call.
    void doPreloading();
    /// Says that the place's last object tag has been handled, so no more preload art is to come.
    void objectsComplete();

    void addPreloadedTextureItems(const std::string& frameKey, TextureItems items);
    void addPreloadedTextureItem(const std::string& frameKey, TextureItem item);

    /// Releases all art, for a new place. A call of `doPreloading` made for that place still counts.
    void clear();

    EventDispatcher& events() { return _events; }

private:
    void bakeWhenDue();
    TextureItems takeItemsToBake(ArtAsset& asset, int frame);

    StringMap<std::shared_ptr<ArtAsset>> _assets;
    std::vector<std::shared_ptr<ArtAsset>> _preloadAssets;
    StringMap<TextureItems> _preloadItems;
    bool _mayBake = false;
    bool _awaitingObjects = false;
    EventDispatcher _events;
};

} // namespace mirel::gpurenderer
