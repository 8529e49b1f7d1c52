/*
 * Stores assets under their own ids and tells listeners about each one set or removed, while
 * clearing stays silent.
 */
#include "engine/assets/AssetLibraryBase.h"

namespace mirel::engine {

std::vector<std::shared_ptr<IAsset>> AssetLibraryBase::getResourceArray() const {
    std::vector<std::shared_ptr<IAsset>> assets;
    for (const auto& [id, asset] : _storage)
        assets.push_back(asset);
    return assets;
}

void AssetLibraryBase::setAsset(std::shared_ptr<IAsset> asset) {
    // Read before the move, which leaves `asset` empty. The asset must not be null.
    const auto id = asset->assetID();
    _storage[id] = std::move(asset);
    dispatchEvent(Event::CHANGE);
}

void AssetLibraryBase::removeAssetByID(const std::string& id) {
    _storage.erase(id);
    // Sent for an unknown id too, when nothing was erased.
    dispatchEvent(Event::CHANGE);
}

std::shared_ptr<IAsset> AssetLibraryBase::getAssetByID(std::string_view id) const {
    const auto found = _storage.find(id);
    return found != _storage.end() ? found->second : nullptr;
}

void AssetLibraryBase::clearStorage() {
    _folders.clear();
    _foldersInitialized = false;
    _storage.clear();
}

} // namespace mirel::engine
