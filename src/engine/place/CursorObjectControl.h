#pragma once

#include "base/Events.h"
#include "base/Geometry.h"
#include "platform/display/Filters.h"

namespace mirel::game {
class InteractionGroup;
}

namespace mirel::engine {

class GameObject;
class UIElement;

/// Holds the placement ghost: the copy of an object that follows the finger while the player places or moves
/// it. Requests are recorded and applied once a frame, and they outlive the ghost, so a new one stands where
/// the last one stood.
class CursorObjectControl {
public:
    using Border = std::optional<display::GlowFilter>;

    static constexpr const char* GHOST_ID = "placementObject";
    /// A ghost was made from `artIndex`. An adopted one is not announced.
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view REMOVED = "removed";

    /// Null without a ghost. It may have been disposed by whoever removed it from the place.
    GameObject* getGob() const { return _ghost.get(); }

    /// Adopts an object prepared elsewhere.
    void setGameObject(std::shared_ptr<GameObject> object) { _ghost = std::move(object); }

    /// Makes a ghost from `artIndex`, for the caller to add to the place; null when there is no such art.
    std::shared_ptr<GameObject> addGameObject(double x, double y, const Border& glow);
    void clearGob();

    /// The element hears of every pointer step, if it hosts a movie.
    void attachUIElement(UIElement& element);

    const std::string& getDefaultCursorObjArt() const { return defaultArtIndex; }
    void setDefaultCursorObjArt(std::string artId) { defaultArtIndex = std::move(artId); }

    /// The art that the ghost should have: the forced one, else the default.
    const std::string& wantedArt() const;

    /// In tiles.
    Point pendingPos() const { return _pendingPos; }
    bool pendingRotation() const { return _pendingRotation; }
    int pendingZOffset() const { return _pendingZOffset; }
    const Border& pendingBorder() const { return _pendingBorder; }
    bool pendingNoSort() const { return _pendingNoSort; }
    const std::string& pendingForceSpriteId() const { return _pendingForceSpriteId; }

    void setPos(double x, double y) { request(_pendingPos, Point(x, y)); }
    void setRotation(bool rotated) { request(_pendingRotation, rotated); }
    void setZOffset(int z) { request(_pendingZOffset, z); }
    void setNoSort(bool noSort) { request(_pendingNoSort, noSort); }
    void setForceSpriteId(const std::string& artId) { request(_pendingForceSpriteId, artId); }
    void setBorder(const Border& glow);

    /// Moves and turns the ghost, if anything was requested.
    void update();

    /// One step of the pointer over `target`, which may be null, under the rules of an interaction group.
    void updateInteraction(GameObject* target, const game::InteractionGroup& group, Point screen, Point tile);

    /// Anchors have no agreed form yet, so over an object that has some the ghost keeps its height.
    void setClosestAnchorPoint(const GameObject& /*target*/, Point /*screen*/,
                               const Value::List& /*anchors*/) {}

    EventDispatcher eventDispatcher;
    std::string artIndex;
    std::string defaultArtIndex;
    /// A touch that began on the ghost is held.
    bool isTouchingGob = false;

private:
    template <class T>
    void request(T& pending, const T& value) {
        _needsUpdate |= std::exchange(pending, value) != value;
    }

    void chooseHeight(GameObject* target, const std::string& anchorProperty, Point screen);
    void readAnchors(GameObject& target, const std::string& anchorProperty);

    std::shared_ptr<GameObject> _ghost;
    Weak<UIElement> _element;
    Point _pendingPos;
    bool _pendingRotation = false;
    int _pendingZOffset = 0;
    Border _pendingBorder;
    bool _pendingNoSort = false;
    std::string _pendingForceSpriteId;
    bool _needsUpdate = false;
    Weak<GameObject> _lastAnchorObject;
    std::optional<Value::List> _anchors;
};

} // namespace mirel::engine
