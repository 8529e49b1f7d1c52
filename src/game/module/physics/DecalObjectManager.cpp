/*
 * Creates, removes and moves the decals of a place. During a move the real decal stays where it
 * is, hidden and named by pendingObjId, while a ghost made by showGhost() stands in for it at the
 * cursor. placeDecalobject() takes the ghost's tile over to the real decal, and both placing and
 * cancelling end in cancelPlaceDecal(), which shows the decal again and returns to play mode.
 */
#include "game/module/physics/DecalObjectManager.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/place/SPlace.h"
#include "engine/tags/TagWriter.h"
#include "game/module/interaction/InteractionGuide.h"
#include "iso/PlayMode.h"
#include "iso/world/DecalObject.h"
#include "model/Model.h"
#include "model/content/DecalType.h"
#include "shell/FrontController.h"

namespace mirel::game {

namespace {

constexpr double MOVED_DECAL_HEIGHT = -100;

engine::SPlace& decalPlace() {
    return engine::Command::instance().sPlace();
}

// Serves both real decals and the ghost; they differ in their id and in where the caller puts
// them. Whether a decal can be selected is settled here, by the builder tool's state at the time
// of creation.
std::shared_ptr<iso::DecalObject> makeDecal(std::string objectId, const std::string& uid, Point tile,
                                            bool rotated, bool preload) {
    const auto& row = model::Model::instance().decalCodec().getDecalType(uid);
    const engine::GameObject::Setup setup{
        .objectId = std::move(objectId),
        .x = tile.x,
        .y = tile.y,
        .rotated = rotated,
        .templateId = "decal",
        .assetName = uid,
        .assetURL = row.artUrl(),
        .preload = preload,
        .selectable = vexlin::ServerCommunicationManager::instance().builderToolActive};
    return create<iso::DecalObject>(setup, uid);
}

void queueInteractionState(std::string_view state) {
    engine::Command::instance().sendCommand(engine::echoTag("TEMP_INTERACTIONSTATE", {state}));
}

} // namespace

void DecalObjectManager::fromODecal(const std::string& uid, double x, double y, bool rotated, bool preload) {
    // The counter gives each decal its own id: "decal0", "decal1" and so on if it starts at 0.
    const auto decal = makeDecal("decal" + toText(_decalOidCount++), uid, {x, y}, rotated, preload);
    _activeDecals.set(decal->objectId(), decal);
    decalPlace().addGOB(decal);
}

void DecalObjectManager::fromODelDecal(const std::string& objectId) {
    decalPlace().removeGOB(objectId);
    _activeDecals.erase(objectId);
    // The decal is erased before the move is called off, so if it was the one being moved,
    // cancelPlaceDecal() finds nothing to show again.
    if (!pendingObjId.empty())
        cancelPlaceDecal();
}

void DecalObjectManager::clear() {
    // getActiveDecals() returns a separate list, so removals from the place cannot disturb this
    // loop.
    for (const auto* decal : getActiveDecals())
        decalPlace().removeGOB(decal->objectId());
    _activeDecals.clear();
}

iso::DecalObject* DecalObjectManager::find(std::string_view objectId) const {
    const auto* decal = _activeDecals.find(objectId);
    // A disposed decal may still be in the map, and is treated as if it were not there.
    return decal && *decal && !(*decal)->disposed() ? decal->get() : nullptr;
}

std::vector<iso::DecalObject*> DecalObjectManager::getActiveDecals() const {
    std::vector<iso::DecalObject*> decals;
    for (const auto& [objectId, decal] : _activeDecals)
        if (decal && !decal->disposed())
            decals.push_back(decal);
    return decals;
}

void DecalObjectManager::startMovingDecalObject(const std::string& objectId, const std::string& uid) {
    queueInteractionState("MODE_MOVING_EVEN");
    auto* decal = find(objectId);
    if (!decal)
        return;
    pendingObjId = objectId;
    decal->setIsVisible(false);
    showGhost(uid, {decal->x(), decal->y()}, decal->isRotated());
}

void DecalObjectManager::startPlacingDecalObject(const std::string& uid) {
    queueInteractionState("MODE_MOVING_EVEN");
    // A new decal has no counterpart in the place, so pendingObjId is not set and the ghost starts
    // unrotated at the default tile.
    showGhost(uid, {}, false);
}

void DecalObjectManager::showGhost(const std::string& uid, Point tile, bool rotated) {
    engine::Command::layout().interactionGuide().pendingCursorGob =
        makeDecal(GHOST_DECAL_OID, uid, tile, rotated, false);
    // The cursor control keeps a rotation of its own, which has to match the ghost's.
    decalPlace().cursorObjControl().setRotation(rotated);
}

void DecalObjectManager::placeDecalobject() {
    auto* decal = find(pendingObjId);
    if (!decal)
        return;
    // The ghost is read before cancelPlaceDecal() leaves the moving mode. Only its position is
    // taken, because rotateDecalObject() has already turned the real decal.
    if (const auto* ghost = decalPlace().cursorObjControl().getGob())
        decal->moveTo(ghost->x(), ghost->y(), MOVED_DECAL_HEIGHT);
    cancelPlaceDecal();
}

void DecalObjectManager::rotateDecalObject() {
    if (auto* decal = find(pendingObjId)) {
        // The hidden decal is flipped first, and the cursor then copies its rotation, so the two
        // cannot drift apart.
        decal->flip();
        decalPlace().cursorObjControl().setRotation(decal->isRotated());
    }
}

void DecalObjectManager::cancelPlaceDecal() {
    // The id is emptied before anything else happens, so a second call finds no decal to show.
    // With no move pending the lookup gives null, and only the return to play mode remains.
    if (auto* decal = find(std::exchange(pendingObjId, {})))
        decal->setIsVisible(true);
    shell::FrontController::instance().setPlayMode(iso::PlayMode::PLAY);
    queueInteractionState(iso::PlayMode::PLAY.name());
}

} // namespace mirel::game
