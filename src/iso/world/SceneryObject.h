#pragma once

#include "engine/place/GameObject.h"

namespace mirel::iso {

/// A piece of the shroud around the map.
// TODO: its own arguments and its tint.
class SceneryObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "SceneryObject";

    using GameObject::GameObject;

    std::string_view objType() const override { return OBJ_TYPE; }
};

} // namespace mirel::iso
