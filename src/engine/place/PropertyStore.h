#pragma once

#include "base/Text.h"

#include <optional>

namespace mirel::engine {

using ObjectProperties = StringMap<std::string>;

/// The text properties of a world object, which the "O_PROP" tag sets.
class PropertyStore {
public:
    void addData(const std::string& key, std::string value) { _properties[key] = std::move(value); }

    std::optional<std::string> getData(std::string_view key) const {
        const auto found = _properties.find(key);
        return found != _properties.end() ? std::optional(found->second) : std::nullopt;
    }

    /// The values, in no fixed order.
    Strings getProperties() const {
        Strings values;
        for (const auto& [key, value] : _properties)
            values.push_back(value);
        return values;
    }

    const ObjectProperties& getPropertyObject() const { return _properties; }

private:
    ObjectProperties _properties;
};

} // namespace mirel::engine
