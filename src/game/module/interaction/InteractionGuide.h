#pragma once

#include "base/Tracked.h"
#include "engine/EngineModeControl.h"
#include "game/module/interaction/InteractionTable.h"

namespace mirel::engine {
class GameObject;
class IHostedMovie;
} // namespace mirel::engine

namespace mirel::platform {
struct XmlNode;
}

namespace mirel::game {

class MovieToolTip;

/// Follows the pointer through the interaction table, and shows the placement ghost and its footprint for as
/// long as the table asks for them.
class InteractionGuide : public Tracked {
public:
    /// Adds to what was read before. Throws for a broken table, and keeps the part that came before the
    /// fault.
    void readXML(const platform::XmlNode& table);
    bool xmlLoaded() const { return _xmlLoaded; }

    /// A name that comes before the table waits for it.
    void setState(const std::string& name);
    /// Both are null until there is one.
    const InteractionState* currentState() const { return _currentState.get(); }
    const InteractionGroup* currentGroup() const;
    /// False in the group "cannot_move".
    bool allowsPlacement() const;
    bool takesTaps() const { return _currentState && allowsPlacement(); }

    /// One step of the pointer.
    void setCursorData(const engine::CursorData& pointer);
    /// Whether there is a ghost, and every tile under it is free.
    bool getCanPlaceObject();
    void setDefaultDecalProperties(const std::string& decalArtId, int width, int height, int clamp,
                                   int clampYOffset, double snapOffsetX, double snapOffsetY);

    /// The movie hears of the cursor state through "setCursorState".
    void addMouseMovieRef(engine::IHostedMovie& movie);
    /// The movie hears of the object under the pointer through "setCursorData".
    void addObjectDataMovieRef(engine::IHostedMovie& movie);
    /// Shows the table's tooltip of that id over the object; without one of the two, none.
    void showToolTip(std::string_view id, const engine::GameObject* object);
    /// Has the pointer carry that art, if the current group asks for it.
    void attachCursorObjectArt(const std::string& artId) const;

    bool canMove(const engine::ObjectProperties& properties) const;
    bool doesSnap(const engine::ObjectProperties& properties) const;

    /// Becomes the ghost as soon as a group asks for one.
    std::shared_ptr<engine::GameObject> pendingCursorGob;
    engine::EngineModeControl control;

private:
    void activate();
    engine::GameObject* ghost() const;
    std::string_view groupNameOf(const engine::ObjectProperties& properties) const;
    void tellMovies(const engine::CursorData& pointer) const;
    void showGhost(const InteractionGroup& group, const engine::CursorData& pointer);
    void showFootprint();
    void endPlacement();

    StringMap<InteractionTarget> _targets;
    StringMap<std::shared_ptr<InteractionState>> _states;
    StringMap<std::shared_ptr<MovieToolTip>> _toolTips;
    bool _xmlLoaded = false;

    std::optional<std::string> _stateName;
    std::shared_ptr<InteractionState> _currentState;
    Weak<engine::GameObject> _cursorObject;
    bool _showsFootprint = false;
    bool _worldToolTipActive = false;
    Weak<engine::IHostedMovie> _mouseMovieRef;
    Weak<engine::IHostedMovie> _mouseDataMovieRef;
};

} // namespace mirel::game
