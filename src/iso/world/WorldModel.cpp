/*
 * Stores strings by key; each write also resets the change timer, and an unknown key reads as
 * empty text.
 */
#include "iso/world/WorldModel.h"

namespace mirel::iso {

void WorldModel::setString(std::string_view key, std::string_view value) {
    _strings[key] = value;
    _changeTimer.reset();
}

std::string WorldModel::getString(std::string_view key) const {
    const auto* value = _strings.find(key);
    return value ? *value : std::string();
}

} // namespace mirel::iso
