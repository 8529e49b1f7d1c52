/*
 * Resolves event targets to display objects and key names to key codes. A name is looked up in a
 * table first, then read as a letter or digit, then as a function key.
 */
#include "platform/display/DisplayEvents.h"

#include "platform/display/DisplayObject.h"

#include <cctype>

namespace mirel::display {

// Null when the target is not a display object.
DisplayObject* InteractionEvent::targetObject() const {
    return dynamic_cast<DisplayObject*>(target());
}

DisplayObject* InteractionEvent::currentObject() const {
    return dynamic_cast<DisplayObject*>(currentTarget());
}

int Keyboard::codeOf(std::string_view name) {
    // Several names may share a code. "escape" gives `BACK`, so `ESCAPE` is not returned for any
    // name.
    static constexpr std::pair<std::string_view, int> NAMED_KEYS[] = {
        {"backspace", BACKSPACE},
        {"tab", TAB},
        {"enter", ENTER},
        {"return", ENTER},
        {"shift", SHIFT},
        {"ctrl", CONTROL},
        {"alt", ALT},
        {"space", SPACE},
        {" ", SPACE},
        {"pageup", PAGE_UP},
        {"pagedown", PAGE_DOWN},
        {"end", END},
        {"home", HOME},
        {"left", LEFT},
        {"up", UP},
        {"right", RIGHT},
        {"down", DOWN},
        {"delete", DELETE},
        {"backquote", BACKQUOTE},
        {"backtick", BACKQUOTE},
        {"`", BACKQUOTE},
        {"menu", MENU},
        {"back", BACK},
        {"escape", BACK},
        {";", 186},
        {"=", 187},
        {",", 188},
        {"-", 189},
        {".", 190},
        {"/", 191},
        {"[", 219},
        {"\\", 220},
        {"]", 221},
        {"'", 222},
        {"left shift", SHIFT},
        {"right shift", SHIFT},
        {"left ctrl", CONTROL},
        {"right ctrl", CONTROL},
        {"left alt", ALT},
        {"right alt", ALT},
        {"keypad enter", ENTER},
        {"ac back", BACK},
    };
    const std::string key = toLower(name);
    for (const auto& [keyName, code] : NAMED_KEYS) {
        if (keyName == key)
            return code;
    }
    // The cast matters, as `isalnum` is undefined for negative characters. "a" gives 65.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return std::toupper(key[0]);

    // A lone "f" was taken as a letter above. "f5" gives 112 + 5 - 1 = 116, while "f13" is out of
    // range and gives 0.
    const int functionKey = key.starts_with('f') ? toInt(key.substr(1)) : 0;
    return functionKey >= 1 && functionKey <= 12 ? F1 + functionKey - 1 : 0;
}

} // namespace mirel::display
