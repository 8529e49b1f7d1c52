#pragma once

#include "base/Events.h"

namespace mirel::shell {
struct Reply;
}

namespace mirel::iso {

/// Drives the start of play and every change of place.
// TODO: the HUD and world tags, the intro, and loading a place.
class WorldLoader : public EventDispatcher {
public:
    static constexpr const char* PLAYER_LOADED = "playerLoaded";

    /// Loads the content, the player and the current place. Called once.
    void visitWorld();
    void visitPlace(const std::string& placeId);

    bool playerLoaded() const { return _playerLoaded; }

    /// For developers: pins the content to the base patch and these, or undoes that.
    void addPatches(const Strings& patches);
    void removeAllPatches();

private:
    void onContentVersion(const shell::Reply& reply);
    void onContentLoaded();
    void loadPlayer();
    void onPlayerLoaded();

    bool _playerLoaded = false;
};

} // namespace mirel::iso
