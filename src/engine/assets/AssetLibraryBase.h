#pragma once

#include "base/Events.h"
#include "engine/assets/AssetEnum.h"

namespace mirel::engine {

class ISimpleAsset {
public:
    virtual ~ISimpleAsset() = default;
    virtual const AssetEnum& getType() const = 0;
};

/// Something that the engine loads.
class IAsset : public ISimpleAsset {
public:
    virtual std::string assetID() const = 0;
    virtual std::string moduleID() const = 0;
    virtual bool isLoaded() const = 0;
};

/// A source of assets to load.
class IGatherAssets : public ISimpleAsset {
public:
    virtual std::vector<std::shared_ptr<IAsset>> getResourceArray() const = 0;
};

class IAssetLibrary {
public:
    virtual ~IAssetLibrary() = default;
    virtual void addAsset(std::shared_ptr<IAsset> asset) = 0;
    virtual void removeAsset(const IAsset& asset) = 0;
    virtual std::shared_ptr<IAsset> getAssetByID(std::string_view id) const = 0;
};

/// Keeps assets by id, and sends "change" when they change.
class AssetLibraryBase : public EventDispatcher, public IGatherAssets, public IAssetLibrary {
public:
    const AssetEnum& getType() const override { return AssetEnum::ASSET_MANAGER; }
    virtual std::string assetName() const { return {}; }

    /// In no fixed order.
    std::vector<std::shared_ptr<IAsset>> getResourceArray() const override;

    /// Both replace an earlier asset of the same id.
    void addAsset(std::shared_ptr<IAsset> asset) override { setAsset(std::move(asset)); }
    void setAsset(std::shared_ptr<IAsset> asset);

    void removeAsset(const IAsset& asset) override { removeAssetByID(asset.assetID()); }
    void removeAssetByID(const std::string& id);
    std::shared_ptr<IAsset> getAssetByID(std::string_view id) const override;
    void forceReload() { dispatchEvent(Event::CHANGE); }

protected:
    /// Sends no "change".
    void clearStorage();

    Strings _folders;
    bool _foldersInitialized = false;

private:
    StringMap<std::shared_ptr<IAsset>> _storage;
};

} // namespace mirel::engine
