/*
 * Moves game objects at once or slides them over time. A slide starts where the object stands, is
 * kept by object id, and advances in `execute`, which drops it once its time is up. A direct move
 * ends the slide, while placing an object leaves it running.
 */
#include "game/module/physics/MutatorManager.h"

#include "engine/Command.h"
#include "engine/place/GameObjectOld.h"
#include "engine/place/SPlaceOld.h"
#include "foundation/Log.h"

namespace mirel::game {

namespace {

/// The height by which tags say "on the ground".
constexpr double GROUND_LEVEL = 128;

engine::GameObjectOld* legacyObject(const std::string& id) {
    return engine::Command::instance().sPlaceOld().getGOBByID(id);
}

} // namespace

void PhysicsMutator::execute(double deltaTime) {
    currentTime += deltaTime;
    doneExecuting = currentTime >= endTime;
    // The finished case takes the end point itself, so a late frame can't overshoot and a duration
    // of 0 never divides. At 250 of 1000 ms the object is a quarter of the way.
    const Vector3 at = doneExecuting ? endDest : Vector3::lerp(startDest, endDest, currentTime / endTime);
    if (gameObject)
        gameObject->move(at.x, at.y, 0);
}

void MutatorManager::fromOMove(const std::string& id, double x, double y, double z) {
    auto* object = legacyObject(id);
    if (!object)
        return Log::error("Game object with id " + id + " does not exist for move");
    // The slide goes first; left in place, the next `execute` would pull the object back onto its
    // line.
    _mutators.erase(id);
    object->serverSortZ = z;
    object->move(x, y, 0);
}

void MutatorManager::fromOSlide(const std::string& id, double x, double y, double z, std::uint32_t endTime) {
    auto* object = legacyObject(id);
    if (!object)
        return Log::error("attempted access to non existant game object: " + id);
    _mutators.set(id, {object, object->worldLoc, {x, y, z}, double(endTime)});
}

void MutatorManager::fromOHere(const std::string& id, double x, double y, double z) {
    if (auto* object = legacyObject(id))
        object->move(x, y, z == GROUND_LEVEL ? 0 : z, 0, false);
}

void MutatorManager::execute(double deltaTimeMs) {
    for (const auto& id : _mutators.keys()) {
        auto& mutator = _mutators[id];
        mutator.execute(deltaTimeMs);
        if (mutator.doneExecuting)
            _mutators.erase(id);
    }
}

} // namespace mirel::game
