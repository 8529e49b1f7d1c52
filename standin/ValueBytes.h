#pragma once

#include "base/Value.h"

#include <cstddef>

namespace mirel::standin {

/// The bytes that a value holds in memory: those of its texts and keys, and a value's own size for each of its
/// parts. It stops counting once it has passed `limit`, and copies and writes nothing, so that what a peer sent
/// costs no more to weigh than the limit.
std::size_t bytesHeld(const Value& value, std::size_t limit);

} // namespace mirel::standin
