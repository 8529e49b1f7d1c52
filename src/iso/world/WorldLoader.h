#pragma once

#include "base/Events.h"

namespace mirel::shell {
struct Reply;
}

namespace mirel::iso {

/// Drives the start of play and every change of place.
class WorldLoader : public EventDispatcher {
public:
    static constexpr const char* PLAYER_LOADED = "playerLoaded";

    /// Loads the content, the player and the current place. Called once.
    void visitWorld();
    /// Without a network the player is told so, and stays.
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
    void enterFirstPlace();
    void onFirstWorldLoaded();
    /// Logs that play has begun once a frame has shown it.
    void announcePlayOnceShown(std::uint64_t firstFrame);

    void requestPlace(const std::string& placeId);
    void logTravel(const std::string& placeId);
    void onPlaceData(const shell::Reply& reply);
    void buildPlace();
    void chooseLoadingScreen();
    void onLocationBucketPaid();
    void refreshBucketIndicators();

    bool _playerLoaded = false;
    bool _placeLoaded = false;
    bool _firstLoad = true;
    /// Whether the place being loaded has a "loadGame" timing open.
    bool _loadTimed = true;
    /// The place that the server sent last, kept while its resource bundle loads.
    Value _responseData;
    double _enterTime = 0;
};

} // namespace mirel::iso
