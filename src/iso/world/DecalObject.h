#pragma once

#include "engine/place/GameObject.h"

namespace mirel::iso {

/// A picture that lies on the ground, behind all that stands on it.
class DecalObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "DecalObject";

    /// A decal has a fixed height, never blocks and is in no atlas, whatever the setup says.
    explicit DecalObject(Setup setup, std::string decalUid = {});

    std::string_view objType() const override { return OBJ_TYPE; }
    std::string contentUid() const override { return decalUid; }

    /// Centres the art on the tile.
    void setAsset(const std::string& assetName, const std::string& assetURL) override;

    /// Its row in the table "Decal".
    std::string decalUid;
};

} // namespace mirel::iso
