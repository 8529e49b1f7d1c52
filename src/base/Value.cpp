/*
 * Holds one of six kinds of data in a union tagged by `_type`: a text sits in place, while a list
 * or map sits behind an owning pointer. The union's members are built and destroyed by hand, so
 * `_type` has to name the live one. `take` and `reset` do this work for moving, assigning and
 * destroying. Accessors asked for the wrong kind answer a shared empty object, while writes pass
 * through `editItems` or `editMembers`, which first replace a value of another kind.
 */
#include "base/Value.h"

#include <memory>
#include <ostream>

namespace mirel {
namespace {

template <class T>
const T& none() {
    // One constant per type, kept to the end of the program, so that accessors can return a
    // reference even when there is nothing to refer to.
    static const T empty{};
    return empty;
}

} // namespace

Value::Value(const char* text) : Value(std::string(text)) {}
Value::Value(std::string text) : _type(Type::Text), _text(std::move(text)) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
Value::Value(List items) : _type(Type::List), _list(new List(std::move(items))) {}
Value::Value(const Strings& texts) : Value(List(texts.begin(), texts.end())) {}
Value::Value(Map members) : _type(Type::Map), _map(new Map(std::move(members))) {}

// The union starts out holding `_number`, so a text must be constructed in place: assigning to
// `_text` would use a string that does not exist yet.
Value::Value(const Value& other) : _type(other._type) {
    if (isText())
        std::construct_at(&_text, other._text);
    else if (isList())
        _list = new List(*other._list);
    else if (isMap())
        _map = new Map(*other._map);
    else
        _number = other._number;
}

Value::Value(Value&& other) noexcept {
    take(std::move(other));
}

// `other` is a separate value before `reset` runs, so a value can be assigned to itself, or
// replaced by a copy of its own member.
Value& Value::operator=(Value other) noexcept {
    reset();
    take(std::move(other));
    return *this;
}

Value::~Value() {
    reset();
}

// Overwrites the union without freeing anything, so this value must be new or just reset.
void Value::take(Value&& other) noexcept {
    _type = other._type;
    if (isText())
        std::construct_at(&_text, std::move(other._text));
    else if (isList())
        _list = std::exchange(other._list, nullptr);
    else if (isMap())
        _map = std::exchange(other._map, nullptr);
    else
        _number = other._number;
    // The source ends as null. Its list or map pointer is already nullptr, so this deletes nothing
    // that was handed over, but a moved-from text still needs its destructor.
    other.reset();
}

void Value::reset() noexcept {
    if (isText())
        std::destroy_at(&_text);
    else if (isList())
        delete _list;
    else if (isMap())
        delete _map;
    _type = Type::Null;
    _number = 0;
}

Value Value::list(std::initializer_list<Value> items) {
    return List(items);
}

Value Value::map(std::initializer_list<std::pair<std::string_view, Value>> members) {
    Map map;
    map.reserve(members.size());
    for (const auto& [key, value] : members)
        map.set(key, value);
    return map;
}

bool Value::truthy() const {
    if (isText())
        return !_text.empty();
    // Null and false keep 0 in `_number`, so the number's test covers them too.
    return isList() || isMap() || mirel::truthy(_number);
}

double Value::toNumber(double ifNull) const {
    if (isNumber() || isBool())
        return _number;
    if (isText())
        return mirel::toNumber(_text);
    // Only null takes the fallback; a list or map ends here as NaN.
    return isNull() ? ifNull : NOT_A_NUMBER;
}

std::int32_t Value::toInt(std::int32_t ifNull) const {
    return mirel::toInt(toNumber(ifNull));
}

std::uint32_t Value::toUint(std::uint32_t ifNull) const {
    return mirel::toUint(toNumber(ifNull));
}

std::string Value::toText(std::string_view ifNull) const {
    switch (_type) {
    case Type::Null:
        return std::string(ifNull);
    case Type::Number:
        return mirel::toText(_number);
    case Type::Text:
        return _text;
    case Type::List:
        // Nested lists flatten and nulls leave gaps: [1, [2, 3], null] becomes "1", "2,3" and "",
        // joined as "1,2,3,".
        return join(toStrings(), ",");
    default:
        return toJson(*this);
    }
}

Strings Value::toStrings() const {
    Strings texts;
    for (const Value& item : items())
        texts.push_back(item.toText());
    return texts;
}

const std::string& Value::text() const {
    return isText() ? _text : none<std::string>();
}

const Value::List& Value::items() const {
    return isList() ? *_list : none<List>();
}

const Value::Map& Value::members() const {
    return isMap() ? *_map : none<Map>();
}

std::size_t Value::size() const {
    // A text counts as 0, because `members` answers an empty map for it.
    return isList() ? _list->size() : members().size();
}

const Value& Value::operator[](std::string_view key) const {
    const Value* member = find(key);
    return member ? *member : none<Value>();
}

const Value& Value::operator[](std::size_t index) const {
    return index < items().size() ? items()[index] : none<Value>();
}

const Value* Value::find(std::string_view key) const {
    return isMap() ? _map->find(key) : nullptr;
}

Value* Value::find(std::string_view key) {
    return isMap() ? _map->find(key) : nullptr;
}

Value& Value::set(std::string_view key, Value value) {
    editMembers().set(key, std::move(value));
    return *this;
}

Value& Value::push(Value item) {
    editItems().push_back(std::move(item));
    return *this;
}

Value& Value::slot(std::string_view key) {
    return editMembers()[key];
}

bool Value::erase(std::string_view key) {
    // Unlike `set`, this does not turn another kind into a map.
    return isMap() && _map->erase(key);
}

Value::List& Value::editItems() {
    // The old content is dropped: pushing 1 onto the text "a" leaves a list that holds just 1.
    if (!isList())
        *this = list();
    return *_list;
}

Value::Map& Value::editMembers() {
    if (!isMap())
        *this = map();
    return *_map;
}

bool Value::operator==(const Value& other) const {
    if (_type != other._type)
        return false;
    if (isText())
        return _text == other._text;
    if (isList())
        return *_list == *other._list;
    // A value holding NaN is unequal even to itself, while two nulls compare 0 with 0 and are
    // equal.
    return isMap() ? *_map == *other._map : _number == other._number;
}

std::ostream& operator<<(std::ostream& stream, const Value& value) {
    return stream << toJson(value);
}

} // namespace mirel
