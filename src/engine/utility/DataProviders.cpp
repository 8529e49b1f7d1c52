/*
 * Holds a value that is converted on the way in, tells listeners when it changes, and can keep it
 * on the device. `store` converts first, then saves, then announces, so the memento already has
 * its coerced or clamped form when listeners hear of it.
 */
#include "engine/utility/DataProviders.h"

#include "engine/utility/CareTaker.h"
#include "engine/utility/DataUtil.h"
#include "foundation/Log.h"

#include <cmath>

namespace mirel::engine {

DP_base::DP_base(Value initial, bool serverSynced)
    : _value(std::move(initial)), _serverSynced(serverSynced) {}

DP_base::~DP_base() = default;

void DP_base::setHasValue(bool hasValue) {
    _hasValue = hasValue;
    announce(false);
}

void DP_base::setServerValue(const Value& value) {
    if (!_serverSynced)
        Log::error("attempt to sync non server value", true);
    store(value, true);
}

void DP_base::AT_persist(const std::string& key) {
    _memento = std::make_unique<MementoStoredState>(key);
    CareTaker::instance().addOriginator(*_memento);
    // Null means that nothing was stored under the key, and the present value stands.
    if (const auto stored = _memento->getState(); !stored.isNull())
        setValue(stored);
}

void DP_base::store(const Value& value, bool fromServer) {
    const Value converted = convert(value);
    if (_memento && _memento->getState() != converted) {
        _memento->setState(converted);
        CareTaker::instance().saveMemento(*_memento);
    }
    _hasValue = true;
    // A value that converts to the present one raises no event.
    if (std::exchange(_value, converted) != converted)
        announce(fromServer);
}

void DP_base::announce(bool fromServer) {
    dispatchEvent(Event::CHANGE);
    // Values from the server raise `CHANGE` alone.
    if (_serverSynced && !fromServer)
        dispatchEvent(USERCHANGE);
}

Value DP_bool::convert(const Value& value) const {
    return DataUtil::coerceToBoolean(value);
}

void DP_number::AT_min(double min) {
    _min = min;
    applyLimits();
}

void DP_number::AT_max(double max) {
    _max = max;
    applyLimits();
}

void DP_number::applyLimits() {
    if (hasValue())
        setValue(value());
}

Value DP_number::convert(const Value& value) const {
    double number = DataUtil::coerceToNumber(value);
    if (std::isnan(number))
        Log::error("NaN set to Number dp", true);
    if (truthy(_step))
        number = roundHalfUp(number / _step) * _step;
    // The limits come after the step and may override it: with a step of 5 and a maximum of 12, 13
    // rounds to 15 and ends as 12. If the limits cross, the minimum wins.
    return std::max(_min, std::min(number, _max));
}

} // namespace mirel::engine
