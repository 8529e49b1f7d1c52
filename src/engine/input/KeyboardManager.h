/*
 * Maps key codes to state texts in one shared instance, which the static functions work on.
 */
#pragma once

#include "base/Instances.h"

#include <map>
#include <optional>
#include <string>

namespace mirel::engine {

/// Remembers which keys are held, each with a word on its state.
class KeyboardManager : public Singleton<KeyboardManager> {
public:
    static void setKeyState(int keyCode, std::string state) {
        instance()._states[keyCode] = std::move(state);
    }
    static void delKeyState(int keyCode) { instance()._states.erase(keyCode); }
    static void clearKeys() { instance()._states.clear(); }

    // Gives a copy, which outlasts a later delKeyState or clearKeys. No value means that the key
    // is not recorded, which differs from a key recorded with an empty text.
    static std::optional<std::string> getKeyState(int keyCode) {
        const auto& states = instance()._states;
        return states.contains(keyCode) ? std::optional(states.at(keyCode)) : std::nullopt;
    }

private:
    std::map<int, std::string> _states;
};

} // namespace mirel::engine
