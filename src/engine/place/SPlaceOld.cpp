/*
 * Keeps objects in a list that updates walk, with a map beside it for lookup by id; scenery is
 * only in the list. An update runs the mutators, then the cursor and then the objects, so an
 * object marked by an earlier step is rebuilt in the same pass.
 */
#include "engine/place/SPlaceOld.h"

#include "engine/place/GameObjectOld.h"
#include "foundation/Log.h"
#include "game/module/physics/CursorDecalControl.h"
#include "game/module/physics/MutatorManager.h"

namespace mirel::engine {

SPlaceOld::SPlaceOld()
    : _mutatorManager(create<game::MutatorManager>()),
      _cursorDecalControl(create<game::CursorDecalControl>()) {}

SPlaceOld::~SPlaceOld() = default;

void SPlaceOld::addGOB(std::shared_ptr<GameObjectOld> gob) {
    _gobsById[gob->objectId()] = gob;
    _gobs.push_back(std::move(gob));
}

std::shared_ptr<GameObjectOld> SPlaceOld::removeGOB(const std::string& gobId) {
    // The extracted node keeps the pointer alive, so `gob` stays valid after the map has let it
    // go.
    const auto entry = _gobsById.extract(gobId);
    if (!entry) {
        Log::warn("tried to remove non existant game object " + gobId);
        return nullptr;
    }

    const auto& gob = entry.mapped();
    _mutatorManager->fromOGone(gobId);
    gob->dispose();
    // The last object fills the gap, which avoids shifting the rest but changes the order:
    // removing B from A, B, C, D leaves A, D, C.
    if (const auto listed = std::ranges::find(_gobs, gob); listed != _gobs.end()) {
        *listed = _gobs.back();
        _gobs.pop_back();
    } else {
        Log::warn("failed to stomp game object");
    }
    return gob;
}

void SPlaceOld::removeScenery(int x, int y) {
    std::erase_if(_gobs, [&](const auto& gob) {
        // Positions must match exactly, so scenery at 3.5 is not found by any whole tile.
        const bool goes = gob->isScenery && gob->worldLoc.x == x && gob->worldLoc.y == y;
        if (goes)
            gob->dispose();
        return goes;
    });
}

GameObjectOld* SPlaceOld::getGOBByID(std::string_view gobId) const {
    const auto found = _gobsById.find(gobId);
    return found != _gobsById.end() ? found->second.get() : nullptr;
}

void SPlaceOld::clearGOBs() {
    // The member is already empty while the objects are disposed.
    for (const auto& gob : std::exchange(_gobs, {}))
        gob->dispose();
    _gobsById.clear();
    _mutatorManager->clear();
    _cursorObjControl.clearGob();
}

void SPlaceOld::update(double deltaTimeMS, double currentTimeMS) {
    _mutatorManager->execute(deltaTimeMS);
    updateCursorObj();
    for (const auto& gob : _gobs)
        gob->updateGob(currentTimeMS);
}

void SPlaceOld::updateCursorObj() {
    setCursorObjArt(_cursorObjControl.wantedArt());
    _cursorObjControl.update();
}

} // namespace mirel::engine
