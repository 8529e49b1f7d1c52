#pragma once

#include "engine/place/CursorObjectControl.h"

namespace mirel::game {
class CursorDecalControl;
class MutatorManager;
} // namespace mirel::game

namespace mirel::engine {

class GameObjectOld;

/// The object registry of the software renderer. Several tags still ask it, but the game puts nothing in.
class SPlaceOld {
public:
    SPlaceOld();
    ~SPlaceOld();

    void addGOB(std::shared_ptr<GameObjectOld> gob);
    /// Scenery cannot be looked up by id.
    void addScenery(std::shared_ptr<GameObjectOld> scenery) { _gobs.push_back(std::move(scenery)); }
    std::shared_ptr<GameObjectOld> removeGOB(const std::string& gobId);
    void removeScenery(int x, int y);
    GameObjectOld* getGOBByID(std::string_view gobId) const;
    void clearGOBs();
    const std::vector<std::shared_ptr<GameObjectOld>>& gobs() const { return _gobs; }

    void update(double deltaTimeMS, double currentTimeMS);
    game::MutatorManager& mutatorManager() { return *_mutatorManager; }

    void heightChange() { _zDirty = true; }
    void elevModeChange() { _zDirty = true; }

    // It keeps the ghost's art like the live registry, but shows neither ghost nor footprint.
    CursorObjectControl& cursorObjControl() { return _cursorObjControl; }
    game::CursorDecalControl& cursorDecalControl() { return *_cursorDecalControl; }
    void setCursorObjArt(std::string artIndex) { _cursorObjControl.artIndex = std::move(artIndex); }
    void setDefaultCursorObjArt(std::string artIndex) {
        _cursorObjControl.setDefaultCursorObjArt(std::move(artIndex));
    }
    const std::string& getDefaultCursorObjArt() const { return _cursorObjControl.getDefaultCursorObjArt(); }
    void updateCursorObj();
    GameObjectOld* addCursorObj(double /*x*/, double /*y*/) { return nullptr; }
    void removeCursorObj() {}
    void updateCursorObjInteraction(GameObjectOld*, const game::InteractionGroup&, Point) {}
    void setDefaultDecalProperties(const std::string& /*decalArtId*/, int /*width*/, int /*height*/) {}

private:
    std::vector<std::shared_ptr<GameObjectOld>> _gobs;
    StringMap<std::shared_ptr<GameObjectOld>> _gobsById;
    std::shared_ptr<game::MutatorManager> _mutatorManager;
    CursorObjectControl _cursorObjControl;
    std::shared_ptr<game::CursorDecalControl> _cursorDecalControl;
    bool _zDirty = false;
};

} // namespace mirel::engine
