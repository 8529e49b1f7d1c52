#pragma once

#include "engine/assets/Enum.h"

namespace mirel::engine {

/// The kinds of engine assets. The values below are the only ones: the constructor is private.
class AssetEnum : public Enum {
public:
    static const AssetEnum ASSET_TEMPLATE, ASSET_SCRIPT, ASSET_SOUND, ASSET_SPRITE, ASSET_TILE, ASSET_MODULE,
        ASSET_PLACE, ASSET_GATE, ASSET_WINSTYLE, ASSET_LAYOUT, ASSET_CSS, ASSET_TILETYPE, ASSET_OBJECT,
        ASSET_FOLDER, ASSET_MANAGER;

    const int ID;
    const std::string_view type;
    const std::string_view description;
    const std::string_view imageicon;

private:
    constexpr AssetEnum(int id, std::string_view type, std::string_view description)
        : Enum(type), ID(id), type(type), description(description) {}
};

} // namespace mirel::engine
