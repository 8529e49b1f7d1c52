#pragma once

#include "platform/display/DisplayEvents.h"

namespace mirel::display {

/// One thing that the user did, in stage pixels. The window's events and scripted play both enter the game as
/// these, through `Stage::handleInput`.
struct Input {
    enum class Kind { PRESS, MOVE, RELEASE, WHEEL, LEAVE, KEY_DOWN, KEY_UP, TEXT };

    /// Pointer 0 is the mouse or the first finger. Further fingers reach only the scene.
    static Input press(Point at, int pointer = 0) { return {Kind::PRESS, at, pointer}; }
    static Input move(Point to, int pointer = 0) { return {Kind::MOVE, to, pointer}; }
    static Input release(Point at, int pointer = 0) { return {Kind::RELEASE, at, pointer}; }
    static Input wheel(Point at, int steps) {
        return {.kind = Kind::WHEEL, .position = at, .wheelSteps = steps};
    }
    static Input keyDown(int code) { return {.kind = Kind::KEY_DOWN, .keyCode = code}; }
    static Input keyUp(int code) { return {.kind = Kind::KEY_UP, .keyCode = code}; }
    static Input typed(std::string text) { return {.kind = Kind::TEXT, .text = std::move(text)}; }

    Kind kind = Kind::MOVE;
    Point position;
    int pointer = 0;
    int wheelSteps = 0;
    int keyCode = 0;
    int charCode = 0;
    std::string text;
    Modifiers modifiers;
};

} // namespace mirel::display
