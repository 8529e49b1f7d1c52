/*
 * Keeps the outcome of an operation per social network: a status for each, and one piece of data
 * for each, both keyed by the network's native name. KPLXResult checks its arguments and hands
 * statuses to its KPLXAggregateStatus and data to its KPLXDictionary. The aggregate splits a mask
 * into single networks when it stores, and keeps a list of them in setting order beside the
 * statuses. Missing arguments are answered with INVALID_ARGUMENT by the setters, and with null or
 * none by the data getters.
 */
#include "kplx/types/KPLXResult.h"

#include "kplx/types/KPLXArray.h"
#include "kplx/types/KPLXRequest.h"
#include "kplx/utils/DataUtils.h"

#include <cmath>

namespace mirel::kplx {
namespace {

KPLXStatus invalid() {
    return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
}

/// A status as the native half writes it: a whole number, or a text that holds one. Anything else cannot
/// be taken for success.
std::int32_t statusValueOf(const Value& value) {
    // NAN stands for a value that is neither number nor text, so that the check below turns it
    // down together with text that is no number.
    const double number = value.isNumber() ? value.toNumber() : value.isText() ? toNumber(value.text()) : NAN;
    // The range is checked before the cast, because converting a double outside the 32-bit range
    // is undefined. For example, 3 and "3" both give 3, while 3.5 gives GENERIC_ERROR.
    if (!std::isfinite(number) || std::trunc(number) != number || number < INT32_MIN || number > INT32_MAX)
        return KPLXStatus::GENERIC_ERROR;
    return static_cast<std::int32_t>(number);
}

// The key under which both classes store a network's entry. Networks without a native name all
// share the empty key.
std::string nameOf(const KPLXSocialNetwork& network) {
    return network.toNativeString().value_or("");
}

} // namespace

KPLXAggregateStatus::KPLXAggregateStatus(std::optional<KPLXSocialNetwork> network,
                                         std::optional<KPLXStatus> status) {
    // With only one of the two given, the aggregate starts empty, as if built by default.
    if (network && status)
        setStatusForNetwork(network, status);
}

KPLXStatus KPLXAggregateStatus::getStatusForNetwork(std::optional<KPLXSocialNetwork> network) const {
    if (!network)
        return invalid();
    // The mask's name is looked up as a single key. Unlike the setter, this does not split a mask
    // of several networks, so ask for one network at a time.
    return _status->getValueAsKPLXStatus(nameOf(*network)).value_or(KPLXStatus(KPLXStatus::NO_DATA_AVAILABLE));
}

// Walks the known networks and stores the status under each one whose bit is in the mask. With
// bits 1 and 4 belonging to two networks, a mask of 5 stores two entries and lists two networks.
// No network at all means every single one, whereas a mask that matches none stores nothing and
// gives GENERIC_ERROR.
KPLXStatus KPLXAggregateStatus::setStatusForNetwork(std::optional<KPLXSocialNetwork> network,
                                                    std::optional<KPLXStatus> status) {
    if (!status)
        return invalid();
    bool anySet = false;
    for (const std::int32_t single : KPLXSocialNetwork::networkValues()) {
        // MAX and ALL are not single networks; storing under them would add entries that belong to
        // no network.
        if (single == KPLXSocialNetwork::MAX || single == KPLXSocialNetwork::ALL)
            continue;
        if (network && (network->value() & single) == 0)
            continue;
        const KPLXSocialNetwork one(single);
        _status->setValueAsKPLXStatus(nameOf(one), status);
        // Appended without looking for an earlier entry, so the list grows with each call even
        // when the same network is set again.
        _associatedSocialNetworkMask.push_back(one);
        anySet = true;
    }
    return KPLXStatus(anySet ? KPLXStatus::SUCCESS : KPLXStatus::GENERIC_ERROR);
}

bool KPLXAggregateStatus::hasError() const {
    // Entries that hold something other than a status are passed over and do not count as errors.
    return std::ranges::any_of(_status->entries(), [](const auto& entry) {
        return entry.second.status() && !entry.second.status()->isSuccess();
    });
}

bool KPLXAggregateStatus::allFail() const {
    // Tells an empty aggregate apart from one full of failures: without it, a result with no
    // statuses would count as failed.
    bool anyStored = false;
    for (const auto& [key, value] : _status->entries()) {
        if (!value.status())
            continue;
        anyStored = true;
        if (value.status()->isSuccess())
            return false;
    }
    return anyStored;
}

std::string KPLXAggregateStatus::toString() const {
    Strings pairs;
    // Each status is looked up at this moment, so a network listed twice appears twice with the
    // status stored now.
    for (const auto& network : _associatedSocialNetworkMask)
        pairs.push_back(nameOf(network) + ": " + getStatusForNetwork(network).toString());
    return "[KPLXAggregateStatus: " + join(pairs, ", ") + "]";
}

std::optional<Value> KPLXAggregateStatus::toJSONImpl() const {
    return Value::map({{"mStatus", _status->toJSON().value_or(Value())}});
}

KPLXStatus KPLXAggregateStatus::fromJSONImpl(Value& object) {
    // What was held before is dropped first, so a read that finds no network leaves the aggregate
    // empty and answers INVALID_ARGUMENT.
    _associatedSocialNetworkMask.clear();
    _status = std::make_shared<KPLXDictionary>();
    KPLXStatus answer = invalid();
    for (const auto& [name, member] : object.members()) {
        std::optional<KPLXSocialNetwork> named;
        const auto& names = KPLXSocialNetwork::nativeNames();
        for (std::size_t index = 0; index < names.size(); ++index) {
            // A member matches when its name merely contains a native name. The loop does not stop
            // at the first match, so with several the last in the list of names wins.
            if (contains(name, names[index]))
                named = KPLXSocialNetwork(KPLXSocialNetwork::networkValues()[index]);
        }
        // Members that name no network are skipped. The answer is that of the last matching
        // member, not a summary of them all.
        if (named)
            answer = setStatusForNetwork(named, KPLXStatus(statusValueOf(member)));
    }
    return answer;
}

// None is ignored rather than clearing the mask, so a mask once set can be replaced but not
// removed here.
void KPLXResult::setAssociatedSocialNetwork(std::optional<KPLXSocialNetwork> network) {
    if (network)
        _snMask = network;
}

KPLXStatus KPLXResult::setStatusForNetwork(std::optional<KPLXSocialNetwork> network,
                                           std::optional<KPLXStatus> status) {
    // The aggregate takes a missing network to mean all of them; refusing it here keeps a caller
    // without a network from marking every one.
    if (!network || !status)
        return invalid();
    return _status->setStatusForNetwork(network, status);
}

KPLXStatus KPLXResult::getStatusForNetwork(std::optional<KPLXSocialNetwork> network) const {
    if (!network)
        return invalid();
    return _status->getStatusForNetwork(network);
}

KPLXStatus KPLXResult::setDictionaryForNetwork(std::optional<KPLXSocialNetwork> network,
                                               std::shared_ptr<KPLXDictionary> value) {
    if (!network || !value)
        return invalid();
    // Dictionaries, arrays and requests all go into the same dictionary under the same key, the
    // network's name. A network therefore has one place for its data, whichever setter is used.
    return _dictionary->setValueFromDictionary(nameOf(*network), std::move(value));
}

std::shared_ptr<KPLXDictionary> KPLXResult::getDictionaryForNetwork(std::optional<KPLXSocialNetwork> network) const {
    return network ? _dictionary->getValueAsDictionary(nameOf(*network)) : nullptr;
}

KPLXStatus KPLXResult::setArrayForNetwork(std::optional<KPLXSocialNetwork> network, std::optional<Value> list) {
    if (!network || !list)
        return invalid();
    return _dictionary->setValueFromArray(nameOf(*network), std::move(list));
}

std::optional<Value> KPLXResult::getArrayForNetwork(std::optional<KPLXSocialNetwork> network) const {
    return network ? _dictionary->getValueAsArray(nameOf(*network)) : std::nullopt;
}

KPLXStatus KPLXResult::setKPLXArrayForNetwork(std::optional<KPLXSocialNetwork> network,
                                              std::shared_ptr<KPLXArray> value) {
    if (!network || !value)
        return invalid();
    return _dictionary->setValueFromKPLXArray(nameOf(*network), std::move(value));
}

std::shared_ptr<KPLXArray> KPLXResult::getKPLXArrayForNetwork(std::optional<KPLXSocialNetwork> network) const {
    return network ? _dictionary->getValueAsKPLXArray(nameOf(*network)) : nullptr;
}

KPLXStatus KPLXResult::setRequestForNetwork(std::optional<KPLXSocialNetwork> network,
                                            std::shared_ptr<KPLXRequest> value) {
    if (!network || !value)
        return invalid();
    return _dictionary->setValueFromRequest(nameOf(*network), std::move(value));
}

std::shared_ptr<KPLXRequest> KPLXResult::getRequestForNetwork(std::optional<KPLXSocialNetwork> network) const {
    return network ? _dictionary->getValueAsRequest(nameOf(*network)) : nullptr;
}

std::string KPLXResult::toString() const {
    return "[KPLXResult snMask = " + (_snMask ? nameOf(*_snMask) : std::string()) +
           ", status = " + _status->toString() + "]:\n" + _dictionary->toString() + "\n[end KPLXResult]";
}

std::optional<Value> KPLXResult::toJSONImpl() const {
    // No mask is written as 0, and reading that 0 back sets a mask of 0 rather than none.
    return Value::map({{JSON_SNMASK_KEY, _snMask ? _snMask->value() : 0},
                       {JSON_STATUS_KEY, _status->toJSON().value_or(Value())},
                       {JSON_DICTIONARY, _dictionary->toJSON().value_or(Value())}});
}

KPLXStatus KPLXResult::fromJSONImpl(Value& object) {
    try {
        const std::int32_t mask = object[JSON_SNMASK_KEY].toInt();
        // Refused before anything is changed. The later refusals come after the mask has already
        // been replaced.
        if (mask == -1)
            return invalid();
        _snMask = KPLXSocialNetwork(mask);

        Value* status = object.find(JSON_STATUS_KEY);
        if (!status || status->isNull())
            return invalid();
        DataUtils::initializeFromObject(*status, _status);

        Value* dictionary = object.find(JSON_DICTIONARY);
        // Data is optional, unlike the status. Without it the read succeeds and the dictionary
        // held so far stays in place.
        if (!dictionary || dictionary->isNull())
            return KPLXStatus(KPLXStatus::SUCCESS);
        try {
            const auto decoded = DataUtils::initializeFromObject(*dictionary).as<KPLXDictionary>();
            // Something that decodes to another type gives an empty dictionary, so _dictionary is
            // not null after this and the other methods can use it unchecked.
            _dictionary = decoded ? decoded : std::make_shared<KPLXDictionary>();
        } catch (const std::exception& error) {
            KPLXTrace::line(std::string("error stack: ") + error.what());
            // A failure while decoding the data counts as bad input, while an exception from the
            // steps before it ends in the outer handler as INTERNAL_ERROR.
            return invalid();
        }
        return KPLXStatus(KPLXStatus::SUCCESS);
    } catch (const std::exception& error) {
        KPLXTrace::line(std::string("error: ") + error.what());
        return KPLXStatus(KPLXStatus::INTERNAL_ERROR);
    }
}

} // namespace mirel::kplx
