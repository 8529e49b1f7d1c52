#pragma once

#include "base/Tracked.h"
#include "engine/tags/TagFields.h"

namespace mirel::engine {

/// Handles the lines of one tag name. A handler that keeps no state is just a `Tag::Function`.
class Tag : public Tracked {
public:
    using Function = bool (*)(const TagFields& fields);

    explicit Tag(std::string_view name = "TAG_NAME") : TAG_NAME(name) {}

    /// Why the last line failed, for handlers that say.
    const std::string& error() const { return _error; }

    /// Applies one line, and answers whether it was valid.
    virtual bool exec(const TagFields& fields);

    /// Takes piece `number` of the `count` pieces of a line sent in chunks, and answers whether it accepts
    /// it.
    virtual bool part(int number, int count, std::string_view data);

    const std::string TAG_NAME;

protected:
    std::string _error;
};

} // namespace mirel::engine
