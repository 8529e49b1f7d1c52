/*
 * Holds start parameters that enter themselves in a shared index under their upper-cased names.
 * Values come in through `set`, directly or by name: it drops blanks, converts to the parameter's
 * type and replaces the old value only when the new one differs.
 */
#include "foundation/NetParameter.h"

#include "foundation/Log.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::shell {

namespace {

struct NetParameterIndex : Singleton<NetParameterIndex> {
    // Weak, so an entry may outlive its parameter; lookups must test it before use.
    OrderedMap<Weak<NetParameter>> byName;
};

constexpr std::string_view SECRET_NAMES[] = {"AUTHSECRET", "AUTHKEY", "SESSION", "RWTSESSION",
                                             "SNSAUTHCREDENTIALS"};

} // namespace

NetParameter::NetParameter(std::string_view name, Type type) : _name(toUpper(name)), _type(type) {
    NetParameterIndex::instance().byName.set(_name, this);
}

void NetParameter::set(const Value& value, bool permitBlanks) {
    if (value.isNull() || (!permitBlanks && !value.truthy()))
        return;

    Value converted = convert(value);
    if (converted.isNull())
        return Log::warn(fmt::format("NetParameter {} sent incorrect type {}", _name, value.toText()));
    if (converted == _value)
        return;

    _value = std::move(converted);
    if (!isSecret())
        Log::info(fmt::format("NetParameter {} set to {}", _name, stringValue()));
}

Value NetParameter::convert(const Value& value) const {
    if (_type == Type::TEXT)
        return value.toText();
    if (_type == Type::BOOLEAN)
        return value.truthy();
    // Text that is no number gives NaN, which is turned into null so that `set` warns and keeps
    // the former value.
    const double number = value.toNumber();
    return std::isnan(number) ? Value() : Value(number);
}

bool NetParameter::isSecret() const {
    return std::ranges::count(SECRET_NAMES, _name) > 0;
}

bool NetParameter::setParamByName(std::string_view name, const Value& value) {
    const auto* entry = NetParameterIndex::instance().byName.find(toUpper(name));
    NetParameter* parameter = entry ? entry->get() : nullptr;
    if (parameter)
        parameter->set(value);
    // True means that the name was found, not that the value was taken: `set` may have ignored or
    // refused it.
    return parameter != nullptr;
}

std::string NetParameter::debug() {
    std::string listing = "Parameter List \r";
    for (const auto& [name, parameter] : NetParameterIndex::instance().byName) {
        if (!parameter)
            continue;
        // A secret without a value is not masked, so the listing still shows whether it was set.
        const bool masked = parameter->isSecret() && parameter->hasValue();
        listing +=
            fmt::format("{} : {}\r", name, masked ? "********" : parameter->value().toText("undefined"));
    }
    return listing;
}

} // namespace mirel::shell
