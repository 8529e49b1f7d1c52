#pragma once

#include <cstdint>
#include <string>

namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel {

/// A reward or an unlock, as a list shows it.
struct GenericItemVO {
    static constexpr const char* REWARD = "REWARD";
    static constexpr const char* UNLOCK = "UNLOCK";

    /// Owned by its codec.
    const model::PlayerScalarItemType* scalar = nullptr;
    std::string uid;
    std::string type;
    std::uint32_t quantity = 0;
    int sortOrder = 0;

    std::string toString() const { return quantity > 0 ? std::to_string(quantity) + "*" + uid : uid; }
};

} // namespace mirel
