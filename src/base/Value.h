#pragma once

#include "base/Numbers.h"
#include "base/OrderedMap.h"
#include "base/Result.h"
#include "base/Text.h"

#include <iosfwd>
#include <optional>

namespace mirel {

/// Dynamic data: null, a boolean, a number, a text, a list, or a map in insertion order. Copies are deep.
///
/// Reading never fails and never inserts: what is absent, or asked of the wrong kind, reads as null, so
/// `reply["result"]["player"]["name"].toText()` is safe on any reply.
class Value {
public:
    enum class Type : std::uint8_t { Null, Bool, Number, Text, List, Map };
    using List = std::vector<Value>;
    using Map = OrderedMap<Value>;

    Value() noexcept {}
    Value(std::nullptr_t) noexcept {}
    template <class Number>
    requires std::is_arithmetic_v<Number> Value(Number number)
    noexcept
        : _type(std::is_same_v<Number, bool> ? Type::Bool : Type::Number),
          _number(static_cast<double>(number)) {}
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);
    Value(List items);
    Value(const Strings& texts);
    Value(Map members);
    template <class T>
    Value(const std::optional<T>& optional) : Value(optional ? Value(*optional) : Value()) {}

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();

    /// `Value::list({1, "two"})` and `Value::map({{"id", 7}, {"uid", "bakery"}})`.
    static Value list(std::initializer_list<Value> items = {});
    static Value map(std::initializer_list<std::pair<std::string_view, Value>> members = {});

    Type type() const { return _type; }
    bool isNull() const { return _type == Type::Null; }
    bool isBool() const { return _type == Type::Bool; }
    bool isNumber() const { return _type == Type::Number; }
    bool isText() const { return _type == Type::Text; }
    bool isList() const { return _type == Type::List; }
    bool isMap() const { return _type == Type::Map; }

    /// False for null, false, 0, NaN and ""; true for all else, "false" and empty lists included.
    bool truthy() const;

    /// Texts are read whole, booleans are 0 and 1, and lists and maps are NaN. Null gives `ifNull`.
    double toNumber(double ifNull = 0) const;
    std::int32_t toInt(std::int32_t ifNull = 0) const;
    std::uint32_t toUint(std::uint32_t ifNull = 0) const;

    /// Numbers print at their shortest, lists join with "," and maps print as JSON. Null gives `ifNull`.
    std::string toText(std::string_view ifNull = "") const;

    /// The items of a list, each as text.
    Strings toStrings() const;

    /// The content without conversion; empty for any other kind.
    const std::string& text() const;
    const List& items() const;
    const Map& members() const;

    /// The number of items or members.
    std::size_t size() const;

    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);

    /// Writing first turns a value of any other kind into an empty map or list. `set` and `push` answer this
    /// value, for chaining; `slot` answers the member, which it adds as null when it is absent.
    Value& set(std::string_view key, Value value);
    Value& push(Value item);
    Value& slot(std::string_view key);
    bool erase(std::string_view key);
    List& editItems();
    Map& editMembers();

    /// Strict: 1 is not "1". The order of a map's members does not count.
    bool operator==(const Value& other) const;

private:
    void take(Value&& other) noexcept;
    void reset() noexcept;

    Type _type = Type::Null;
    union {
        double _number = 0;
        std::string _text;
        List* _list;
        Map* _map;
    };
};

/// Refuses malformed text, and nesting deeper than any honest document has.
Result<Value> parseJson(std::string_view text);

/// Compact unless `indent` is given. NaN and the infinities print as null.
std::string toJson(const Value& value, int indent = 0);

/// Prints JSON.
std::ostream& operator<<(std::ostream& stream, const Value& value);

} // namespace mirel
