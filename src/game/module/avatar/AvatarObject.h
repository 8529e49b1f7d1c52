#pragma once

#include <string>

namespace mirel::game {

/// A character that stands in the place.
// TODO: all of it.
class AvatarObject {
public:
    const std::string& objectId() const { return _objectUID; }
    /// Its row in the table "Avatars".
    const std::string& objectUID() const { return _objectUID; }

    void addIndicator(std::string_view /*indicatorClass*/) {}
    void removeIndicator(bool /*removeSpecial*/ = false) {}

private:
    std::string _objectUID;
};

} // namespace mirel::game
