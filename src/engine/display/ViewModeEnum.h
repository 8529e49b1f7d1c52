#pragma once

#include <array>
#include <string_view>

namespace mirel::engine {

/// The camera's view modes. The values below are the only ones, and are compared by identity.
class ViewModeEnum final {
public:
    static const ViewModeEnum TOP, TOP_ROTATED, STEPPED, SLOPED, FLAT_ISO, SIDE;

    /// The modes that a user may choose from.
    static std::array<const ViewModeEnum*, 5> getDataProvider();
    /// Null for an unknown id.
    static const ViewModeEnum* getModeByInt(int modeID);

    ViewModeEnum(const ViewModeEnum&) = delete;
    ViewModeEnum& operator=(const ViewModeEnum&) = delete;
    bool operator==(const ViewModeEnum& other) const { return this == &other; }

    const int modeID;
    const std::string_view label;
    const std::string_view iconKey;
    /// The view zoom moves in steps of this many 64ths.
    const unsigned resolutionLimit;

private:
    constexpr ViewModeEnum(int id, std::string_view label, std::string_view iconKey, unsigned resolutionLimit)
        : modeID(id), label(label), iconKey(iconKey), resolutionLimit(resolutionLimit) {}
};

} // namespace mirel::engine
