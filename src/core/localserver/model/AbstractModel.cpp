/*
 * Turns stored values into typed members and back, and sends changes to the journal. The setters
 * log the new value first and then assign it through the log service, while loading a row or a
 * stored list writes the members directly. The column table that a model supplies drives loading,
 * setting by name and copying out, so one entry there serves all three.
 */
#include "core/localserver/model/AbstractModel.h"

#include "foundation/Log.h"

#include <cmath>
#include <fmt/core.h>

namespace mirel::localserver {

namespace {

template <class T>
T convert(const Value& value) {
    if constexpr (std::is_same_v<T, double>)
        return value.toNumber();
    else if constexpr (std::is_same_v<T, int>)
        return value.toInt();
    else if constexpr (std::is_same_v<T, bool>)
        return toFlag(value);
    else
        return value.toText();
}

template <class T>
Value outwardForm(const T& member) {
    if constexpr (std::is_same_v<T, double>)
        return std::isnan(member) ? Value() : Value(member);
    else if constexpr (std::is_same_v<T, std::string>)
        return textOrNull(member);
    else
        return member;
}

} // namespace

// The text "7" gives 7, while "2.5" and blank text give `NO_OBJECT`. Blank text is tested apart so
// that it can't pass as id 0 through its numeric form. NaN fails the comparison with 0.
ObjectId toObjectId(const Value& value) {
    const bool isGiven = value.isNumber() || !trimmed(value.text()).empty();
    const double number = value.toNumber();
    return isGiven && number >= 0 && number == std::floor(number) ? toInt64(number) : NO_OBJECT;
}

bool toFlag(const Value& value) {
    return value.truthy() && value.text() != "false" && value.text() != "0";
}

Value textOrNull(const std::string& text) {
    return text.empty() ? Value() : Value(text);
}

Value withoutNulls(Value map) {
    for (const std::string& key : map.members().keys()) {
        if (map[key].isNull())
            map.erase(key);
    }
    return map;
}

void AbstractModel::logNew(const std::string& placeId) const {
    log(LogObject::INSTANCE_MODIFIER, textOrNull(placeId), LogObject::NEW_OBJ);
}

void AbstractModel::logRemoval() const {
    log(LogObject::INSTANCE_MODIFIER, {}, LogObject::DELETE_OBJ);
}

void AbstractModel::log(std::string attribute, Value value, LogObject::Mode mode) const {
    LogService::instance().logObject(getLogKey(), std::move(attribute), std::move(value), mode);
}

void PersistedArray::fromString(const std::string& stored) {
    _entries = stored.empty() ? Strings() : split(stored, ",");
}

void PersistedArray::fromArray(Strings entries) {
    // Joining comes first, since the next line moves the entries away.
    _model.log(_attribute, join(entries, ","));
    _model.assign(_entries, std::move(entries));
}

void PersistedArray::push(std::string entry) {
    // Works on a copy, so that the current list stays intact for the undo step. With "a" and "b"
    // in the list, pushing "c" journals the whole text "a,b,c".
    Strings entries = _entries;
    entries.push_back(std::move(entry));
    fromArray(std::move(entries));
}

void RecordModel::init(const Value& row) {
    for (const Column& column : columns()) {
        const Value& value = row[column.name];
        if (!value.isNull())
            std::visit([&]<class T>(T RecordModel::*member) { this->*member = convert<T>(value); },
                       column.member);
    }
}

// True means that the name matched, not that the value was taken: a NaN for a number column is
// refused in `change` and still gives true.
bool RecordModel::setColumn(std::string_view name, const Value& value) {
    for (const Column& column : columns()) {
        if (column.name != name)
            continue;
        std::visit(
            [&]<class T>(T RecordModel::*member) { change(column.name, this->*member, convert<T>(value)); },
            column.member);
        return true;
    }
    return false;
}

Value RecordModel::columnValues() const {
    Value values = Value::map();
    for (const Column& column : columns())
        values.set(column.name,
                   std::visit([&](auto member) { return outwardForm(this->*member); }, column.member));
    return values;
}

// Only NaN and the infinities are turned down; the member then keeps its old value and no change
// is journaled.
bool RecordModel::isStorable(const char* column, const Value& value) const {
    if (!value.isNumber() || std::isfinite(value.toNumber()))
        return true;
    Log::error(fmt::format("Refusing to set {} of {} to {}", column, getLogKey(), value.toText()));
    return false;
}

} // namespace mirel::localserver
