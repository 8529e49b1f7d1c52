#include "base/Value.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace mirel {
namespace {

/// Copying, printing and destroying a Value recurse, so its depth must be bounded where it enters.
constexpr std::size_t MAX_DEPTH = 128;

/// Builds Values straight from the parser's events, with no document in between.
class ValueBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    Value root;
    std::string error;

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t&) override { return add(value); }
    bool string(string_t& value) override { return add(value); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Value::map()); }
    bool start_array(std::size_t) override { return open(Value::list()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override {
        _key = key;
        return true;
    }

    // A message such as "[id] syntax error - invalid literal; last read: 'x'" is cut to "syntax
    // error - invalid literal".
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& exception) override {
        // The rest quotes the input, which may hold secrets.
        error = before(after(exception.what(), "] "), "; last read");
        return false;
    }

private:
    // The first value becomes the root. Later ones go to the end of the innermost open list, or
    // under the last key read in a map.
    Value& place(Value value) {
        if (_open.empty())
            return root = std::move(value);
        Value& parent = *_open.back();
        return parent.isList() ? parent.editItems().emplace_back(std::move(value))
                               : parent.editMembers().set(_key, std::move(value));
    }

    bool add(Value value) {
        place(std::move(value));
        return true;
    }

    bool open(Value container) {
        // Tested before placing: 128 containers may be open at once, and the 129th ends the parse.
        if (_open.size() == MAX_DEPTH) {
            error = "nested too deeply";
            return false;
        }
        // The stored address stays good because the parent takes no further child until this one
        // is closed and popped.
        _open.push_back(&place(std::move(container)));
        return true;
    }

    bool close() {
        _open.pop_back();
        return true;
    }

    std::vector<Value*> _open;
    std::string _key;
};

nlohmann::ordered_json toDocument(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null:
        return nullptr;
    case Value::Type::Bool:
        return value.truthy();
    case Value::Type::Number: {
        const double number = value.toNumber();
        // Whole numbers are written without a fraction, so 3.0 prints as 3. NaN fails the
        // comparison, goes on as a real number and is printed as null.
        const bool whole = std::abs(number) < 1e18 && number == std::trunc(number);
        return whole ? nlohmann::ordered_json(toInt64(number)) : nlohmann::ordered_json(number);
    }
    case Value::Type::Text:
        return value.text();
    case Value::Type::List: {
        nlohmann::ordered_json::array_t items;
        for (const Value& item : value.items())
            items.push_back(toDocument(item));
        return items;
    }
    default: {
        // Keys are unique already, so append them and spare the ordered map its search.
        nlohmann::ordered_json::object_t members;
        members.reserve(value.size());
        for (const auto& [key, member] : value.members())
            members.emplace_back(key, toDocument(member));
        return members;
    }
    }
}

} // namespace

Result<Value> parseJson(std::string_view text) {
    ValueBuilder builder;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder))
        return Failure{builder.error};
    return std::move(builder.root);
}

std::string toJson(const Value& value, int indent) {
    // An indent of 0 becomes -1, which keeps everything on one line, while 0 itself would still
    // break lines. Invalid UTF-8 is replaced, since the default handler would throw.
    return toDocument(value).dump(indent > 0 ? indent : -1, ' ', false,
                                  nlohmann::json::error_handler_t::replace);
}

} // namespace mirel
