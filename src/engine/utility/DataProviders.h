#pragma once

#include "base/Events.h"

namespace mirel::engine {

class MementoStoredState;

/// A typed value that sends "change".
class IDataProvider : public EventDispatcher {
public:
    virtual Value value() const = 0;
    virtual void setValue(const Value& value) = 0;
    virtual Value::Type type() const = 0;
    virtual bool hasValue() const = 0;
    virtual void setHasValue(bool hasValue) = 0;
};

/// Marks what a description of an interface may create by name.
class IConstructable {};

/// What the data providers share: change events, the line to the server and optional storage on the device.
class DP_base : public IDataProvider {
public:
    /// Follows "change" when a server-synced value was changed by anything but `setServerValue`.
    static constexpr std::string_view USERCHANGE = "USERCHANGE";

    ~DP_base() override;

    Value value() const override { return _value; }
    void setValue(const Value& value) override { store(value, false); }
    Value::Type type() const override { return _value.type(); }
    bool hasValue() const override { return _hasValue; }
    void setHasValue(bool hasValue) override;

    /// Throws unless the value is server-synced.
    void setServerValue(const Value& value);

    /// Keeps the value on the device under that key, and adopts what is stored there.
    void AT_persist(const std::string& key);
    void AT_value(const Value& value) { setValue(value); }

    double getNumericValue() const { return _value.toNumber(); }

protected:
    DP_base(Value initial, bool serverSynced);

    /// What is held when `value` is written.
    virtual Value convert(const Value& value) const = 0;

private:
    void store(const Value& value, bool fromServer);
    void announce(bool fromServer);

    Value _value;
    bool _serverSynced;
    bool _hasValue = false;
    std::unique_ptr<MementoStoredState> _memento;
};

class DP_bool : public DP_base, public IConstructable {
public:
    explicit DP_bool(bool serverSynced = false) : DP_base(false, serverSynced) {}

    bool isSet() const { return getNumericValue() != 0; }
    std::string valueAsNumericString() const { return isSet() ? "1" : "0"; }

private:
    Value convert(const Value& value) const override;
};

/// Rounds to its step and keeps within its limits. Writing what is no number throws.
class DP_number : public DP_base, public IConstructable {
public:
    explicit DP_number(bool serverSynced = false) : DP_base(0, serverSynced) {}

    void AT_step(double step) { _step = step; }
    void AT_min(double min);
    void AT_max(double max);

private:
    Value convert(const Value& value) const override;
    void applyLimits();

    double _min = std::numeric_limits<std::int32_t>::min();
    double _max = std::numeric_limits<std::int32_t>::max();
    double _step = 0;
};

} // namespace mirel::engine
