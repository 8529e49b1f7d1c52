#pragma once

#include "engine/assets/AssetLibraryBase.h"

namespace mirel::engine {

/// One kind of ground. A map names it by its index.
class TileStyle : public EventDispatcher, public IAsset {
public:
    TileStyle(int index, std::string address, bool blocking, std::string name);

    int index() const { return _index; }
    /// Nothing walks or is placed on it.
    bool isBlocking() const { return _blocking; }
    /// The art id of its tile sheet.
    const std::string& assetName() const { return _name; }
    /// The name up to its first "_": "grass_2" is of the group "grass".
    std::string tileGroup() const { return before(_name, "_"); }

    void changeStyleInfo(std::string address, bool blocking, std::string name);

    /// Registers the tile sheet for preloading, unless art of that name is known.
    void initialize() const;
    void reset() { _loaded = false; }

    std::string assetID() const override { return std::to_string(_index); }
    std::string moduleID() const override { return {}; }
    bool isLoaded() const override { return _loaded; }
    const AssetEnum& getType() const override { return AssetEnum::ASSET_TILETYPE; }

private:
    int _index;
    std::string _address;
    bool _blocking;
    std::string _name;
    bool _loaded = false;
};

} // namespace mirel::engine
