/*
 * A table of named values with typed access. Each typed setter ends in `setObject`, the one place
 * where listeners are called, so a new setter should go through it too. The getters convert on
 * reading, so a value may be set as one type and read as another.
 */
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

namespace mirel {

/// Named values whose changes can be listened to, key by key.
class SubscribableHashtable {
public:
    using KeyListener = Callback<void(const std::string& key, const Value& value)>;

    explicit SubscribableHashtable(std::string name = "noname") : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

    /// Calls the key's listeners, even when the value is the same as before.
    void setObject(const std::string& key, Value value);
    void setString(const std::string& key, std::string value) { setObject(key, std::move(value)); }
    // Kept as text, the form that `getBoolean` compares with.
    void setBoolean(const std::string& key, bool value) { setObject(key, value ? "true" : "false"); }
    void setInt(const std::string& key, int value) { setObject(key, value); }
    void setNumber(const std::string& key, double value) { setObject(key, value); }
    // An absent key counts as 0, so the first call stores `amount` itself. Listeners are called as
    // for any other setter.
    void incValue(const std::string& key, double amount = 1) { setNumber(key, getNumber(key) + amount); }

    Value getObject(std::string_view key, Value fallback = {}) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool getBoolean(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const { return _values[key].toInt(fallback); }
    double getNumber(std::string_view key, double fallback = 0) const {
        return _values[key].toNumber(fallback);
    }

    Strings getKeys() const { return _values.members().keys(); }
    // Calls no listener. The key's listeners stay and hear of the next value set under it.
    void removeItem(std::string_view key) { _values.erase(key); }

    void addKeyListener(const std::string& key, KeyListener listener);
    void removeKeyListener(const std::string& key, const KeyListener& listener);

private:
    std::string _name;
    Value _values;
    // Apart from the values, so a key can be listened to before it has one.
    StringMap<std::vector<KeyListener>> _listeners;
};

} // namespace mirel
