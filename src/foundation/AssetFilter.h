#pragma once

#include "base/Value.h"

namespace mirel {

/// One test of one named property of an object.
struct AssetFilter {
    /// What makes the filter reject.
    enum Type { CONTAINS, EQUALS, LACKS, DIFFERS, AT_MOST, AT_LEAST };

    /// Reads a property of the object under test, and answers nothing when it has none of that name.
    using Properties = std::function<std::optional<Value>(const std::string& field)>;

    std::string field;
    std::string value;
    int type = EQUALS;

    /// True when no filter rejects. A property that holds nothing compares as "".
    static bool pass(const Properties& object, const std::vector<AssetFilter>& filters,
                     bool caseSensitive = false);

    bool rejects(const Value& property, bool caseSensitive) const;
};

} // namespace mirel
