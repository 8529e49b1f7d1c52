/*
 * Runs the placing, moving, rotating and storing of buildings in edit mode. The manager holds the
 * state: whether edit mode and build mode are on, and which object is being moved. The controller
 * holds the player's verbs; confirming, cancelling and storing end by resetting the state of the
 * build. Edit mode dims the world and outlasts a single build, while build mode covers one ghost.
 * Where content is not menu-driven, buttons are attached to the ghost when it is added.
 * placementSpot picks where a ghost can stand, and keepGhostInSight moves the camera after it.
 */
#include "game/module/editMode/MobileBuildModeManager.h"

#include "engine/Command.h"
#include "engine/display/LayerManager.h"
#include "engine/display/Layout.h"
#include "engine/place/SPlace.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIMovieRef.h"
#include "foundation/Log.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/EditMode.h"
#include "game/module/editMode/MobileBuildButtons.h"
#include "game/module/interaction/InteractionGuide.h"
#include "game/module/physics/CursorDecalControl.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "iso/BuildableManager.h"
#include "iso/PlayMode.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/DecalObject.h"
#include "iso/world/ShadowMapHandler.h"
#include "iso/world/ViewCentre.h"
#include "loading/CMS.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Stage.h"
#include "shell/FrontController.h"

namespace mirel::game {

using engine::CursorObjectControl;
using iso::PlayMode;
using model::Model;

namespace {

engine::SPlace& place() {
    return engine::Command::instance().sPlace();
}

iso::BuildableManager& buildables() {
    return Model::instance().buildableManager();
}

const std::string& placeId() {
    return Model::instance().placeModel().currentPlace();
}

void setPlayMode(const PlayMode& mode) {
    shell::FrontController::instance().setPlayMode(mode);
}

bool staysBright(const gpurenderer::IsoVisual& object) {
    if (const auto* building = dynamic_cast<const iso::BuildableObject*>(&object))
        return building->getBuildableType().menu;
    return object.objType() == iso::DecalObject::OBJ_TYPE ||
           object.objType() == iso::ShadowMapObject::OBJ_TYPE;
}

} // namespace

// With this constant every building counts as movable and storable, and no buttons are attached to
// the ghost.
bool MobileBuildModeManager::isMenuDriven() {
    return Model::instance().constantCodec().contains("DEFAULT_CONTEXT_MENU");
}

namespace {

/// In stage pixels: the screen's width, from the bottom of the bar at the top to the top of the placement strip.
Rectangle placementBand() {
    const auto& stage = display::Stage::instance();
    const double top = gpurenderer::World::instance().camera().topInset();
    const auto strip = ContextMenuModule::instance().contextStripBounds();
    const double bottom = strip.isEmpty() ? stage.stageHeight() : strip.top();
    // The bottom never lies above the top, so a strip that reaches too high gives a band of height
    // 0, not a negative one.
    return Rectangle::fromEdges(0, top, stage.stageWidth(), std::max(top, bottom));
}

constexpr Millis GHOST_GLIDE = 300ms;
/// In tiles: how far the mist's clouds reach over the open ground beside it.
constexpr int MIST_CLEARANCE = 4;

} // namespace

// Tries in turn the view centre, a free spot in sight with a tile of open ground round it, one
// without that margin, and one up to 60 tiles away; then near and far once more without the
// clearance from the mist. If all of these fail it returns the centre, which may be occupied.
Point MobileBuildModeManager::placementSpot(int side) {
    using gpurenderer::CoordinateConvertor;
    const auto band = placementBand();
    const double zoom = gpurenderer::World::instance().camera().getZoom();
    // The footprint must show whole, and some of the picture above it.
    const auto shown = Rectangle::fromEdges(band.left() + side * CoordinateConvertor::TILE_WIDTH * zoom,
                                            band.top() + 2 * CoordinateConvertor::TILE_HEIGHT * zoom,
                                            band.right() - side * CoordinateConvertor::TILE_WIDTH * zoom,
                                            band.bottom() - side * CoordinateConvertor::TILE_HEIGHT * zoom);
    // What the camera looks at comes first, else the free spot nearest to it.
    const Point viewCentre = CoordinateConvertor::convertFromTileToScreen(iso::tileAtViewCentre());
    const Point origin = shown.contains(viewCentre) ? viewCentre : band.center();
    const Point middle = CoordinateConvertor::convertFromScreenToTile(origin);
    // Ground under the mist blocks, but its clouds drift over the open tiles beside it too, and what stands
    // there is hidden.
    const auto* map = gpurenderer::World::instance().getMap();
    // Without a map or a tile mask the clearance is 0, and isFree then returns before it uses map,
    // which may be null.
    const int mistClearance = map && map->hasTileMask() ? MIST_CLEARANCE : 0;
    const auto isFree = [side, map](Point tile, int margin, int clearance) {
        const int x = toInt(std::floor(tile.x));
        const int y = toInt(std::floor(tile.y));
        if (!PhysicsFilter::getCollidingTiles(x - margin, y - margin, x + side + margin, y + side + margin).empty())
            return false;
        if (clearance == 0)
            return true;
        // Covers the footprint and the clearance round it, clipped to the map. Side 2 at column 10
        // with a clearance of 4 tests columns 6 to 15.
        for (int row = std::max(0, y - clearance); row < std::min(map->mapHeight(), y + side + clearance); ++row)
            for (int column = std::max(0, x - clearance); column < std::min(map->mapWidth(), x + side + clearance);
                 ++column)
                if (!map->isTileRevealed(column, row))
                    return false;
        return true;
    };
    // Scans a square of 41 by 41 tiles, or 121 by 121 at a reach of 60, and keeps the free tile
    // that is nearest to the origin on the screen.
    const auto nearestFree = [&](int margin, int clearance, int reach = 20,
                                 bool inSight = true) -> std::optional<Point> {
        std::optional<Point> best;
        double bestDistance = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const Point tile(std::floor(middle.x) + dx, std::floor(middle.y) + dy);
                const Point screen = CoordinateConvertor::convertFromTileToScreen(tile);
                const double distance = screen.distanceTo(origin);
                // The cheap tests come first, so that isFree runs only for tiles that would beat
                // the best one so far.
                if ((best && distance >= bestDistance) || (inSight && !shown.contains(screen)))
                    continue;
                if (isFree(tile, margin, clearance)) {
                    best = tile;
                    bestDistance = distance;
                }
            }
        }
        return best;
    };
    // isFree rounds the tile down for its test only: the centre is returned with any fraction it
    // has, while the searches return whole tiles.
    if (shown.contains(origin) && isFree(middle, 0, mistClearance))
        return middle;
    // Open ground all round comes first, so that nothing in front of it hides it, clear of the clouds.
    for (const int margin : {1, 0})
        if (const auto open = nearestFree(margin, mistClearance))
            return *open;
    // The camera looks out over the mist, or at a strip of ground beside it where the clouds would hide the
    // building: the nearest spot clear of them beyond the screen, to which the camera then follows the
    // building; merely out of the mist only where there is none.
    constexpr int FAR_REACH = 60;
    if (const auto open = nearestFree(0, mistClearance, FAR_REACH, false))
        return *open;
    if (const auto open = nearestFree(0, 0))
        return *open;
    if (const auto open = nearestFree(0, 0, FAR_REACH, false))
        return *open;
    return middle;
}

