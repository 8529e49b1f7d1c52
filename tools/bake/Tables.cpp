/*
 * Gathers content rows into sheets by uid and writes them out as one patch. Rows enter through
 * add, which refuses a missing or repeated uid. Both add and find build their key with keyOf, so
 * they agree on how uids of "Strings" are folded.
 */
#include "Tables.h"

#include <fmt/format.h>

namespace mirel::bake {
namespace {

std::string keyOf(std::string_view sheet, std::string_view uid) {
    return sheet == "Strings" ? toLower(uid) : std::string(uid);
}

} // namespace

const Value& Row::cell(std::string_view field) const {
    // Column names may carry marks, so each is taken apart to compare: "steps" finds
    // "[steps@SequenceStep]".
    for (const auto& [name, value] : cells.members()) {
        if (Column(name).field == field)
            return value;
    }
    return cells[field];
}

std::string Row::where() const {
    return fmt::format("{}: {} \"{}\"", source, sheet, uid());
}

Column::Column(std::string_view name) : isList(name.starts_with('[') && name.ends_with(']')) {
    const auto pieces = split(isList ? name.substr(1, name.size() - 2) : name, "@");
    field = pieces[0];
    sheet = pieceAt(pieces, 1);
}

Strings Column::valuesOf(const Value& cell) const {
    if (cell.isList())
        return cell.toStrings();
    if (!cell.truthy())
        return {};
    // Only a list column is split at spaces: "a b" gives two texts there, and one text in a plain
    // column.
    return isList ? split(cell.toText(), " ") : Strings{cell.toText()};
}

Result<void> Tables::add(Row row) {
    if (row.uid().empty())
        return Failure{fmt::format("a row of {} has no uid: {}", row.sheet, toJson(row.cells))};
    if (const Row* first = find(row.sheet, row.uid()))
        return Failure{
            fmt::format("{} \"{}\" is defined in {} already", row.sheet, row.uid(), first->source)};
    // The key and the sheet are looked up before the row is moved away, since both read from it.
    const auto key = keyOf(row.sheet, row.uid());
    auto& rows = _sheets[row.sheet];
    rows.set(key, std::move(row));
    return {};
}

const Row* Tables::find(std::string_view sheetName, std::string_view uid) const {
    return sheet(sheetName).find(keyOf(sheetName, uid));
}

bool Tables::defines(std::string_view uid) const {
    // The uid can be looked up as it stands, because the one sheet with folded keys is passed
    // over.
    return std::ranges::any_of(
        _sheets, [&](const auto& entry) { return entry.first != "Strings" && entry.second.contains(uid); });
}

const Tables::Sheet& Tables::sheet(std::string_view name) const {
    // Static, so that the reference returned for an unknown sheet stays valid.
    static const Sheet EMPTY;
    const Sheet* found = _sheets.find(name);
    return found ? *found : EMPTY;
}

std::string Tables::toPatch() const {
    Value patch;
    Value& objects = patch.slot("content").slot("objects") = Value::map();
    for (const auto& [name, rows] : _sheets) {
        for (const auto& [key, row] : rows)
            objects.slot(name).push(row.cells);
    }
    return toJson(patch);
}

} // namespace mirel::bake
