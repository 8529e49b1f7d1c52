#pragma once

#include "platform/display/InputRouter.h"

#include <map>

struct SDL_Cursor;
struct SDL_TouchFingerEvent;
union SDL_Event;

namespace mirel::display {

/// The open window's side of input: passes its events to the stage and the application, and shapes its
/// cursor.
class SdlInput {
public:
    explicit SdlInput(Stage& stage) : _stage(stage) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void poll();
    void showCursor(InputRouter::Cursor shape, bool visible);

private:
    void handle(const SDL_Event& event);
    void handleWindowEvent(int kind);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void send(Input input);

    Stage& _stage;
    /// The pointer number of each finger that is down.
    std::map<std::int64_t, int> _fingers;
    /// As of the event being handled, which SDL's own state runs ahead of.
    Modifiers _modifiers;
    InputRouter::Cursor _shape = InputRouter::Cursor::ARROW;
    SDL_Cursor* _cursor = nullptr;
};

} // namespace mirel::display
