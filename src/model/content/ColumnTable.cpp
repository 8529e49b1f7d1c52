/*
 * Converts sheet values to the type of the field they are headed for and keeps each row class's
 * columns by name. A column's store function picks the `readInto` overload, and conversions to a
 * single value throw ContentError on a list or map.
 */
#include "model/content/ColumnTable.h"

#include "model/content/Codec.h"

namespace mirel::model {

namespace {

const Value& single(const Value& value) {
    if (value.isList() || value.isMap())
        throw ContentError("takes a single value");
    return value;
}

} // namespace

void Cell::readInto(std::string& field) const {
    field = single(_value).toText();
    // A field that keeps only the uid still leaves the row behind, as every reference does.
    if (_references)
        _references->getItem(field);
}

void Cell::readInto(double& field) const {
    field = single(_value).toNumber();
}

void Cell::readInto(std::int32_t& field) const {
    field = single(_value).toInt();
}

void Cell::readInto(std::uint32_t& field) const {
    field = single(_value).toUint();
}

void Cell::readInto(bool& field) const {
    field = single(_value).truthy();
}

BaseItem& Cell::referencedRow() const {
    if (!_references)
        throw ContentError("holds rows, so its name must end in \"@\" and their table");
    // A uid not yet in the table gets an empty row, so a reference may be read before the row it
    // names.
    return _references->getItem(single(_value).toText());
}

void Cell::forEachElement(const std::function<void(const Cell&)>& visit) const {
    if (_value.isList()) {
        for (const auto& element : _value.items())
            visit(Cell(element, _references));
        return;
    }
    // Null and empty text yield no elements, rather than one empty element.
    if (_value.isNull())
        return;
    const auto text = single(_value).toText();
    if (text.empty())
        return;
    for (auto& piece : split(text, " "))
        visit(Cell(Value(std::move(piece)), _references));
}

ColumnTable::ColumnTable(std::initializer_list<Column> own) {
    add(own);
}

ColumnTable::ColumnTable(const ColumnTable& inherited, std::initializer_list<Column> own)
    : _columns(inherited._columns) {
    // Must follow the copy of the inherited columns, so that own ones win.
    add(own);
}

const Column* ColumnTable::find(std::string_view name) const {
    const auto found = _columns.find(name);
    return found == _columns.end() ? nullptr : &found->second;
}

void ColumnTable::add(std::initializer_list<Column> own) {
    // The keys are views, so column names must outlive the table, as string literals do.
    for (const auto& column : own)
        _columns.insert_or_assign(column.name, column);
}

} // namespace mirel::model
