#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Value.h"
#include "kplx/types/KPLXEnums.h"

#include <memory>
#include <variant>

namespace mirel::kplx {

class KPLXSerializable;
using KPLXObject = std::shared_ptr<KPLXSerializable>;

/// What a container holds: nothing, a text, a number, a plain JSON list or object, a typed value, or a
/// status. Integers are numbers that happen to be whole.
struct KPLXValue : std::variant<std::monostate, std::string, double, Value, KPLXObject, KPLXStatus> {
    using variant::variant;

    bool isAbsent() const { return std::holds_alternative<std::monostate>(*this); }
    const std::string* text() const { return std::get_if<std::string>(this); }
    const double* number() const { return std::get_if<double>(this); }
    const Value* plain() const { return std::get_if<Value>(this); }
    const KPLXStatus* status() const { return std::get_if<KPLXStatus>(this); }
    template <class T>
    std::shared_ptr<T> as() const {
        const auto* object = std::get_if<KPLXObject>(this);
        return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
    }

    /// A whole number within 32 bits, else none.
    std::optional<std::int32_t> integer() const;
    /// "string", "number", "object", or "undefined" for nothing.
    std::string kind() const;
    /// The JSON form: typed values in theirs, a status as its number, nothing as null.
    Value toJson() const;
    /// The text form; nested containers at `spacesLevel`.
    std::string toString(int spacesLevel) const;
};

/// A typed value of the social SDK. It writes itself as a JSON object whose "type" names its class, and
/// reads itself only from an object whose "type" does.
class KPLXSerializable {
public:
    static constexpr std::string_view JSON_TYPE_KEY = "type";

    virtual ~KPLXSerializable() = default;

    virtual std::string getJSONObjectType() const { return "KPLXSerializable"; }

    /// The members and "type"; none when the class writes nothing.
    std::optional<Value> toJSON(std::string_view key = {}) const;
    std::string toJSONString() const;

    /// Takes "type" out of `value` when it names this class, so the same parsed object cannot be read twice.
    KPLXStatus fromJSON(Value& value);
    /// URI-decodes the text as a whole URI and parses it first.
    KPLXStatus fromJSONString(std::string_view text);

    virtual std::string toString() const { return "[" + getJSONObjectType() + "]"; }

protected:
    virtual std::optional<Value> toJSONImpl() const;
    virtual KPLXStatus fromJSONImpl(Value& object);
};

/// Lines for the developer's eyes, in the game's log at its debug level. The latest are kept for tests to
/// read.
class KPLXTrace : public Singleton<KPLXTrace> {
public:
    static void line(const std::string& text);
    const Strings& recent() const { return _recent; }
    bool saw(std::string_view part) const;
    void clear() { _recent.clear(); }

private:
    Strings _recent;
};

} // namespace mirel::kplx
