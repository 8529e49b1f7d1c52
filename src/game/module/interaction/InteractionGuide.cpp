/*
 * Turns each pointer step into cursor states for the movies and into a placement ghost with its
 * footprint. setCursorData has the current state choose a group, tells the movies, and then shows
 * the ghost and footprint or ends the placement, as that group asks. The state itself is looked up
 * by activate, once both its name and the table are there. The ghost is held weakly, so later
 * reads go through ghost(), which takes a disposed object for none. Tooltips run beside this path
 * and need no state.
 */
#include "game/module/interaction/InteractionGuide.h"

#include "engine/Command.h"
#include "engine/display/LayerManager.h"
#include "engine/display/Layout.h"
#include "engine/input/UserInput.h"
#include "engine/place/GameObject.h"
#include "engine/place/SPlace.h"
#include "engine/ui/HostedMovie.h"
#include "engine/utility/FPSCounter.h"
#include "foundation/Log.h"
#include "game/module/interaction/MovieToolTip.h"
#include "game/module/physics/CursorDecalControl.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "legacy/CustomCursor.h"

#include <cmath>

namespace mirel::game {

namespace {

/// In this state the object under the pointer does not count.
constexpr std::string_view TILES_ONLY_STATE = "owner_Moving";

engine::SPlace& guidedPlace() {
    return engine::Command::instance().sPlace();
}

// Panning wins over the group's art. "MOVE_DISABLED" is renamed whether or not the button is down,
// "MOVE_OBJECT" becomes "MOVE_OBJECT_DOWN" while it is held, and other art goes out unchanged.
std::string cursorStateOf(const InteractionGroup& group, bool mouseDown) {
    if (const auto& layout = engine::Command::layout(); layout.isPanning() && layout.allowPan)
        return "HAND_DOWN";
    if (group.cursorArt == "MOVE_DISABLED")
        return "MOVE_OBJECT_DISABLED";
    return group.cursorArt == "MOVE_OBJECT" && mouseDown ? "MOVE_OBJECT_DOWN" : group.cursorArt;
}

std::vector<CollisionPoint> collisionsOfFootprintAt(Point tile) {
    const auto& footprint = guidedPlace().cursorDecalControl();
    return InteractionGroup::getCollidingTiles(tile, footprint.getFootprintWidth(),
                                               footprint.getFootprintHeight());
}

// A value the table left unset keeps what the ghost has now, so a group can change the tint
// without touching the alpha.
void applyEffects(const InteractionGroup& group, engine::GameObject& ghost) {
    if (group.alpha)
        ghost.setAlpha(*group.alpha);
    if (group.tint)
        ghost.setTint(*group.tint);
}

} // namespace

void InteractionGuide::setState(const std::string& name) {
    _stateName = name;
    activate();
}

// Runs from setState and at the end of readXML, so whichever of the name and the table comes
// second triggers the lookup. An unknown name clears the current state; pointer steps then return
// early and takesTaps is false.
void InteractionGuide::activate() {
    if (!_xmlLoaded || !_stateName)
        return;
    const auto found = _states.find(*_stateName);
    _currentState = found == _states.end() ? nullptr : found->second;
    if (!_currentState)
        Log::error("interaction state not found: " + *_stateName);
}

const InteractionGroup* InteractionGuide::currentGroup() const {
    return _currentState ? _currentState->currentGroup.get() : nullptr;
}

// No group at all still allows placement. takesTaps therefore asks for a state as well.
bool InteractionGuide::allowsPlacement() const {
    return !currentGroup() || currentGroup()->name != InteractionGroup::CANNOT_MOVE;
}

void InteractionGuide::setCursorData(const engine::CursorData& pointer) {
    // The local shared pointers keep the state and the group alive to the end of the step, even if
    // a call below switches to another state.
    const auto state = _currentState;
    if (!state)
        return;
    // The group has to be chosen first, because tellMovies reads it through currentGroup.
    state->setMouseTarget(pointer, state->name == TILES_ONLY_STATE);
    tellMovies(pointer);
    const auto group = state->currentGroup;
    if (!group)
        return;

    if (group->cursorObjectRequest) {
        showGhost(*group, pointer);
        showFootprint();
    } else {
        endPlacement();
    }
    // This comes after showGhost, so a ghost made in this step can be compared too. The effects
    // apply only while the topmost object under the pointer is the ghost itself.
    if (ghost() && pointer.topMostLevelGob == ghost())
        applyEffects(*group, *ghost());

    if (auto& fps = engine::LayerManager::FPS(); fps.visible())
        fps.diagnostic = join({state->name, group->currentTarget, group->name, group->cursorArt}, " : ");
}

// The cursor movie needs a group, the data movie only an object under the pointer. An object
// without "cursor_data" sends an empty text; with no object nothing is sent.
void InteractionGuide::tellMovies(const engine::CursorData& pointer) const {
    const bool mouseDown = engine::UserInput::isMouseDown();
    if (_mouseMovieRef && currentGroup())
        _mouseMovieRef->setCursorState(cursorStateOf(*currentGroup(), mouseDown), mouseDown);
    if (_mouseDataMovieRef && pointer.playGob)
        _mouseDataMovieRef->setCursorData(pointer.playGob->getData("cursor_data").value_or(""));
}

engine::GameObject* InteractionGuide::ghost() const {
    return _cursorObject && !_cursorObject->disposed() ? _cursorObject.get() : nullptr;
}

// Takes one of three ways: adopt the waiting object, move the ghost that is there, or make a new
// one at the mouse position.
void InteractionGuide::showGhost(const InteractionGroup& group, const engine::CursorData& pointer) {
    auto& place = guidedPlace();
    const Point screen = engine::LayerManager::WORLD().mousePosition();
    if (pendingCursorGob && pendingCursorGob->disposed())
        pendingCursorGob = nullptr;

    // The adopted object stays in pendingCursorGob. On the next step it equals the ghost, so this
    // branch is passed over and the ghost is only updated. An adopted object starts from its own
    // position, not from the mouse.
    if (pendingCursorGob && pendingCursorGob.get() != ghost()) {
        _cursorObject = place.addCursorObjFromPendingGob(pendingCursorGob);
        place.updateCursorObjPosTile(pointer.playGob, group, {_cursorObject->x(), _cursorObject->y()});
    } else if (ghost()) {
        place.updateCursorObjInteraction(pointer.playGob, group, screen);
    } else {
        _cursorObject = place.addCursorObj(screen.x, screen.y, group.cursorObjectBorder);
        if (_cursorObject)
            place.updateCursorObjPos(pointer.playGob, group, screen);
    }
}

void InteractionGuide::showFootprint() {
    if (!ghost())
        return;
    auto& place = guidedPlace();
    auto& footprint = place.cursorDecalControl();
    // The exchange lets setup and addDecal run once for each placement; endPlacement resets the
    // flag.
    if (!std::exchange(_showsFootprint, true)) {
        footprint.setup();
        footprint.addDecal();
    }

    // An even width moves the position up to whole tiles on both axes. With a width of 2, a ghost
    // at (4.5, 7.5) puts the footprint at (5, 8).
    Point tile(ghost()->x(), ghost()->y());
    if (footprint.getFootprintWidth() % 2 == 0)
        tile = {std::ceil(tile.x), std::ceil(tile.y)};
    place.setDecalLocation(tile.x, tile.y);
    place.setDecalCollisionTiles(collisionsOfFootprintAt(tile));
}

// Runs on every step whose group asks for no ghost, so it must do nothing when nothing is shown.
// The footprint has its own flag and goes even if the ghost was disposed before.
void InteractionGuide::endPlacement() {
    if (const auto* shown = ghost()) {
        // Another object may be waiting already, for the placement that follows this one.
        if (pendingCursorGob.get() == shown)
            pendingCursorGob = nullptr;
        guidedPlace().removeCursorObj();
    }
    _cursorObject = nullptr;
    if (std::exchange(_showsFootprint, false))
        guidedPlace().cursorDecalControl().removeDecal();
}

// Works out the collisions anew instead of using those of the last pointer step, and moves the
// decal to the ghost's position as it does so.
bool InteractionGuide::getCanPlaceObject() {
    if (!ghost() || !_showsFootprint)
        return false;
    const Point tile(ghost()->x(), ghost()->y());
    guidedPlace().setDecalLocation(tile.x, tile.y);
    return CursorDecalControl::getIsAllValidTiles(collisionsOfFootprintAt(tile));
}

void InteractionGuide::setDefaultDecalProperties(const std::string& decalArtId, int width, int height,
                                                 int clamp, int clampYOffset, double snapOffsetX,
                                                 double snapOffsetY) {
    guidedPlace().setDefaultDecalProperties(decalArtId, width, height, clamp, clampYOffset, snapOffsetX,
                                            snapOffsetY);
}

void InteractionGuide::addMouseMovieRef(engine::IHostedMovie& movie) {
    _mouseMovieRef = &movie;
}

void InteractionGuide::addObjectDataMovieRef(engine::IHostedMovie& movie) {
    _mouseDataMovieRef = &movie;
}

// The flag records that this guide put a tooltip up. A call without an object or a known id
// removes the tooltip only then, and only once.
void InteractionGuide::showToolTip(std::string_view id, const engine::GameObject* object) {
    const auto found = _toolTips.find(id);
    if (!object || found == _toolTips.end()) {
        if (std::exchange(_worldToolTipActive, false))
            engine::ToolTip::instance().removeMovieToolTip();
        return;
    }

    // The tip hangs at the middle of the art's upper edge: x1 = 10, x2 = 30 and y1 = 5 give (20,
    // 5), which is then converted to screen space.
    const auto& art = object->projectionRect;
    const Point top((art.x1 + art.x2) / 2.0, art.y1);
    engine::ToolTip::instance().showMovieToolTip(
        found->second, gpurenderer::CoordinateConvertor::convertFromProjectionToScreenSpace(top));
    _worldToolTipActive = true;

    Value properties = Value::map();
    for (const auto& [name, value] : object->getPropertyObject())
        properties.set(name, value);
    found->second->setGameData(std::move(properties));
}

void InteractionGuide::attachCursorObjectArt(const std::string& artId) const {
    if (const auto* group = currentGroup(); group && group->cursorAttachObject)
        engine::LayerManager::CURSOR().addCursorObjectToCursor(artId);
}

// The view points into the group's own name, so it must not outlive the group. It is empty when no
// group fits.
std::string_view InteractionGuide::groupNameOf(const engine::ObjectProperties& properties) const {
    const auto* group = _currentState ? _currentState->getGroup(properties) : nullptr;
    return group ? std::string_view(group->name) : std::string_view();
}

// The prefix also covers "displayRadialMenuSnap", so whatever snaps can move as well.
bool InteractionGuide::canMove(const engine::ObjectProperties& properties) const {
    return groupNameOf(properties).starts_with("displayRadialMenu");
}

bool InteractionGuide::doesSnap(const engine::ObjectProperties& properties) const {
    return groupNameOf(properties) == "displayRadialMenuSnap";
}

} // namespace mirel::game
