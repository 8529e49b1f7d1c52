#pragma once

#include "base/Events.h"

namespace mirel::game {

/// The player's own profile at the web social service.
class RWTSelf {
public:
    // TODO: the profile itself, `self`.

    void update() { events.dispatchEvent(Event::CHANGE); }

    EventDispatcher events;
};

} // namespace mirel::game