// Leaves the camera alone during a touch or a running glide, so that it neither shifts the ground
// under a drag nor restarts the glide. Otherwise it measures the ghost on the screen and, if a
// part is out of view or covered, glides to centre it.
void MobileBuildModeManager::keepGhostInSight() {
    auto& camera = gpurenderer::World::instance().camera();
    const auto& cursor = place().cursorObjControl();
    const auto* ghost = cursor.getGob();
    if (!ghost || engine::Command::layout().isTouchDown || camera.isLerping())
        return;

    // The footprint, which the player grabs, hangs below the ghost's tile; its picture rises above it.
    using gpurenderer::CoordinateConvertor;
    const double zoom = camera.getZoom();
    const Point anchor = CoordinateConvertor::convertFromTileToScreen({ghost->x(), ghost->y()});
    const double side = engine::Command::instance().sPlace().cursorDecalControl().getFootprintWidth();
    // The ghost's tile point is the top middle of the footprint: at side 2 and zoom 1 the
    // rectangle reaches one tile width to either side and two tile heights down.
    const Rectangle footprint(anchor.x - side * CoordinateConvertor::TILE_WIDTH / 2 * zoom, anchor.y,
                              side * CoordinateConvertor::TILE_WIDTH * zoom,
                              side * CoordinateConvertor::TILE_HEIGHT * zoom);
    double top = footprint.top();
    if (const auto& art = ghost->projectionRect; art.getWidth() > 0)
        top = std::min(top, CoordinateConvertor::convertFromProjectionToScreenSpace(art.getPoint()).y);

    const auto band = placementBand();
    const auto& stage = display::Stage::instance();
    // The strip is tested by its own rectangle and not by the bottom of the band, so a footprint
    // beside a narrower strip counts as clear.
    const bool clear = top >= band.top() && footprint.left() >= 0 && footprint.right() <= stage.stageWidth() &&
                       footprint.bottom() <= stage.stageHeight() &&
                       !footprint.intersects(ContextMenuModule::instance().contextStripBounds());
    if (clear)
        return;
    // The camera moves by the tiles between the anchor and the middle of the band. With the anchor
    // at tile 30, 12 and the middle at 24, 15 it goes 6 and -3, which brings the anchor to the
    // middle.
    const Point offset = CoordinateConvertor::convertFromScreenToTile(anchor) -
                         CoordinateConvertor::convertFromScreenToTile(band.center());
    camera.moveLerp(camera.x() + offset.x, camera.y() + offset.y, toInt(GHOST_GLIDE.count()));
}

