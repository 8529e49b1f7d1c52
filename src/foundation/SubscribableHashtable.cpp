/*
 * Stores a value first and then calls the key's listeners, so a listener that reads the table
 * already sees the new value.
 */
#include "foundation/SubscribableHashtable.h"

namespace mirel {

void SubscribableHashtable::setObject(const std::string& key, Value value) {
    _values.set(key, value);
    if (const auto listeners = _listeners.find(key); listeners != _listeners.end()) {
        // Loops over a copy, because a listener may add or remove listeners of this key; such
        // changes count from the next call.
        for (const KeyListener& listener : std::vector(listeners->second))
            listener(key, value);
    }
}

Value SubscribableHashtable::getObject(std::string_view key, Value fallback) const {
    return _values[key].isNull() ? fallback : _values[key];
}

std::string SubscribableHashtable::getString(std::string_view key, std::string_view fallback) const {
    return _values[key].toText(fallback);
}

bool SubscribableHashtable::getBoolean(std::string_view key, bool fallback) const {
    // The fallback serves only an absent or null value: any text other than "true" gives false.
    return _values[key].isNull() ? fallback : getString(key) == "true";
}

void SubscribableHashtable::addKeyListener(const std::string& key, KeyListener listener) {
    auto& listeners = _listeners[key];
    // Callbacks that have gone empty are cleared out here, when another is added.
    std::erase_if(listeners, [](const KeyListener& other) { return !other; });
    if (!contains(listeners, listener))
        listeners.push_back(std::move(listener));
}

void SubscribableHashtable::removeKeyListener(const std::string& key, const KeyListener& listener) {
    std::erase(_listeners[key], listener);
}

} // namespace mirel
