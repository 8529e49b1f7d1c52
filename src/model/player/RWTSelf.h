#pragma once

#include "base/Events.h"
#include "model/player/FriendItem.h"

namespace mirel::game {

/// The player's own record at the web social service.
class RWTSelf {
public:
    void update() { events.dispatchEvent(Event::CHANGE); }

    FriendItem self;
    EventDispatcher events;
};

} // namespace mirel::game
