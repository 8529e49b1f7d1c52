/*
 * Keeps the art by id and, separately, the preload art that still has to be baked. Each event that
 * could complete the conditions calls `bakeWhenDue`, which does nothing until all of them hold, so
 * their order does not matter. The bake takes the parked pictures frame by frame, hands the
 * finished sheets to `SimpleTextureManager` and then sends "complete".
 */
#include "gpurenderer/art/ArtDirectory.h"

#include "foundation/Log.h"
#include "gpurenderer/art/SimpleTextureManager.h"

namespace mirel::gpurenderer {

void ArtDirectory::addArtAsset(std::shared_ptr<ArtAsset> asset) {
    if (asset->isPreload()) {
        // Stays in this list even when a later asset replaces it under its id, so the bake waits
        // for both.
        _preloadAssets.push_back(asset);
        asset->events().addEventListener(Event::COMPLETE, this, &ArtDirectory::bakeWhenDue);
    }
    const auto id = asset->artAssetId();
    _assets[id] = std::move(asset);
}

std::shared_ptr<ArtAsset> ArtDirectory::getArtAsset(std::string_view artId) const {
    const auto found = _assets.find(artId);
    return found == _assets.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<ArtAsset>> ArtDirectory::getAllArtAssets() const {
    std::vector<std::shared_ptr<ArtAsset>> all;
    for (const auto& [id, asset] : _assets)
        all.push_back(asset);
    return all;
}

void ArtDirectory::doPreloading() {
    _mayBake = true;
    bakeWhenDue();
}

void ArtDirectory::objectsComplete() {
    _awaitingObjects = false;
    bakeWhenDue();
}

void ArtDirectory::addPreloadedTextureItems(const std::string& frameKey, TextureItems items) {
    _preloadItems[frameKey] = std::move(items);
}

void ArtDirectory::addPreloadedTextureItem(const std::string& frameKey, TextureItem item) {
    _preloadItems[frameKey].clear();
    _preloadItems[frameKey].push_back(std::move(item));
}

void ArtDirectory::bakeWhenDue() {
    if (!_mayBake || _awaitingObjects)
        return;
    const auto loaded = std::ranges::count_if(_preloadAssets, &ArtAsset::isLoaded);
    Log::debug(fmt::format("Loaded {} assets", loaded));
    // With no preload art there is nothing to bake. The permission then stays, for art that is
    // added later.
    if (loaded == 0 || loaded < std::ssize(_preloadAssets))
        return;

    BundleDynamicAtlas::Frames frames;
    for (const auto& asset : std::exchange(_preloadAssets, {})) {
        // Two preload assets may share an id and so their frame keys. The pictures are moved out
        // for the first; taking them again would find none and bake the placeholder over them.
        for (int frame = 1; frame <= asset->numFrames; ++frame)
            if (auto& items = frames[frameKey(asset->artAssetId(), frame)]; items.empty())
                items = takeItemsToBake(*asset, frame);
        asset->ready = true;
    }
    // The textures are handed over before the event, so that listeners can find them.
    SimpleTextureManager::instance().addBundledAssets(BundleDynamicAtlas::makeBundledAtlas(frames));
    _preloadItems.clear();
    _mayBake = false;
    _awaitingObjects = true; // art that comes later must not pass for the next place's
    _events.dispatchEvent(Event::COMPLETE);
}

/// A frame that would fail the whole bake, being empty or too large, is baked as the placeholder.
TextureItems ArtDirectory::takeItemsToBake(ArtAsset& asset, int frame) {
    const auto key = frameKey(asset.artAssetId(), frame);
    BundleDynamicAtlas::Frames alone;
    // The frame is laid out on its own as a trial. The layout is thrown away; only whether it
    // throws matters, so one bad frame cannot spoil the sheets of the rest.
    auto& items = alone[key] = std::move(_preloadItems[key]);
    try {
        BundleDynamicAtlas::layOutSheets(alone);
    } catch (const std::runtime_error& error) {
        Log::error(fmt::format("ArtDirectory - cannot bake {}: {}", key, error.what()));
        items = {asset.usePlaceholder(frame)};
    }
    return std::move(items);
}

void ArtDirectory::clear() {
    SimpleTextureManager::instance().clear();
    for (const auto& [id, asset] : std::exchange(_assets, {}))
        asset->dispose();
    // A preload asset that was replaced under its id is found only in this list. One that is in
    // both lists is disposed twice, which does no more than once.
    for (const auto& asset : std::exchange(_preloadAssets, {}))
        asset->dispose();
    _preloadItems.clear();
    _awaitingObjects = true;
}

} // namespace mirel::gpurenderer
