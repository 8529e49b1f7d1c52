#pragma once

#include "base/Events.h"
#include "foundation/Quiesce.h"

namespace mirel::game {
class Buildable;
}

namespace mirel::gpurenderer {
class ArtAsset;
}

namespace mirel::iso {

class BuildableObject;
class ObjectEvent;
class PlayMode;

/// Decides where buildables stand: shows the ghost of one that is being placed or moved, and on confirmation
/// changes the world and tells the server. Positions are tiles. An id that names no buildable is logged.
///
/// Sends "change" 100 ms after the last of a burst of changes to the storage.
class BuildableManager : public EventDispatcher {
public:
    /// Stands in for the content's constant of the same name.
    static constexpr const char* PARTICLE_BUILDABLE_PLACE_UID = "tap_reward_p";

    /// The first buildable of that uid that stands in the place, or null.
    BuildableObject* getBuildableByUID(std::string_view uid) const;

    /// Shows a ghost with that frame of the type's art, and sets the mode, as soon as the art is there.
    void startPlacingItem(const game::Buildable& type, int frame, const PlayMode& mode);
    /// Answers false for a buildable that may not move.
    bool startMoving(BuildableObject& buildable);
    void cancelMoving(BuildableObject& buildable);
    /// Forgets a ghost that still waits for its art.
    void cancelPendingGhost();

    // These confirm a placement. The buildable takes the ghost's rotation.
    void placeNewBuildablePurchase(const std::string& placeId, double x, double y);
    void placeNewBuildableStorage(const std::string& placeId, double x, double y);
    /// Prefers a buildable that was stored in this place to a new one.
    void placeBuildableFromStorage(const std::string& placeId, double x, double y);
    void placeBuildableAfterMove(const std::string& placeId, const std::string& objectId, double x, double y);

    void storeBuildable(const std::string& placeId, const std::string& objectId);
    void sellBuildable(const std::string& placeId, const std::string& objectId);
    void rotateBuildable(const std::string& objectId);

    /// With `waitForAdditions`, a buildable that is not there yet is awaited; one request waits at a time.
    void panToBuildable(std::string_view uid, Millis duration, Callback<> onFinished,
                        bool waitForAdditions = false);

    /// Queues a local notification for the end of each running craft.
    void scheduleNotifications() const;

    /// The burst with which a buildable is set down.
    static void emitPlacementParticles(const std::string& objectId);

private:
    struct PanRequest {
        std::string uid;
        Millis duration;
        Callback<> onFinished;
    };

    void _cursorArtLoaded();
    void revealGhost();
    BuildableObject* findStored() const;
    void logPlacement(const std::string& source) const;
    void panTo(const BuildableObject& buildable, Millis duration, Callback<> onFinished);
    void onPanFinished();
    void onObjectAdded(ObjectEvent& event);

    const game::Buildable* _currentType = nullptr;
    int _currentFrame = 0;
    std::shared_ptr<gpurenderer::ArtAsset> _cursorArt;
    const PlayMode* _modeToSet = nullptr;
    Callback<> _onPanFinished;
    std::optional<PanRequest> _pendingPan;
    Quiesce _changeTimer{this, [this] { dispatchEvent(Event::CHANGE); }, 100ms};
    /// Once the ghost is in the world and drawn.
    Quiesce _sightTimer{this, &BuildableManager::revealGhost, 100ms};
};

} // namespace mirel::iso
