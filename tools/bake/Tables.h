#pragma once

#include "base/Value.h"

#include <string>
#include <string_view>

namespace mirel::bake {

inline constexpr const char* BASE_PATCH = "patches/base.json";

/// A content row, with the source file that it came from.
struct Row {
    std::string source;
    std::string sheet;
    Value cells;

    std::string uid() const { return cells["uid"].toText(); }

    /// The cell of a field, whatever marks its column's name carries; null when there is none.
    const Value& cell(std::string_view field) const;

    /// How a message names the row.
    std::string where() const;
};

/// A column's name taken apart: "[steps@SequenceStep]" is a list, the field "steps", and refers to that
/// sheet.
struct Column {
    explicit Column(std::string_view name);

    /// The texts in a cell of this column: one, or the items of a list, or none when it is empty.
    Strings valuesOf(const Value& cell) const;

    std::string field;
    std::string sheet;
    bool isList;
};

/// The rows of all sources, merged by sheet. Keys of "Strings" match without regard to case, as in the game.
class Tables {
public:
    using Sheet = OrderedMap<Row>;

    /// Fails for a row without a uid, and for a uid that its sheet has already.
    Result<void> add(Row row);

    const Row* find(std::string_view sheet, std::string_view uid) const;

    /// Whether any sheet but "Strings" has that uid.
    bool defines(std::string_view uid) const;

    /// Empty for an unknown sheet.
    const Sheet& sheet(std::string_view name) const;
    const OrderedMap<Sheet>& sheets() const { return _sheets; }

    /// In the form in which the game reads it.
    std::string toPatch() const;

private:
    OrderedMap<Sheet> _sheets;
};

} // namespace mirel::bake
