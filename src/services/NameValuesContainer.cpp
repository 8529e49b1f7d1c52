/*
 * Gathers the pairs of an event and writes them as a query, checking for empty texts again at the
 * end because only `addPair` refuses them.
 */
#include "services/NameValuesContainer.h"

#include "base/Text.h"

namespace mirel::services {

bool NameValuesContainer::addPair(std::string name, std::string value) {
    if (name.empty() || value.empty())
        return false;
    _pairs.emplace_back(std::move(name), std::move(value));
    return true;
}

void NameValuesContainer::addNVC(const NameValuesContainer& other) {
    _pairs.insert(_pairs.end(), other._pairs.begin(), other._pairs.end());
}

std::string NameValuesContainer::toURL() const {
    Strings fields;
    for (const auto& [name, value] : _pairs) {
        if (!name.empty() && !value.empty())
            fields.push_back(percentEncode(name) + "=" + percentEncode(value));
    }
    // Without a usable pair the result is this text, never an empty string.
    return fields.empty() ? "NVC is empty" : join(fields, "&");
}

} // namespace mirel::services
