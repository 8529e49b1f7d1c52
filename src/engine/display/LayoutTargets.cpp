/*
 * Works out what lies under the pointer, turns taps and hovers into text commands, and brings maps
 * and object removals into effect. A sample fills the cursor point, the tile and the objects in
 * that order and hands them to the interaction guide; resolveTap later reads the same fields. Map
 * blocks go through the assembler to the place view, while setMap waits for the map's completion
 * event before handleMapLoaded starts play and records the new size. That size feeds the tile
 * index used by later samples.
 */
#include "engine/Command.h"
#include "engine/CommandHandler.h"
#include "engine/display/LayerManager.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/place/SPlace.h"
#include "foundation/Log.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/fogofwar/FoWModule.h"
#include "game/module/interaction/InteractionGuide.h"
#include "game/module/locations/LocationsModule.h"
#include "game/module/physics/BlockingTileManager.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/PlayMode.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/DecalObject.h"
#include "legacy/FiltersMutatorManager.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

// The pointer's targets and the map. The gestures and the camera are in Layout.cpp.
namespace mirel::engine {

using gpurenderer::World;

void Layout::updateCursorData() {
    // A pointer at rest costs no new hit tests. onTouchBegan calls sampleCursorData itself because
    // it cannot rely on this comparison.
    if (LayerManager::WORLD().mousePosition() != _lastPointer)
        sampleCursorData();
}

void Layout::sampleCursorData() {
    _lastPointer = LayerManager::WORLD().mousePosition();
    // The offset shifts the point used for the tile, the interface test and the ghost, while
    // objects are looked up at the raw pointer. A pointer at (100, 50) with an offset of (0, -40)
    // gives a cursor point of (100, 10).
    _cursorPoint = _lastPointer + Point(_cursorData.xOffset, _cursorData.yOffset);
    findTileUnderCursor();
    findObjectsUnder(_lastPointer);
    // Sent last, so the guide receives the tile and the objects of the same sample.
    _interactionGuide->setCursorData(_cursorData);
}

void Layout::findTileUnderCursor() {
    _worldSpacePoint = gpurenderer::CoordinateConvertor::convertFromScreenToTile(_cursorPoint);

    auto* map = World::instance().getMap();
    if (const auto* styleIds = map ? map->getTileIdMap() : nullptr) {
        const int index = getIndexFromTileCoordinates(toInt(_worldSpacePoint.x), toInt(_worldSpacePoint.y));
        // An index outside the list gives style 0. Without a map or its id list the previous index
        // stays.
        _cursorData.index = index >= 0 && index < std::ssize(*styleIds) ? (*styleIds)[index] : 0;
    }
}

void Layout::findObjectsUnder(Point pointer) {
    const auto& world = World::instance();
    auto* object = dynamic_cast<GameObject*>(world.getObjectUnderPoint(pointer));
    // Dropped before the exchange below, so an invisible object counts as nothing under the
    // pointer and gets no hover command.
    if (object && !object->isVisible())
        object = nullptr;

    // The exchange stores the new object and compares it with the old one in a single step.
    // Resting on an object sends its command once; leaving it for empty ground and coming back
    // sends it again.
    const bool isNew = std::exchange(_cursorData.playGob, object) != object;
    _cursorData.topMostLevelGob = dynamic_cast<GameObject*>(world.getObjectUnderPoint(pointer, true));
    _cursorData.isoDecal = dynamic_cast<iso::DecalObject*>(object);
    if (object && isNew)
        doHoverCommand(object->objectId());
}

void Layout::mouseHoverTestGobs() {
    // Runs every frame, with null when no object is under the pointer, so the effect follows the
    // pointer off an object as well as onto it.
    Command::instance().placeView().filtersMutatorManager().enableHoverEffect(_cursorData.playGob);
    _interactionGuide->setCursorData(_cursorData);
}

void Layout::resolveTap() {
    // Tested again although the landing was tested, because the finger may have slid onto the
    // interface in between.
    if (isTouchingUI())
        return;

    auto& place = Command::instance().sPlace();
    const auto& ghost = place.cursorObjControl();
    const auto* group = _interactionGuide->currentGroup();
    // The ghost moves only if it exists, is not itself being touched, may move, and the guide has
    // a group. The tap goes on to send its command either way.
    if (ghost.getGob() && !ghost.isTouchingGob && !disableCursorObjectMovement && group)
        place.updateCursorObjPos(ghost.getGob(), *group, _cursorPoint);

    const auto tile = toText(_worldSpacePoint.x) + " " + toText(_worldSpacePoint.y);
    // An attached object does not take the tap itself, so it counts as terrain. At tile (3.5,
    // 7.25), a free object "42" gives "use 42 3.5 7.25", and anything else gives "click_terrain
    // 3.5 7.25 0".
    if (const GameObject* object = _cursorData.playGob; object && !object->attachToObject)
        CommandHandler::instance().sendCommand(fmt::format("use {} {}", object->objectId(), tile));
    else
        CommandHandler::instance().sendCommand(fmt::format("click_terrain {} 0", tile));
}

void Layout::addHoverCommandHandler(legacy::HoverCommand command) {
    // A second command for the same object replaces the first, without sending the first one's
    // "out" text.
    _hoverCommands[command.oId] = command;
}

void Layout::removeHoverCommandHandler(const std::string& objectId) {
    // The entry leaves the table before its text is sent, so whatever the command sets off no
    // longer finds it. An unknown id sends nothing.
    if (const auto entry = _hoverCommands.extract(objectId); entry && !entry.mapped().outCommandText.empty())
        Command::instance().sendCommand(entry.mapped().outCommandText + " " + objectId);
}

void Layout::doHoverCommand(const std::string& objectId) {
    const auto entry = _hoverCommands.find(objectId);
    if (entry == _hoverCommands.end() || entry->second.overCommandText.empty())
        return;

    const auto& text = entry->second.overCommandText;
    Log::debug(fmt::format("doHoverCommand: {} : {}", objectId, text));
    Command::instance().sendCommand(text + " " + objectId);
}

void Layout::setMap(std::shared_ptr<display::BitmapData> bitmap) {
    auto* map = World::instance().getMap();
    if (!map)
        return Log::error("A map arrived before the world had started");
    // Listening starts before the bitmap is handed over, so a completion raised during setMap is
    // heard too.
    map->events().addEventListener(Event::COMPLETE, this, &Layout::handleMapLoaded);
    map->setMap(bitmap);
}

bool Layout::fromPMapBlock(std::string_view type, int number, int count, std::string base64) {
    const auto outcome = _mapAssembler.addBlock(type, number, count, std::move(base64));
    // An accepted block often brings no map yet, because more blocks or the other image are still
    // to come. A default map takes this path as well, so loading goes on after an unreadable
    // image.
    if (outcome.map) {
        Log::info("loading internal map");
        Command::instance().placeView().reset(outcome.map);
        if (auto* load = Command::instance().worldLoadingModel())
            load->setMapLoaded();
    }
    if (outcome.isDefaultMap)
        Log::warn("Failed to load Base64 map, setting to default");
    return outcome.accepted;
}

void Layout::handleMapLoaded() {
    game::MobileExploreModeManager::instance().mergeExploreMap();
    shell::FrontController::instance().setPlayMode(iso::PlayMode::PLAY);
    game::PlacePhysicsManager::instance().resetMap();
    LayerManager::instance().showUI(true);
    game::BlockingTileManager::instance().buildBlockingTiles();
    game::ContextMenuModule::instance().showDefaultMenu();
    game::FoWModule::instance().createFog();
    game::LocationsModule::instance().placeChanged();

    // Read last, so everything called above still sees the previous size. The tile index also uses
    // the old width until this point.
    const auto& map = *World::instance().getMap();
    _mapWidth = map.mapWidth();
    _mapHeight = map.mapHeight();
}

int Layout::getIndexFromTileCoordinates(int x, int y) const {
    // The product is formed as a double, since far-off coordinates could overflow an int. With a
    // width of 50, tile (3, 2) has index 2 * 50 + 3 = 103.
    return toInt(static_cast<double>(y) * _mapWidth + x);
}

bool Layout::isTileIncluded(unsigned tileId) const {
    const auto id = toText(tileId);
    // Exclusion wins: an id on both lists is not included.
    return (_includedTiles.empty() || contains(_includedTiles, id)) && !contains(_excludedTiles, id);
}

void Layout::removeGameObject(const std::string& objectId) {
    auto& place = Command::instance().sPlace();
    if (const auto* buildable = dynamic_cast<iso::BuildableObject*>(place.getGOBByID(objectId))) {
        // A copy, because removing the attached objects may change the buildable's own list during
        // the loop.
        const auto attached = buildable->attachedObjects;
        for (auto visual = attached.rbegin(); visual != attached.rend(); ++visual) {
            // One whose id has passed to another object must not take that one along.
            const auto* object = dynamic_cast<GameObject*>(*visual);
            if (object && place.getGOBByID(object->objectId()) == object)
                removeGameObject(object->objectId());
            else
                World::instance().removeObject(**visual, true);
        }
    }
    // The object itself goes last, after what hangs on it. An id that is no buildable comes
    // straight here.
    place.removeGOB(objectId);
}

} // namespace mirel::engine
