/*
 * Reads fields by index and tests for presence first, so a fallback replaces an absent field but
 * not an empty one.
 */
#include "engine/tags/TagFields.h"

namespace mirel::engine {

std::string TagFields::textOr(std::size_t index, std::string_view fallback) const {
    return has(index) ? text(index) : std::string(fallback);
}

double TagFields::number(std::size_t index, double fallback) const {
    return has(index) ? toNumber(text(index)) : fallback;
}

std::int32_t TagFields::integer(std::size_t index, std::int32_t fallback) const {
    return has(index) ? toInt(text(index)) : fallback;
}

Strings TagFields::list(std::size_t index) const {
    // "3,4" gives "3" and "4".
    return text(index).empty() ? Strings() : split(text(index), ",");
}

} // namespace mirel::engine
