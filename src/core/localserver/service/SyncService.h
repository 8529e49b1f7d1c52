#pragma once

#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// Shows the remote server, which sees none of the player's actions, what has come of them.
class SyncService : public AbstractService, public Singleton<SyncService> {
public:
    /// Sends the player and the home place, wherever the player is. `done` runs when the server has answered,
    /// or at once while there is nothing to send.
    void syncPlaces(Callback<void()> done);
};

} // namespace mirel::localserver
