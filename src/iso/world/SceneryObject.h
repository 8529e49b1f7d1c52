#pragma once

#include "engine/place/GameObject.h"

namespace mirel::iso {

/// A piece of the shroud around the map.
class SceneryObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "SceneryObject";

    /// The art must be registered already, and brings its own address; without it the object shows nothing.
    explicit SceneryObject(Setup setup, std::uint32_t tint = NO_TINT);

    std::string_view objType() const override { return OBJ_TYPE; }

private:
    void onCreated() override;

    std::uint32_t _initialTint;
};

} // namespace mirel::iso
