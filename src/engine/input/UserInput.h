#pragma once

#include "base/Instances.h"
#include "platform/display/DisplayEvents.h"

namespace mirel::engine {

/// A key, with its modifiers, bound to an action.
struct MacroDefinition {
    enum Modifier { EITHER = -1, UP = 0, DOWN = 1 };

    /// The key code of a letter or digit.
    static int keyOf(char character);

    bool matches(int keyCode, const display::Modifiers& held) const;
    bool operator==(const MacroDefinition&) const = default;

    Callback<> method;
    int key = 0;
    Modifier ctrl = EITHER;
    Modifier shift = EITHER;
    Modifier alt = EITHER;
    Callback<> keyUpMethod;
};

/// Follows the keyboard and the mouse on the stage, runs key macros, and looks after the keyboard focus.
class UserInput : public EventDispatcher, public Singleton<UserInput> {
public:
    static constexpr std::string_view MOUSE_DOWN = "mouseDown";
    static constexpr std::string_view MOUSE_MOVE = "mouseMove";
    static constexpr std::string_view MOUSEUP = "mouseUp";
    static constexpr std::string_view ESCAPEKEY = "escape";
    static constexpr std::string_view DELETE = "delete";
    static constexpr std::string_view BACKSPACE = "backspace";
    static constexpr std::string_view WHEEL = "wheel";
    static constexpr std::string_view FULLSCREEN_TEXTFOCUS = "FULLSCREEN_TEXTFOCUS";

    /// Marks a display object whose presses are its own affair, and are not announced.
    struct Exempt {
        virtual ~Exempt() = default;
    };

    /// Sends the events above, and every key event that no text field keeps.
    static EventDispatcher& events() { return instance(); }

    /// Starts listening on the stage of the object that is to have the keyboard. Only the first call counts.
    static void setStage(display::DisplayObject& focusTarget);
    static display::DisplayObject* getStage() { return instance()._eventTarget; }
    static void destroy();

    static void resetFocus() { setFocus(instance()._focusTarget); }
    static void setFocus(display::DisplayObject* object);
    static display::DisplayObject* getFocus();
    /// Takes the keyboard back from a text field.
    static void clearTextFocus();

    static void addMacro(MacroDefinition macro) { instance()._macros.push_back(std::move(macro)); }
    static void removeMacro(const MacroDefinition& macro) { std::erase(instance()._macros, macro); }

    static int currentKey() { return instance()._currentKey; }
    static bool isShiftDown() { return instance()._modifiers.shiftKey; }
    static bool isCtrlDown() { return instance()._modifiers.ctrlKey; }
    static bool isAltDown() { return instance()._modifiers.altKey; }
    static bool isMouseDown() { return instance()._isMouseDown; }
    static int lastMousewheelChange() { return instance()._lastMousewheelChange; }

private:
    friend class mirel::Factory;
    UserInput() = default;

    void onKeyDown(display::KeyboardEvent& event);
    void onKeyUp(display::KeyboardEvent& event);
    void onMouseDown(display::MouseEvent& event);
    void onMouseUp(display::MouseEvent& event);
    void onWheel(display::MouseEvent& event);
    void runMacros(int keyCode, Callback<> MacroDefinition::*action);
    void passOn(const display::KeyboardEvent& event);

    Weak<display::DisplayObject> _focusTarget;
    Weak<display::DisplayObject> _eventTarget;
    std::vector<MacroDefinition> _macros;
    display::Modifiers _modifiers;
    int _currentKey = 0;
    int _lastMousewheelChange = 0;
    bool _isMouseDown = false;
};

} // namespace mirel::engine
