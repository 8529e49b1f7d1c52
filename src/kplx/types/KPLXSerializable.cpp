/*
 * Gives the SDK's values their common JSON and text forms and keeps a short trace of debug lines.
 * The public toJSON and fromJSON handle the "type" member and leave the rest to the toJSONImpl and
 * fromJSONImpl of the class. KPLXValue tries its alternatives one by one and hands typed objects
 * on to those same methods.
 */
#include "kplx/types/KPLXSerializable.h"

#include "foundation/Log.h"
#include "kplx/utils/DataUtils.h"
#include "platform/Codecs.h"

#include <cmath>

namespace mirel::kplx {

constexpr std::size_t KEPT_TRACE_LINES = 64;

std::optional<std::int32_t> KPLXValue::integer() const {
    const double* found = number();
    if (!found || !std::isfinite(*found) || std::trunc(*found) != *found)
        return std::nullopt;
    // Checked before the cast, which is undefined for a double out of range. So 3.0 gives 3, while
    // 3.5 and 3000000000 give none.
    if (*found < INT32_MIN || *found > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*found);
}

std::string KPLXValue::kind() const {
    if (isAbsent())
        return "undefined";
    if (text())
        return "string";
    if (number())
        return "number";
    // Plain JSON, typed values and statuses are not told apart here.
    return "object";
}

Value KPLXValue::toJson() const {
    if (const auto* found = text())
        return *found;
    if (const auto* found = number())
        return *found;
    if (const auto* found = plain())
        return *found;
    if (const auto* found = status())
        return found->value();
    if (const auto object = as<KPLXSerializable>())
        return object->toJSON().value_or(Value());
    // Reached by an absent value, and also by a typed one whose pointer is null.
    return {};
}

std::string KPLXValue::toString(int spacesLevel) const {
    if (const auto* found = text())
        return *found;
    if (const auto* found = number())
        return mirel::toText(*found);
    if (const auto* found = plain())
        return mirel::toJson(*found);
    if (const auto* found = status())
        return found->toString();
    if (const auto object = as<KPLXSerializable>())
        return DataUtils::describe(*object, spacesLevel);
    return "undefined";
}

std::optional<Value> KPLXSerializable::toJSON(std::string_view) const {
    auto members = toJSONImpl();
    if (!members)
        return std::nullopt;
    // Set after the members, so the class name wins over a member called "type" that the class
    // wrote itself.
    members->set(JSON_TYPE_KEY, getJSONObjectType());
    return members;
}

std::string KPLXSerializable::toJSONString() const {
    return mirel::toJson(toJSON().value_or(Value()));
}

KPLXStatus KPLXSerializable::fromJSON(Value& value) {
    const Value& type = value[JSON_TYPE_KEY];
    if (!value.isMap() || !type.isText() || type.text().empty() || type.text() != getJSONObjectType())
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    // The reference `type` points into `value` and must not be used after this erase.
    value.erase(JSON_TYPE_KEY);
    return fromJSONImpl(value);
}

KPLXStatus KPLXSerializable::fromJSONString(std::string_view text) {
    auto parsed = parseJson(platform::decodeUri(text));
    if (!parsed)
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    return fromJSON(*parsed);
}

std::optional<Value> KPLXSerializable::toJSONImpl() const {
    KPLXTrace::line("Error: calling base KPLXSerializable toJSONImpl()");
    return std::nullopt;
}

KPLXStatus KPLXSerializable::fromJSONImpl(Value&) {
    KPLXTrace::line("Error: calling base KPLXSerializable fromJSONImpl()");
    return KPLXStatus(KPLXStatus::INTERNAL_ERROR);
}

void KPLXTrace::line(const std::string& text) {
    Log::debug("[KPLX] " + text);
    auto& recent = instance()._recent;
    recent.push_back(text);
    // The new line goes in first and the oldest then leaves, so at most 64 remain, oldest first.
    if (recent.size() > KEPT_TRACE_LINES)
        recent.erase(recent.begin());
}

bool KPLXTrace::saw(std::string_view part) const {
    return std::ranges::any_of(_recent, [&](const std::string& line) { return contains(line, part); });
}

} // namespace mirel::kplx
