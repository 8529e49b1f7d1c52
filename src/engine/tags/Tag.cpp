/*
 * Provides the defaults of a handler: exec() throws unless overridden, and part() logs and refuses
 * its chunk.
 */
#include "engine/tags/Tag.h"

#include "foundation/Log.h"

#include <stdexcept>

namespace mirel::engine {

bool Tag::exec(const TagFields&) {
    throw std::logic_error("You must override exec()");
}

bool Tag::part(int, int, std::string_view) {
    Log::info("part() not implemented for " + TAG_NAME);
    return false;
}

} // namespace mirel::engine
