#pragma once

#include "engine/place/GameObject.h"

namespace mirel::iso {

/// A building, crop or decoration that stands in the place.
// TODO: all of it.
class BuildableObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "BuildableObject";
    /// How the "O_NEWOBJ" tag names this class.
    static constexpr std::string_view CLASS_NAME = "com.jastrel.tessark.iso.world.BuildableObject";

    using GameObject::GameObject;
    std::string_view objType() const override { return OBJ_TYPE; }

    /// Its row in the table "Buildable".
    const std::string& buildableUID() const { return _buildableUID; }

    void addIndicator(std::string_view /*indicatorClass*/) {}

private:
    std::string _buildableUID;
};

} // namespace mirel::iso
