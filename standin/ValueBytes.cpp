/*
 * Weighs a value by walking it depth first, each part adding its own size and its text to one
 * shared total.
 */
#include "ValueBytes.h"

namespace mirel::standin {

std::size_t bytesHeld(const Value& value, std::size_t limit) {
    std::size_t held = 0;
    const auto count = [&](const auto& self, const Value& part) -> bool {
        held += sizeof(Value) + (part.isText() ? part.text().size() : 0);
        // True stops every level of the walk, so the total returned may pass the limit by the last
        // part and key.
        if (held > limit)
            return true;
        if (part.isList()) {
            for (const auto& item : part.items())
                if (self(self, item))
                    return true;
        } else if (part.isMap()) {
            for (const auto& [key, member] : part.members()) {
                held += key.size();
                if (self(self, member))
                    return true;
            }
        }
        return false;
    };
    count(count, value);
    return held;
}

} // namespace mirel::standin
