/*
 * Keeps typed values under text keys, in a map with a separate entry count beside it. The setters
 * wrap their argument as a KPLXValue and hand it to store(), which changes map and count together;
 * remove() undoes both. The getters by key look the entry up with find() and answer it only as
 * their own kind, so a missing key and a value of another kind look alike to the caller. JSON
 * input goes through store() as well, while JSON and text output walk the map in its order.
 */
#include "kplx/types/KPLXDictionary.h"

#include "kplx/types/KPLXArray.h"
#include "kplx/types/KPLXRequest.h"
#include "kplx/types/KPLXResult.h"
#include "kplx/utils/DataUtils.h"

namespace mirel::kplx {
namespace {

KPLXStatus invalidArgument() {
    return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
}

} // namespace

KPLXStatus KPLXDictionary::store(std::string_view key, KPLXValue value) {
    // The test has to come before set(), after which the key would be present either way. Two
    // stores under "a" therefore count as one entry.
    if (!_dictionary.contains(key))
        ++_numCount;
    _dictionary.set(key, std::move(value));
    return KPLXStatus(KPLXStatus::SUCCESS);
}

// Only a missing text is refused; an empty one is a value and is stored.
KPLXStatus KPLXDictionary::setValue(std::string_view key, std::optional<std::string> value) {
    if (key.empty() || !value)
        return invalidArgument();
    return store(key, std::move(*value));
}

KPLXStatus KPLXDictionary::setValueFromInt(std::string_view key, std::int32_t value) {
    if (key.empty())
        return invalidArgument();
    // A double holds each 32-bit integer exactly, so even 2147483647 is stored without rounding.
    return store(key, static_cast<double>(value));
}

KPLXStatus KPLXDictionary::setValueFromDictionary(std::string_view key, std::shared_ptr<KPLXDictionary> value) {
    // An absent dictionary becomes an empty value, not a KPLXObject around a null pointer. The key
    // exists from then on and counts in size().
    if (!value)
        return store(key, std::monostate());
    return store(key, KPLXObject(std::move(value)));
}

KPLXStatus KPLXDictionary::setValueFromArray(std::string_view key, std::optional<Value> list) {
    if (key.empty() || !list || !list->isList())
        return invalidArgument();
    return store(key, std::move(*list));
}

KPLXStatus KPLXDictionary::setValueFromKPLXArray(std::string_view key, std::shared_ptr<KPLXArray> value) {
    if (key.empty() || !value)
        return invalidArgument();
    return store(key, KPLXObject(std::move(value)));
}

KPLXStatus KPLXDictionary::setValueFromRequest(std::string_view key, std::shared_ptr<KPLXRequest> value) {
    if (key.empty() || !value)
        return invalidArgument();
    return store(key, KPLXObject(std::move(value)));
}

KPLXStatus KPLXDictionary::setValueAsKPLXStatus(std::string_view key, std::optional<KPLXStatus> value) {
    if (key.empty() || !value)
        return invalidArgument();
    return store(key, *value);
}

KPLXStatus KPLXDictionary::setValueAsKPLXAggregateStatus(std::string_view key,
                                                         std::shared_ptr<KPLXAggregateStatus> value) {
    if (key.empty() || !value)
        return invalidArgument();
    return store(key, KPLXObject(std::move(value)));
}

std::optional<std::string> KPLXDictionary::getValue(std::string_view key) const {
    const auto* found = find(key);
    if (!found || !found->text())
        return std::nullopt;
    return *found->text();
}

std::int32_t KPLXDictionary::getValueAsInt(std::string_view key) const {
    const auto* found = find(key);
    // A stored 0 and a missing key both answer 0; getValueType() tells them apart, giving
    // "undefined" for the missing key.
    return found ? found->integer().value_or(0) : 0;
}

std::shared_ptr<KPLXDictionary> KPLXDictionary::getValueAsDictionary(std::string_view key) const {
    const auto* found = find(key);
    return found ? found->as<KPLXDictionary>() : nullptr;
}

std::optional<Value> KPLXDictionary::getValueAsArray(std::string_view key) const {
    const auto* found = find(key);
    // The order matters: plain() is asked only of an entry that was found, and isList() only of a
    // plain value.
    if (!found || !found->plain() || !found->plain()->isList())
        return std::nullopt;
    return *found->plain();
}

std::shared_ptr<KPLXArray> KPLXDictionary::getValueAsKPLXArray(std::string_view key) const {
    const auto* found = find(key);
    return found ? found->as<KPLXArray>() : nullptr;
}

std::shared_ptr<KPLXRequest> KPLXDictionary::getValueAsRequest(std::string_view key) const {
    const auto* found = find(key);
    return found ? found->as<KPLXRequest>() : nullptr;
}

std::optional<KPLXStatus> KPLXDictionary::getValueAsKPLXStatus(std::string_view key) const {
    const auto* found = find(key);
    if (!found || !found->status())
        return std::nullopt;
    return *found->status();
}

std::shared_ptr<KPLXAggregateStatus> KPLXDictionary::getValueAsKPLXAggregateStatus(std::string_view key) const {
    const auto* found = find(key);
    return found ? found->as<KPLXAggregateStatus>() : nullptr;
}

std::string KPLXDictionary::getValueType(std::string_view key) const {
    const auto* found = find(key);
    return found ? found->kind() : "undefined";
}

KPLXStatus KPLXDictionary::remove(std::string_view key) {
    // The count goes down only after a real erase, so removing a key twice cannot take the
    // unsigned _numCount below 0, where it would wrap.
    if (!_dictionary.erase(key))
        return invalidArgument();
    --_numCount;
    return KPLXStatus(KPLXStatus::SUCCESS);
}

// Level 1 indents by 4 spaces and level 2 by 8, and each value gets the next level for its own
// text. The newline after each entry puts the closing line of toString() on a row of its own.
std::string KPLXDictionary::describeEntries(int spacesLevel) const {
    std::string text;
    for (const auto& [key, value] : _dictionary)
        text += std::string(4 * spacesLevel, ' ') + key + ": " + value.toString(spacesLevel + 1) + "\n";
    return text;
}

std::string KPLXDictionary::toString(int spacesLevel) const {
    if (isEmpty())
        return "[KPLXDictionary: empty]";
    return "[KPLXDictionary]:\n" + describeEntries(spacesLevel) + "[end KPLXDictionary]";
}

std::optional<Value> KPLXDictionary::toJSONImpl() const {
    Value members = Value::map();
    for (const auto& [key, value] : _dictionary)
        members.set(key, value.toJson());
    return members;
}

KPLXStatus KPLXDictionary::fromJSONImpl(Value& object) {
    // Nothing is cleared first, so entries already held stay, and a key that comes again is not
    // counted twice.
    for (auto& [key, member] : object.editMembers()) {
        // A member that throws ends the load with INTERNAL_ERROR, but those before it remain
        // stored: with a, b and c and a failure at b, a is kept and c is never reached.
        try {
            store(key, DataUtils::initializeFromObject(member));
        } catch (const std::exception& error) {
            KPLXTrace::line(std::string("error is: ") + error.what());
            return KPLXStatus(KPLXStatus::INTERNAL_ERROR);
        }
    }
    return KPLXStatus(KPLXStatus::SUCCESS);
}

} // namespace mirel::kplx
