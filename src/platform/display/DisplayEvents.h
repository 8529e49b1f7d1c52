#pragma once

#include "base/Events.h"
#include "base/Geometry.h"

namespace mirel::display {

class DisplayObject;

/// The types of the plain `Event`s that display objects send.
struct DisplayEvent {
    /// These two bubble.
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view REMOVED = "removed";
    /// Sent to an object and all its descendants, while `stage()` is set.
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    /// Sent every frame to whatever listens, on the stage or off it.
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view EXIT_FRAME = "exitFrame";
    /// These two bubble from the object that gains or loses the keyboard.
    static constexpr std::string_view FOCUS_IN = "focusIn";
    static constexpr std::string_view FOCUS_OUT = "focusOut";
    /// Sent by the stage.
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view FULL_SCREEN = "fullScreen";
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view MOUSE_LEAVE = "mouseLeave";
    /// Sent by the stage before it draws the tree, for a frame or a capture: the last moment to bring a
    /// picture up to date that is worth making only when it is seen.
    static constexpr std::string_view RENDER = "render";
};

struct Modifiers {
    bool shiftKey = false;
    bool ctrlKey = false;
    bool altKey = false;
};

/// An event whose targets are display objects.
class InteractionEvent : public Event {
public:
    using Event::Event;

    DisplayObject* targetObject() const;
    DisplayObject* currentObject() const;
};

/// The mouse, or the first finger. All but the two roll events bubble.
class MouseEvent : public InteractionEvent, public Modifiers {
public:
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view MOUSE_DOWN = "mouseDown";
    static constexpr std::string_view MOUSE_UP = "mouseUp";
    static constexpr std::string_view MOUSE_MOVE = "mouseMove";
    static constexpr std::string_view MOUSE_OVER = "mouseOver";
    static constexpr std::string_view MOUSE_OUT = "mouseOut";
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";
    static constexpr std::string_view ROLL_OVER = "rollOver";
    static constexpr std::string_view ROLL_OUT = "rollOut";

    explicit MouseEvent(std::string_view type, bool bubbles = true) : InteractionEvent(type, bubbles) {}

    double stageX = 0;
    double stageY = 0;
    /// In the target's space.
    double localX = 0;
    double localY = 0;
    bool buttonDown = false;
    /// Wheel steps, positive away from the user.
    int delta = 0;
};

/// Key codes. Letters and digits have the code of their upper-case character.
struct Keyboard {
    static constexpr int BACKSPACE = 8;
    static constexpr int TAB = 9;
    static constexpr int ENTER = 13;
    static constexpr int SHIFT = 16;
    static constexpr int CONTROL = 17;
    static constexpr int ALT = 18;
    /// Never sent by a real keyboard, whose Escape key is `BACK`.
    static constexpr int ESCAPE = 27;
    static constexpr int SPACE = 32;
    static constexpr int PAGE_UP = 33;
    static constexpr int PAGE_DOWN = 34;
    static constexpr int END = 35;
    static constexpr int HOME = 36;
    static constexpr int LEFT = 37;
    static constexpr int UP = 38;
    static constexpr int RIGHT = 39;
    static constexpr int DOWN = 40;
    static constexpr int DELETE = 46;
    static constexpr int F1 = 112;
    static constexpr int BACKQUOTE = 192;
    static constexpr int MENU = 16777234;
    static constexpr int BACK = 16777238;

    /// The code for "a", "7", "enter", "left", "f2", "back", "escape" and the like; 0 for an unknown name.
    static int codeOf(std::string_view name);
};

/// Bubbles from the focus, or goes to the stage. Preventing a key-down keeps it from editing a text field.
class KeyboardEvent : public InteractionEvent, public Modifiers {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    KeyboardEvent(std::string_view type, int keyCode, int charCode = 0)
        : InteractionEvent(type, true), keyCode(keyCode), charCode(charCode) {}

    int keyCode;
    int charCode;
};

/// Bubbles from a text field, which also sends a bubbling `Event::CHANGE` after the user has edited it.
class TextEvent : public InteractionEvent {
public:
    /// Typed text, before it is inserted. May be prevented.
    static constexpr std::string_view TEXT_INPUT = "textInput";
    /// A tap on an anchor whose address is "event:" and this text.
    static constexpr std::string_view LINK = "link";

    TextEvent(std::string_view type, std::string text)
        : InteractionEvent(type, true), text(std::move(text)) {}

    std::string text;
};

} // namespace mirel::display
