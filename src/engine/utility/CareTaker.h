#pragma once

#include "base/Events.h"
#include "base/Instances.h"

namespace mirel::engine {

/// A `Tracked` object whose state the `CareTaker` keeps between runs.
class IOriginateMementos {
public:
    virtual ~IOriginateMementos() = default;

    /// An empty key opts out of storage.
    virtual std::string getMementoKey() const = 0;
    virtual void setState(const Value& memento) = 0;
    virtual Value getState() const = 0;
};

/// Keeps the developer tools' mementos on the device, or in memory when the device refuses.
class CareTaker : public Singleton<CareTaker> {
public:
    /// Hands the originator its stored memento, if there is one.
    void addOriginator(IOriginateMementos& originator);
    void saveMemento(const IOriginateMementos& originator);
    void clearState();

private:
    friend class mirel::Factory;
    CareTaker();

    void write() const;

    Value _store;
    StringMap<Weak<IOriginateMementos>> _originators;
};

/// One stored value, for an owner that is not an originator itself.
class MementoStoredState : public EventDispatcher, public IOriginateMementos {
public:
    explicit MementoStoredState(std::string key) : _key(std::move(key)) {}

    std::string getMementoKey() const override { return _key; }
    void setState(const Value& memento) override { _value = memento; }
    Value getState() const override { return _value; }

private:
    std::string _key;
    Value _value;
};

} // namespace mirel::engine
