#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::iso {
class BuildableObject;
class PlayMode;
} // namespace mirel::iso

namespace mirel::game {

class Buildable;

/// Switches the two modes in which the player rearranges the world. Edit mode is the state of the whole
/// screen, and follows the play mode. Build mode is one placement within it, while a ghost follows the
/// finger.
class MobileBuildModeManager : public Tracked, public Singleton<MobileBuildModeManager> {
public:
    /// The opacity of what cannot be edited.
    static constexpr double EDIT_MODE_ALPHA = 0.35;

    bool isEditActive() const { return _editModeActive; }
    bool isBuildActive() const { return _buildModeActive; }

    /// The object that is being moved; empty while a new one is placed, and outside build mode.
    const std::string& objectId() const { return _objectId; }
    bool isNewPlacement() const { return _objectId.empty(); }
    bool isStorable() const { return _storable; }
    bool allowPlacement() const;

    /// Starts moving the building, unless a placement is under way.
    void userClickedBuildable(iso::BuildableObject& building);
    void startPlacingNewItem(const Buildable& buildable, int artFrame, const iso::PlayMode& mode);
    /// Forgets the placement, and leaves build mode.
    void resetMoveMode();

    /// Each does nothing when the mode is as asked already.
    void activateEditMode();
    void deactivateEditMode();
    void activateBuildMode();
    void deactivateBuildMode();

    void disableWorldObjects();
    void enableWorldObjects();

    /// Whether the menu bar gives the verbs of a placement. Otherwise buttons follow the ghost.
    static bool isMenuDriven();

    /// Where a new object of `side` by `side` tiles starts out: what the camera looks at when that is free, clear
    /// of the mist's clouds and shown between the bar at the top and the placement strip, else the free spot
    /// nearest to it there. Never under the mist, unless nothing in sight is open.
    static Point placementSpot(int side);
    /// Glides the camera until the ghost is clear of the placement strip and of the bar at the top, where it
    /// can be seen, dragged and put down. Nothing happens while it is clear already, or held.
    static void keepGhostInSight();

private:
    void startMoving(iso::BuildableObject& building);
    void attachBuildButtons();

    bool _buildModeActive = false;
    bool _editModeActive = false;
    bool _moveModeSet = false;
    bool _storable = false;
    std::string _objectId;
};

/// The verbs of a placement.
class MobileBuildModeController : public Tracked, public Singleton<MobileBuildModeController> {
public:
    void confirmMovePlace();
    void cancelMovePlace();
    /// What the edit bar's Done does: a move or a placement under way is cancelled, and play goes on.
    void leaveEditMode();
    /// These two act only on an object that is being moved.
    void rotateItem();
    void storeItem();
};

} // namespace mirel::game
