/*
 * Keeps texts by key, with integers held as decimal texts. Both setters meet in setStringData,
 * which stores locally, forwards to the server if asked and restarts the timer behind CHANGE.
 */
#include "model/player/ClientData.h"

#include "base/Numbers.h"
#include "foundation/Log.h"
#include "model/Upward.h"

namespace mirel::model {

ClientData::ClientData() : _changeQuiesce(this, &ClientData::announceChange, 100ms) {}

void ClientData::setStringData(std::string_view key, std::string_view value, bool persist) {
    Log::info(fmt::format("Setting client data with key: {} and val {}", key, value));
    _data[key] = value;
    if (persist)
        Upward::storeClientData(key, value);
    // The old value is not compared, so writing the same text again also leads to a CHANGE.
    _changeQuiesce.reset();
}

std::string ClientData::getStringData(std::string_view key) const {
    const auto* value = _data.find(key);
    return value ? *value : std::string();
}

bool ClientData::hasData(std::string_view key) const {
    // A key stored with an empty text counts as having no data.
    return !getStringData(key).empty();
}

std::int32_t ClientData::getIntData(std::string_view key) const {
    return toInt(getStringData(key));
}

void ClientData::setIntData(std::string_view key, std::int32_t value, bool persist) {
    setStringData(key, std::to_string(value), persist);
}

void ClientData::deleteData(std::string_view key) {
    _data.erase(key);
}

void ClientData::announceChange() {
    dispatchEvent(Event::CHANGE);
}

} // namespace mirel::model
