/*
 * Hands out and saves mementos by key, all under one entry of the local storage. The store is read
 * once, on creation, and `saveMemento` and `clearState` write the whole of it back.
 */
#include "engine/utility/CareTaker.h"

#include "foundation/Log.h"
#include "platform/LocalStorage.h"

namespace mirel::engine {
namespace {

constexpr std::string_view STORE = "vindmereTools";
constexpr std::string_view STATE = "state";

} // namespace

CareTaker::CareTaker() : _store(platform::LocalStorage::read(STORE).valueOr({})) {}

void CareTaker::addOriginator(IOriginateMementos& originator) {
    const auto key = originator.getMementoKey();
    if (key.empty())
        return;

    // A later originator with the same key takes the place of the earlier one.
    _originators[key] = &originator;
    if (const auto* memento = _store[STATE].find(key))
        originator.setState(Value(*memento));
}

void CareTaker::saveMemento(const IOriginateMementos& originator) {
    const auto key = originator.getMementoKey();
    if (key.empty())
        return;

    _store.slot(STATE).set(key, originator.getState());
    write();
}

void CareTaker::clearState() {
    // Originators keep the state they hold, and a later `saveMemento` stores it again.
    _store.erase(STATE);
    write();
}

void CareTaker::write() const {
    if (const auto written = platform::LocalStorage::write(STORE, _store); !written)
        Log::warn(written.error() + ": the local store cannot be accessed");
}

} // namespace mirel::engine
