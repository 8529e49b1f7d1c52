#pragma once

#include "engine/place/CursorObjectControl.h"

namespace mirel::game {
class CursorDecalControl;
struct CollisionPoint;
} // namespace mirel::game

namespace mirel::gpurenderer {
class IsoVisual;
}

namespace mirel::engine {

/// The objects of the current place, by id. Adding one puts it into the renderer's world, which also holds
/// visuals that have no id, such as particle effects.
class SPlace {
public:
    using Visuals = std::vector<std::shared_ptr<gpurenderer::IsoVisual>>;

    SPlace();
    ~SPlace();

    /// An object whose parent is not registered yet is registered at once, and shown when the parent comes.
    /// One that had the same id stays in the world, unregistered.
    void addGOB(std::shared_ptr<GameObject> gob, const std::string& attachToObjId = {});

    /// Answers the object, now disposed; null and a warning for an unknown id. What was attached to it stays.
    std::shared_ptr<GameObject> removeGOB(std::string_view gobId);

    /// Null for an unknown id. To keep an object beyond the frame, hold it as `Weak` and test `disposed`.
    GameObject* getGOBByID(std::string_view gobID) const;

    /// Empties the whole world, registered or not.
    void clearGOBs();
    void removeScenery(int x, int y);

    /// The world's own lists: walk a copy to add or remove meanwhile. Types are those of `objType`.
    const Visuals& gobs() const;
    const Visuals& getObjectListByType(std::string_view type) const;

    /// A copy of the list of one class: `objectsOf<BuildableObject>()`.
    template <class Object>
    std::vector<std::shared_ptr<Object>> objectsOf() const {
        std::vector<std::shared_ptr<Object>> objects;
        for (const auto& visual : getObjectListByType(Object::OBJ_TYPE))
            objects.push_back(std::static_pointer_cast<Object>(visual));
        return objects;
    }

    void update(double deltaTimeMS, double currentTimeMS);

    // The placement ghost. Both ways of adding one remove the one before.

    CursorObjectControl& cursorObjControl() { return _cursorObjControl; }
    GameObject* addCursorObj(double x, double y, const CursorObjectControl::Border& glow = {});
    GameObject* addCursorObjFromPendingGob(std::shared_ptr<GameObject> gob);
    void removeCursorObj();

    /// Makes the ghost anew with that art, if there is a ghost.
    void setCursorObjArt(std::string artIndex);
    void setDefaultCursorObjArt(std::string artIndex) {
        _cursorObjControl.setDefaultCursorObjArt(std::move(artIndex));
    }
    const std::string& getDefaultCursorObjArt() const { return _cursorObjControl.getDefaultCursorObjArt(); }
    void updateCursorObj();

    /// Moves the ghost to the pointer, but only during a touch that began on the ghost.
    void updateCursorObjInteraction(GameObject* target, const game::InteractionGroup& group, Point screen);
    void updateCursorObjPos(GameObject* target, const game::InteractionGroup& group, Point screen);
    void updateCursorObjPosTile(GameObject* target, const game::InteractionGroup& group, Point tile);

    // The footprint under the ghost.

    game::CursorDecalControl& cursorDecalControl() { return *_cursorDecalControl; }
    /// Only the size is used.
    void setDefaultDecalProperties(const std::string& decalArtId, int width, int height, int clamp,
                                   int clampYOffset, double snapOffsetX, double snapOffsetY);
    /// In tiles.
    void setDecalLocation(double x, double y);
    void setDecalCollisionTiles(const std::vector<game::CollisionPoint>& tiles);

private:
    void attachWaitingTo(const std::string& parentId);
    void stopWaiting(const std::shared_ptr<GameObject>& gob);

    StringMap<std::shared_ptr<GameObject>> _objects;
    /// By the id of the parent that they wait for, in order of arrival.
    StringMap<std::vector<std::shared_ptr<GameObject>>> _waiting;
    CursorObjectControl _cursorObjControl;
    std::shared_ptr<game::CursorDecalControl> _cursorDecalControl;
};

} // namespace mirel::engine