bool MobileBuildModeManager::allowPlacement() const {
    return engine::Command::layout().interactionGuide().allowsPlacement();
}

void MobileBuildModeManager::userClickedBuildable(iso::BuildableObject& building) {
    auto& cursor = place().cursorObjControl();
    // Both are tested because a new placement has a ghost but does not set _moveModeSet.
    if (cursor.getGob() || _moveModeSet)
        return;
    startMoving(building);
    cursor.isTouchingGob = true;
}

void MobileBuildModeManager::startMoving(iso::BuildableObject& building) {
    const bool movable = isMenuDriven() || building.getData("object_movable") == "true";
    _storable = isMenuDriven() || building.getData("object_storable") == "true";
    _objectId = building.objectId();
    // The state and the listener must stand before the ghost is added, because the buttons ask for
    // isStorable and isNewPlacement as soon as they are created. resetMoveMode takes the state
    // back if the move is refused.
    _moveModeSet = true;
    activateBuildMode();
    if (movable && buildables().startMoving(building))
        return;
    Log::info("Object (" + _objectId + ") not currently selectable");
    resetMoveMode();
}

void MobileBuildModeManager::startPlacingNewItem(const Buildable& buildable, int artFrame,
                                                 const PlayMode& mode) {
    // Read before activateEditMode sets the flag. The placing hint goes only to a bar that came up
    // for this item; one that was already open keeps its text.
    const bool barIsNew = !_editModeActive;
    activateEditMode();
    if (auto* bar = hud::HUD::instance().editModeHUD(); bar && barIsNew)
        bar->placingNew();
    activateBuildMode();
    buildables().startPlacingItem(buildable, artFrame, mode);

    auto& menu = ContextMenuModule::instance();
    if (const auto* setUid = Model::instance().constantCodec().find("CONTEXT_MENU_PLACE_ITEM"))
        menu.changeMenuSet(menu.contextMenuSetCodec().getMenuSet(setUid->string), &buildable);
}

// Ends the build but leaves edit mode on. It clears the object id, so callers that still need the
// id must use it first.
void MobileBuildModeManager::resetMoveMode() {
    _objectId.clear();
    _moveModeSet = false;
    _storable = false;
    _buildModeActive = false;
}

void MobileBuildModeManager::activateEditMode() {
    // The HUD call is a toggle and must run once for each change; a repeated activation would
    // otherwise switch it back.
    if (std::exchange(_editModeActive, true))
        return;
    hud::HUD::instance().toggleEditMode();
    disableWorldObjects();
    engine::LayerManager::ISO_OVERLAYS().setVisible(false);
}

void MobileBuildModeManager::deactivateEditMode() {
    if (!std::exchange(_editModeActive, false))
        return;
    hud::HUD::instance().toggleEditMode();
    enableWorldObjects();
    engine::LayerManager::ISO_OVERLAYS().setVisible(true);
}

void MobileBuildModeManager::activateBuildMode() {
    // The flag is set for menu-driven content too; only the listener for the buttons is left out.
    if (std::exchange(_buildModeActive, true) || isMenuDriven())
        return;
    place().cursorObjControl().eventDispatcher.addEventListener(CursorObjectControl::ADDED, this,
                                                                &MobileBuildModeManager::attachBuildButtons);
}

void MobileBuildModeManager::deactivateBuildMode() {
    if (!_buildModeActive)
        return;
    Log::info("MobileBuildModeManager::deactivateBuildMode");
    place().cursorObjControl().eventDispatcher.removeEventListeners(CursorObjectControl::ADDED, this);
    resetMoveMode();
}

