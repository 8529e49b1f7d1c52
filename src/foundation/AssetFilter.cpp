#include "foundation/AssetFilter.h"

namespace mirel {

bool AssetFilter::pass(const Properties& object, const std::vector<AssetFilter>& filters,
                       bool caseSensitive) {
    return std::ranges::none_of(filters, [&](const AssetFilter& filter) {
        const auto property = object(filter.field);
        return !property || filter.rejects(*property, caseSensitive);
    });
}

bool AssetFilter::rejects(const Value& property, bool caseSensitive) const {
    const std::string actual = caseSensitive ? property.toText() : toUpper(property.toText());
    const std::string wanted = caseSensitive ? value : toUpper(value);
    switch (type) {
    case CONTAINS:
        return contains(actual, wanted);
    case EQUALS:
        return actual == wanted;
    case LACKS:
        return !contains(actual, wanted);
    case DIFFERS:
        return actual != wanted;
    case AT_MOST:
        return toNumber(actual) <= toNumber(wanted);
    case AT_LEAST:
        return toNumber(actual) >= toNumber(wanted);
    default:
        return false;
    }
}

} // namespace mirel
