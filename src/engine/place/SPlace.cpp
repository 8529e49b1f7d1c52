/*
 * Keeps the registry of ids, the renderer's world and the physics in step while objects come and
 * go. `addGOB` registers an object and then either shows it or parks it in `_waiting` until its
 * parent is added, and `removeGOB` takes it out of all three. The placement ghost is a registered
 * object too, so the cursor control and the registry must change together. Lists by type come from
 * the world and can hold objects that the registry has dropped.
 */
#include "engine/place/SPlace.h"

#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "foundation/Log.h"
#include "game/module/physics/CursorDecalControl.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/world/SceneryObject.h"

#include <fmt/format.h>

namespace mirel::engine {

using gpurenderer::CoordinateConvertor;
using gpurenderer::IsoVisual;
using gpurenderer::World;

namespace {

// Climbs from the visual through its parents. With C on B and B on A, asking for C and A answers
// true; a null visual answers false.
bool isOrHangsOn(const IsoVisual* visual, const IsoVisual& ancestor) {
    while (visual && visual != &ancestor)
        visual = visual->attachToObject;
    return visual != nullptr;
}

} // namespace

SPlace::SPlace() : _cursorDecalControl(create<game::CursorDecalControl>()) {}

SPlace::~SPlace() = default;

void SPlace::addGOB(std::shared_ptr<GameObject> gob, const std::string& attachToObjId) {
    // An object that still waits would otherwise take its id back when its parent comes.
    stopWaiting(std::exchange(_objects[gob->objectId()], gob));

    // Null both when no parent is wanted and when the wanted one is not registered. In the second
    // case the object is parked, and world and physics hear of it only when the parent is added.
    auto* parent = attachToObjId.empty() ? nullptr : getGOBByID(attachToObjId);
    if (!parent && !attachToObjId.empty())
        return _waiting[attachToObjId].push_back(std::move(gob));
    // Hanging an object on itself or on its own descendant would close a loop, and a climb through
    // the parents might never end. It is added without a parent instead.
    if (isOrHangsOn(parent, *gob)) {
        Log::warn(fmt::format("game object {} cannot be attached to itself", gob->objectId()));
        parent = nullptr;
    }

    World::instance().addObject(gob, parent);
    game::PlacePhysicsManager::instance().dirtyObject(*gob);
    // Comes last, because the children need this object both registered and in the world. Each
    // child releases its own waiting children in turn, so a whole chain appears at once.
    attachWaitingTo(gob->objectId());
}

void SPlace::attachWaitingTo(const std::string& parentId) {
    // The list is taken out of the map first, since `addGOB` changes `_waiting` during the loop.
    // Children that arrived as A, B, C are added as C, B, A.
    if (const auto waiting = _waiting.extract(parentId))
        for (auto child = waiting.mapped().rbegin(); child != waiting.mapped().rend(); ++child)
            addGOB(*child, parentId);
}

void SPlace::stopWaiting(const std::shared_ptr<GameObject>& gob) {
    // `addGOB` passes null when the id was new.
    if (!gob)
        return;
    for (auto& [parentId, children] : _waiting)
        std::erase(children, gob);
    std::erase_if(_waiting, [](const auto& entry) { return entry.second.empty(); });
}

std::shared_ptr<GameObject> SPlace::removeGOB(std::string_view gobId) {
    const auto entry = _objects.find(gobId);
    if (entry == _objects.end()) {
        Log::warn(fmt::format("tried to remove non existant game object {}", gobId));
        return nullptr;
    }

    // The pointer is taken before the entry goes, so the object survives the erase, and so does an
    // id that belongs to it, as `removeCursorObj` passes.
    const auto gob = std::move(entry->second);
    _objects.erase(entry);
    stopWaiting(gob);
    releaseAtFrameEnd(gob);
    World::instance().removeObject(*gob);
    game::PlacePhysicsManager::instance().dirtyObject(*gob);
    return gob;
}

GameObject* SPlace::getGOBByID(std::string_view gobID) const {
    const auto entry = _objects.find(gobID);
    return entry != _objects.end() ? entry->second.get() : nullptr;
}

void SPlace::clearGOBs() {
    World::instance().removeAllObjects();
    _objects.clear();
    _waiting.clear();
    // The control would otherwise keep a ghost that the world no longer has.
    _cursorObjControl.clearGob();
}

void SPlace::removeScenery(int x, int y) {
    // Ids are collected first, because a removal changes the world's list that the loop walks.
    Strings ids;
    for (const auto& visual : getObjectListByType(iso::SceneryObject::OBJ_TYPE)) {
        const auto* scenery = static_cast<const iso::SceneryObject*>(visual.get());
        // The registry must still map the id to this very object. Scenery whose id has passed to a
        // newer object is skipped, as removal by id would hit the newer one.
        if (scenery->x() == x && scenery->y() == y && getGOBByID(scenery->objectId()) == scenery)
            ids.push_back(scenery->objectId());
    }
    for (const auto& id : ids)
        removeGOB(id);
}

const SPlace::Visuals& SPlace::gobs() const {
    return World::instance().getAllObjects();
}

const SPlace::Visuals& SPlace::getObjectListByType(std::string_view type) const {
    // Lets an unknown type answer a reference to an empty list.
    static const Visuals NONE;
    const auto* visuals = World::instance().getObjectListByType(type);
    return visuals ? *visuals : NONE;
}

void SPlace::update(double, double) {
    updateCursorObj();
}

GameObject* SPlace::addCursorObj(double x, double y, const CursorObjectControl::Border& glow) {
    // The old ghost goes first, so if no new one can be made there is none left and the answer is
    // null.
    removeCursorObj();
    const auto ghost = _cursorObjControl.addGameObject(x, y, glow);
    if (ghost)
        addGOB(ghost);
    return ghost.get();
}

GameObject* SPlace::addCursorObjFromPendingGob(std::shared_ptr<GameObject> gob) {
    removeCursorObj();
    _cursorObjControl.setGameObject(gob);
    addGOB(gob);
    return gob.get();
}

void SPlace::removeCursorObj() {
    // The id has to be read and the object removed before the control forgets the ghost.
    if (const auto* ghost = _cursorObjControl.getGob())
        removeGOB(ghost->objectId());
    _cursorObjControl.clearGob();
}

void SPlace::setCursorObjArt(std::string artIndex) {
    _cursorObjControl.artIndex = std::move(artIndex);
    // The position is copied before `addCursorObj` removes the old ghost. Without a ghost, only
    // the art is remembered.
    if (const Point at = _cursorObjControl.pendingPos(); _cursorObjControl.getGob())
        addCursorObj(at.x, at.y, _cursorObjControl.pendingBorder());
}

void SPlace::updateCursorObj() {
    // Without this test every update would make the ghost anew.
    if (_cursorObjControl.artIndex != _cursorObjControl.wantedArt())
        setCursorObjArt(_cursorObjControl.wantedArt());
    _cursorObjControl.update();
}

void SPlace::updateCursorObjInteraction(GameObject* target, const game::InteractionGroup& group,
                                        Point screen) {
    auto& layout = Command::layout();
    const GameObject* ghost = _cursorObjControl.getGob();
    const GameObject* topMost = layout.cursorData().topMostLevelGob;
    const bool isOverGhost = ghost && topMost && topMost->objectId() == ghost->objectId();

    // Turns true when a held touch is over the ghost and stays true until release, so a quick drag
    // that outruns the ghost does not drop it.
    _cursorObjControl.isTouchingGob = layout.isTouchDown && (_cursorObjControl.isTouchingGob || isOverGhost);
    if (_cursorObjControl.isTouchingGob)
        updateCursorObjPos(target, group, screen);
}

void SPlace::updateCursorObjPos(GameObject* target, const game::InteractionGroup& group, Point screen) {
    _cursorObjControl.updateInteraction(target, group, screen,
                                        CoordinateConvertor::convertFromScreenToTile(screen));
}

void SPlace::updateCursorObjPosTile(GameObject* target, const game::InteractionGroup& group, Point tile) {
    _cursorObjControl.updateInteraction(target, group, CoordinateConvertor::convertFromTileToScreen(tile),
                                        tile);
}

void SPlace::setDefaultDecalProperties(const std::string&, int width, int height, int, int, double, double) {
    _cursorDecalControl->updateFootPrintSize(width, height);
}

void SPlace::setDecalLocation(double x, double y) {
    // The footprint takes its place both in tiles and in world pixels, so both are set from the
    // same input.
    _cursorDecalControl->updateFootPrintTileLocation(x, y);
    const Point pixels = CoordinateConvertor::convertFromTileToWorldPixels({x, y});
    _cursorDecalControl->updateFootPrintLocation(pixels.x, pixels.y);
}

void SPlace::setDecalCollisionTiles(const std::vector<game::CollisionPoint>& tiles) {
    _cursorDecalControl->setDecalCollisionTiles(tiles);
}

} // namespace mirel::engine