void MobileBuildModeManager::attachBuildButtons() {
    auto& cursor = place().cursorObjControl();
    if (!cursor.getGob())
        return;
    constexpr std::uint32_t ELEMENT_ID = 10000;
    const auto buttons = create<engine::UIMovieRef>(ELEMENT_ID);
    auto& layer = engine::Command::instance().uiLayer();
    // Every ghost gets its buttons under the same id, so those of an earlier one are deleted
    // before the new ones are pushed.
    if (layer.getUIElement(ELEMENT_ID))
        layer.doUIDelete(ELEMENT_ID);
    layer.pushUIE(ELEMENT_ID, buttons);
    buttons->setName("myName");
    buttons->w = buttons->h = 0;
    buttons->setOffset(0, 100);
    buttons->setUrl(loading::CMS::getFileUri("uiLayer.movie") + "," + MobileBuildButtons::CLASS_NAME);
    buttons->setAttachType(engine::UIElement::AT_OBJECT);
    layer.attachUIE(*buttons, cursor.getGob());
    cursor.attachUIElement(*buttons);
}

void MobileBuildModeManager::disableWorldObjects() {
    for (const auto& object : place().gobs())
        if (!staysBright(*object))
            object->setAlpha(EDIT_MODE_ALPHA);
}

void MobileBuildModeManager::enableWorldObjects() {
    // Decals are not dimmed by disableWorldObjects and keep the alpha they have. Everything else
    // is set to 1, whatever it had before edit mode.
    for (const auto& object : place().gobs())
        if (object->objType() != iso::DecalObject::OBJ_TYPE)
            object->setAlpha(1);
}

void MobileBuildModeController::confirmMovePlace() {
    auto& manager = MobileBuildModeManager::instance();
    const PlayMode& mode = shell::FrontController::instance().getPlayMode();
    const auto* ghost = place().cursorObjControl().getGob();
    if (!ghost) {
        Log::error("Trying to move an object with the cursor not set properly");
    } else if (!manager.isNewPlacement()) {
        buildables().placeBuildableAfterMove(placeId(), manager.objectId(), ghost->x(), ghost->y());
        if (!manager.isMenuDriven())
            setPlayMode(PlayMode::EDIT);
    } else if (mode == PlayMode::PLACE_NEW) {
        buildables().placeNewBuildablePurchase(placeId(), ghost->x(), ghost->y());
    } else if (mode == PlayMode::PLACE_FROM_INVENTORY) {
        buildables().placeBuildableFromStorage(placeId(), ghost->x(), ghost->y());
    }
    // Comes last because the move above still needs the object id. It also runs when there was no
    // ghost, so the failed build does not linger.
    manager.resetMoveMode();
}

void MobileBuildModeController::cancelMovePlace() {
    auto& manager = MobileBuildModeManager::instance();
    buildables().cancelPendingGhost();
    // Cancelling a new item returns the player to play mode, while cancelling a move stays in edit
    // mode.
    if (manager.isNewPlacement()) {
        setPlayMode(PlayMode::PLAY);
    } else {
        if (auto* building = iso::BuildableObject::find(manager.objectId()))
            buildables().cancelMoving(*building);
        // This also takes the ghost away when its building has gone.
        setPlayMode(PlayMode::EDIT);
    }
    manager.resetMoveMode();
}

void MobileBuildModeController::leaveEditMode() {
    if (MobileBuildModeManager::instance().isBuildActive())
        cancelMovePlace();
    // Needed after the cancel too, since cancelling a move leaves the mode at EDIT.
    setPlayMode(PlayMode::PLAY);
    ContextMenuModule::instance().showDefaultMenu();
}

void MobileBuildModeController::rotateItem() {
    const auto& manager = MobileBuildModeManager::instance();
    if (manager.isNewPlacement())
        return;
    auto& cursor = place().cursorObjControl();
    // The rotation is a flag with two values, so a second tap turns back. The ghost and the
    // building are turned by separate calls.
    cursor.setRotation(!cursor.pendingRotation());
    buildables().rotateBuildable(manager.objectId());
}

void MobileBuildModeController::storeItem() {
    auto& manager = MobileBuildModeManager::instance();
    if (!manager.isNewPlacement())
        buildables().storeBuildable(placeId(), manager.objectId());
    setPlayMode(PlayMode::EDIT);
    manager.resetMoveMode();
}

} // namespace mirel::game
