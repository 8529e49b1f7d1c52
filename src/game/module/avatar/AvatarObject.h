#pragma once

#include "engine/place/GameObject.h"

namespace mirel::game {

/// A character that stands in the place.
// TODO: all of it.
class AvatarObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "AvatarObject";
    /// How the "O_NEWOBJ" tag names this class.
    static constexpr std::string_view CLASS_NAME =
        "com.jastrel.tessark.game.module.avatar.object.AvatarObject";

    using GameObject::GameObject;
    std::string_view objType() const override { return OBJ_TYPE; }

    /// Its row in the table "Avatars".
    const std::string& objectUID() const { return _objectUID; }

    void addIndicator(std::string_view /*indicatorClass*/) {}
    void removeIndicator(bool /*removeSpecial*/ = false) {}

private:
    std::string _objectUID;
};

} // namespace mirel::game
