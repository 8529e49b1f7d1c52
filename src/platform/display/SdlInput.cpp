/*
 * Empties SDL's event queue: mouse, finger, wheel, key and text events become `Input` values for
 * the stage, while closing, resizing and activation go to the window and the application. Each
 * `Input` leaves through `send`, which stamps it with the modifiers of the latest key event.
 * `Stage::poll` calls `poll` before `showCursor`, so the cursor reflects the events just handled.
 */
#include "platform/display/SdlInput.h"

#include "platform/Application.h"
#include "platform/FrameLoop.h"
#include "platform/Window.h"
#include "platform/display/Stage.h"

#include <SDL.h>

namespace mirel::display {
namespace {

using platform::Application;

/// In the order of `InputRouter::Cursor`.
constexpr SDL_SystemCursor SYSTEM_CURSORS[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                               SDL_SYSTEM_CURSOR_IBEAM};

Input keyInput(const SDL_KeyboardEvent& key) {
    const SDL_Keycode symbol = key.keysym.sym;
    const int code = Keyboard::codeOf(SDL_GetKeyName(symbol));
    Input input = key.type == SDL_KEYDOWN ? Input::keyDown(code) : Input::keyUp(code);
    // SDL's symbols below 128 are ASCII and serve as character codes; arrows and function keys lie
    // far above and leave `charCode` alone. Shift changes letters only: `a` (97) gives 65, but `1`
    // stays 49.
    if (symbol < 128 && code != Keyboard::BACK)
        input.charCode = key.keysym.mod & KMOD_SHIFT ? SDL_toupper(symbol) : symbol;
    return input;
}

} // namespace

SdlInput::~SdlInput() {
    SDL_FreeCursor(_cursor);
}

void SdlInput::poll() {
    for (SDL_Event event; SDL_PollEvent(&event);)
        platform::FrameLoop::instance().guarded([&] { handle(event); });
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return Application::instance().exit();
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        return Application::instance().setActive(event.type == SDL_APP_DIDENTERFOREGROUND);
    case SDL_WINDOWEVENT:
        // A close event of any other window falls to `handleWindowEvent`, which has no case for it
        // and does nothing.
        if (auto* window = platform::Window::instance().handle();
            event.window.event == SDL_WINDOWEVENT_CLOSE && window &&
            event.window.windowID == SDL_GetWindowID(window))
            return Application::instance().requestClose();
        return handleWindowEvent(event.window.event);
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches. The finger events bring those already, so
        // without this test one touch would arrive twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            send(Input::move(Point(event.motion.x, event.motion.y)));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.type == SDL_MOUSEBUTTONDOWN)
            platform::Window::instance().takeKeyboardUnmanaged();
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            const Point at(event.button.x, event.button.y);
            send(event.type == SDL_MOUSEBUTTONDOWN ? Input::press(at) : Input::release(at));
        }
        return;
    case SDL_MOUSEWHEEL:
        if (event.wheel.y != 0)
            send(Input::wheel(_stage.inputRouter().pointer(), event.wheel.y));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return handleFinger(event.tfinger);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // These stay in force until the next key event, so a click made while Ctrl is held carries
        // it.
        const auto held = event.key.keysym.mod;
        _modifiers = {bool(held & KMOD_SHIFT), bool(held & KMOD_CTRL), bool(held & KMOD_ALT)};
        // Holding the back key must not close one window after another.
        if (const Input input = keyInput(event.key); !event.key.repeat || input.keyCode != Keyboard::BACK)
            send(input);
        return;
    }
    case SDL_TEXTINPUT:
        return send(Input::typed(event.text.text));
    case SDL_SYSWMEVENT:
        return platform::Window::instance().noticeWindowSystem(*event.syswm.msg);
    }
}

void SdlInput::handleWindowEvent(int kind) {
    // SDL tells of a window manager's own change to full screen only by the change of size or state.
    if ((kind == SDL_WINDOWEVENT_SIZE_CHANGED || kind == SDL_WINDOWEVENT_SHOWN ||
         kind == SDL_WINDOWEVENT_MAXIMIZED || kind == SDL_WINDOWEVENT_RESTORED) &&
        platform::Window::instance().refreshFullScreen())
        _stage.dispatchEvent(DisplayEvent::FULL_SCREEN);
    switch (kind) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        platform::Window::instance().refreshSize();
        return;
    case SDL_WINDOWEVENT_SHOWN:
        return platform::Window::instance().takeKeyboardUnmanaged();
    case SDL_WINDOWEVENT_EXPOSED:
        return platform::Window::instance().expose();
    case SDL_WINDOWEVENT_MINIMIZED:
        return Application::instance().setActive(false);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return Application::instance().setActive(true);
    case SDL_WINDOWEVENT_LEAVE:
        return send({.kind = Input::Kind::LEAVE});
    }
}

void SdlInput::handleFinger(const SDL_TouchFingerEvent& finger) {
    // A touch pad reports fingers too, but they are not on the picture.
    if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT)
        return;
    // Finger positions run from 0 to 1 across the window: 0.25 on a stage 800 wide is 200.
    const Point at(finger.x * double(_stage.stageWidth()), finger.y * double(_stage.stageHeight()));
    if (finger.type == SDL_FINGERDOWN) {
        // One above the highest number in use, so no two fingers share one: with 0 and 1 down and
        // 0 lifted, the next finger gets 2. Once all are up, numbering starts at 0 again.
        int pointer = 0;
        for (const auto& [id, taken] : _fingers)
            pointer = std::max(pointer, taken + 1);
        _fingers[finger.fingerId] = pointer;
        return send(Input::press(at, pointer));
    }

    const auto known = _fingers.find(finger.fingerId);
    // Moves and lifts of a finger whose press was not taken here are dropped.
    if (known == _fingers.end())
        return;
    const int pointer = known->second;
    if (finger.type == SDL_FINGERMOTION)
        return send(Input::move(at, pointer));
    // `pointer` is a copy, so it outlives the entry. A lifted finger cannot hover, so its pointer
    // leaves straight after the release.
    _fingers.erase(known);
    send(Input::release(at, pointer));
    send({.kind = Input::Kind::LEAVE, .pointer = pointer});
}

void SdlInput::send(Input input) {
    input.modifiers = _modifiers;
    _stage.handleInput(input);
}

void SdlInput::showCursor(InputRouter::Cursor shape, bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    // Visibility is set at each call, but a cursor is made only when the shape changes. Until the
    // first change from the arrow, `_cursor` is null and SDL's default stays.
    if (std::exchange(_shape, shape) == shape)
        return;
    // The new cursor is set before the old one is freed, since SDL falls back to its default when
    // the cursor in use is freed.
    SDL_Cursor* previous = std::exchange(_cursor, SDL_CreateSystemCursor(SYSTEM_CURSORS[std::size_t(shape)]));
    SDL_SetCursor(_cursor);
    SDL_FreeCursor(previous);
}

} // namespace mirel::display
