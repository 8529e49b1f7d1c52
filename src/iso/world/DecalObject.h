#pragma once

#include "engine/place/GameObject.h"

namespace mirel::iso {

/// A picture that lies on the ground.
// TODO: its own arguments, its depth and its centred art.
class DecalObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "DecalObject";

    using GameObject::GameObject;

    std::string_view objType() const override { return OBJ_TYPE; }
};

} // namespace mirel::iso
