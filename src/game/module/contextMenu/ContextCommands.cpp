/*
 * Carries out what the items of the context menu name. setUpCommands registers a single instance
 * of each command under its NAME; a tap then reaches ContextMenuCommandHandler::handleCommand,
 * which looks the name up and passes the item on. The commands keep little state of their own:
 * they work on the building selected in the menu module, the ghost held by the cursor control and
 * the layout's movement lock. Move starts a placement by locking the ghost and opening the next
 * menu, and Store, ConfirmMove and CancelMove end one through leavePlacementMenu.
 */
#include "game/module/contextMenu/ContextCommands.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/place/SPlace.h"
#include "foundation/Log.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/crafting/CraftingModule.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/interaction/InteractionGuide.h"
#include "game/module/physics/CursorDecalControl.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "hud/HUD.h"
#include "iso/BuildableManager.h"
#include "iso/PlayMode.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableObject.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"
#include "model/content/BuildSequence.h"
#include "model/player/PlaceModel.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::game {

using iso::PlayMode;
using model::Model;
using shell::FrontController;

namespace {

using Item = const ContextMenuItemType*;

ContextMenuModule& menu() {
    return ContextMenuModule::instance();
}

engine::CursorObjectControl& cursor() {
    return engine::Command::instance().sPlace().cursorObjControl();
}

// The lock is one flag on the shared layout, with no count of who set it, so a single call with
// false lifts it.
void lockGhost(bool locked) {
    engine::Command::layout().disableCursorObjectMovement = locked;
}

/// A spot that is taken, or not ground to build on, says so over the ghost. The tutorial, which holds the
/// camera and points at Place, then leads the ghost back to free ground in sight.
void sayThereIsNoRoom() {
    const auto* ghost = cursor().getGob();
    if (!ghost)
        return;
    // The ghost's position is in tiles, while the fly text wants screen coordinates.
    const Point at = gpurenderer::CoordinateConvertor::convertFromTileToScreen({ghost->x(), ghost->y()});
    FlyTextModule::instance().spawnNotEnoughFlyTextFromLocation("noRoom", at.x, at.y);
    if (!hud::HUD::isGuiding())
        return;
    auto& place = engine::Command::instance().sPlace();
    const Point spot = MobileBuildModeManager::placementSpot(place.cursorDecalControl().getFootprintWidth());
    // The ghost and its decal are placed separately, so both get the same spot or they would drift
    // apart.
    cursor().setPos(spot.x, spot.y);
    place.setDecalLocation(spot.x, spot.y);
}

// Ends every way out of a placement. The lock is lifted here as well, because Move's timer may not
// have run out when the player is already done.
void leavePlacementMenu() {
    menu().showPreviousMenu();
    lockGhost(false);
}

// Leaves the current menu open when there is no item, or when its menu set is missing or has no
// uid.
void openNextMenu(Item item) {
    if (item && item->newMenuSet && !item->newMenuSet->uid.empty())
        menu().changeMenuSet(*item->newMenuSet);
}

// When no window comes back for the name, nothing opens.
void openWindowNamed(std::string_view name) {
    if (auto window = ui::UIRegistry::instance().hooks().createWindow(name))
        FrontController::instance().openModalWindow(std::move(window));
}

struct ContextCommand_Market : ContextCommand<ContextCommand_Market> {
    static constexpr const char* NAME = "MARKET";
    void handleCommand(Item) override { openWindowNamed("MARKET"); }
};

// Content may name these three, which have nothing to open.

struct ContextCommand_Friends : ContextCommand<ContextCommand_Friends> {
    static constexpr const char* NAME = "FRIENDS";
    void handleCommand(Item) override {}
};

struct ContextCommand_Options : ContextCommand<ContextCommand_Options> {
    static constexpr const char* NAME = "OPTIONS";
    void handleCommand(Item) override {}
};

struct ContextCommand_Info : ContextCommand<ContextCommand_Info> {
    static constexpr const char* NAME = "INFO";
    void handleCommand(Item) override {}
};

struct ContextCommand_Explore : ContextCommand<ContextCommand_Explore> {
    static constexpr const char* NAME = "EXPLORE";
    void handleCommand(Item) override { FrontController::instance().setPlayMode(PlayMode::PLAY_EXPLORE); }
};

struct ContextCommand_Edit : ContextCommand<ContextCommand_Edit> {
    static constexpr const char* NAME = "EDIT";
    void handleCommand(Item) override { FrontController::instance().setPlayMode(PlayMode::EDIT); }
};

struct ContextCommand_Map : ContextCommand<ContextCommand_Map> {
    static constexpr const char* NAME = "MAP";
    void handleCommand(Item) override { hud::HUD::instance().openModalWindow("LOCATIONS"); }
};

struct ContextCommand_BuildableAction : ContextCommand<ContextCommand_BuildableAction> {
    static constexpr const char* NAME = "PERFORM_ACTION";
    void handleCommand(Item) override {
        // With no building selected the tap does nothing.
        if (auto* building = menu().selectedBuildable())
            building->getBuildableStateMachine().performStep();
    }
};

struct ContextCommand_OpenPreviousMenu : ContextCommand<ContextCommand_OpenPreviousMenu> {
    static constexpr const char* NAME = "OPEN_PREVIOUS_MENU";
    void handleCommand(Item) override { menu().showPreviousMenu(); }
};

struct ContextCommand_OpenMenu : ContextCommand<ContextCommand_OpenMenu> {
    static constexpr const char* NAME = "OPEN_MENU";
    void handleCommand(Item item) override { openNextMenu(item); }
};

struct ContextCommand_Store : ContextCommand<ContextCommand_Store> {
    static constexpr const char* NAME = "STORE";
    void handleCommand(Item) override {
        // The item is stored first, and only then do the menu and the lock go back to how they are
        // outside a placement.
        MobileBuildModeController::instance().storeItem();
        leavePlacementMenu();
    }
};

struct ContextCommand_Sell : ContextCommand<ContextCommand_Sell> {
    static constexpr const char* NAME = "SELL";
    void handleCommand(Item) override {
        const auto* building = menu().selectedBuildable();
        if (!building)
            return;
        auto& model = Model::instance();
        // The building is not touched again after this call, since the sale may take it away.
        model.buildableManager().sellBuildable(model.placeModel().currentPlace(), building->objectId());

        // The tap that selected it also picked it up.
        if (auto& buildMode = MobileBuildModeManager::instance(); buildMode.isBuildActive()) {
            // Edit mode is entered again and the move state reset, so that build mode doesn't go
            // on holding a building that has been sold.
            FrontController::instance().setPlayMode(PlayMode::EDIT);
            buildMode.resetMoveMode();
        }
        // The previous menu could still be about the sold building, so this goes to the default
        // one.
        menu().showDefaultMenu();
    }
};

struct ContextCommand_Rotate : ContextCommand<ContextCommand_Rotate> {
    static constexpr const char* NAME = "ROTATE";
    // A ghost in hand comes before the selected building. Its rotation is a yes or no, so a second
    // tap turns it back, and only the cursor changes. Without a ghost, the manager rotates the
    // placed building by its object id.
    void handleCommand(Item) override {
        if (const auto* ghost = cursor().getGob())
            cursor().setRotation(!ghost->isRotated());
        else if (const auto* building = menu().selectedBuildable())
            Model::instance().buildableManager().rotateBuildable(building->objectId());
    }
};

struct ContextCommand_ConfirmMove : ContextCommand<ContextCommand_ConfirmMove> {
    static constexpr const char* NAME = "CONFIRM_MOVE";
    void handleCommand(Item) override {
        // A refusal returns before the move is confirmed and before the menu is left, so the
        // player still holds the ghost and can try another spot.
        if (!engine::Command::layout().interactionGuide().getCanPlaceObject())
            return sayThereIsNoRoom();
        MobileBuildModeController::instance().confirmMovePlace();
        leavePlacementMenu();
    }
};

struct ContextCommand_Inventory : ContextCommand<ContextCommand_Inventory> {
    static constexpr const char* NAME = "INVENTORY";
    void handleCommand(Item) override { openWindowNamed("INVENTORY"); }
};

struct ContextCommand_Crafting : ContextCommand<ContextCommand_Crafting> {
    static constexpr const char* NAME = "CRAFTING";
    void handleCommand(Item) override {
        auto* building = menu().selectedBuildable();
        const SequenceStep* step = building ? building->getMajorStep() : nullptr;
        // The major step's readyAction tells what the building crafts; without a step or an action
        // there is nothing to open.
        if (!step || step->readyAction.empty())
            return;
        // Takes the text between the brackets. For building 7 with the action open(bakery) this is
        // bakery, and createWindow gets "7,bakery,".
        const std::string craftingUid = before(after(step->readyAction, "("), ")");
        auto window =
            CraftingModule::instance().createWindow(fmt::format("{},{},", building->objectId(), craftingUid));
        if (!window)
            return;
        FrontController::instance().openModalWindow(std::move(window));
        // Logged after the window has been handed over, so a tap that opens nothing isn't counted.
        services::QVETrackingFactory::getTracker().logGameAction("crafting_" + building->buildableUID(),
                                                                 "craftingUiOpened");
    }
};

// The answer of the connection test comes through a callback bound to this object, which is why
// this command is Tracked. The window opens in onTested and not on the tap itself; without a
// tester, or without a connection, it stays shut.
struct ContextCommand_Social : Tracked, ContextCommand<ContextCommand_Social> {
    static constexpr const char* NAME = "SOCIAL";
    void handleCommand(Item) override {
        if (auto* tester = vexlin::ServerCommunicationManager::instance().connectionTester())
            tester->testConnection({this, &ContextCommand_Social::onTested}, "CONNECTION_REQUIRED");
    }
    void onTested(bool connected) {
        if (connected)
            openWindowNamed("SOCIAL");
    }
};

// The fold calls setup on each command in the order listed. The handler stores plain pointers,
// which stay valid because they point at the singletons and not at temporaries.
template <class... Commands>
void setUpEach() {
    (Commands::instance().setup(), ...);
}

} // namespace

void ContextCommand_Move::handleCommand(Item item) {
    auto* building = menu().selectedBuildable();
    if (!building)
        return;
    // The cursor takes over the building's rotation before the pick-up, so the ghost starts out
    // facing the way the building stood.
    cursor().setRotation(building->isRotated());
    // Or the tap that picks the building up would also move it.
    lockGhost(true);
    // Starts the 250 ms after which unlock frees the ghost. A new pick-up starts the wait again,
    // so an earlier one doesn't cut its lock short.
    _unlockTimer.reset();
    MobileBuildModeManager::instance().userClickedBuildable(*building);
    building->removeProgressBar();
    // Comes last, so the placement menu replaces the building's menu once the building is in hand.
    // An item without a next menu, or no item at all, still picks the building up.
    openNextMenu(item);
}

void ContextCommand_Move::unlock() {
    lockGhost(false);
}

// The controller undoes the move while the placement is still on; after that the menu goes back a
// step and the lock is lifted.
void ContextCommand_CancelMove::handleCommand(Item) {
    MobileBuildModeController::instance().cancelMovePlace();
    leavePlacementMenu();
}

// Has to run before the first tap on a menu item, because until then no name is found. A command
// missing from this list compiles but can't be reached from the menu.
void ContextMenuCommandHandler::setUpCommands() {
    setUpEach<ContextCommand_Market, ContextCommand_Friends, ContextCommand_Options, ContextCommand_Explore,
              ContextCommand_Edit, ContextCommand_Map, ContextCommand_Info, ContextCommand_BuildableAction,
              ContextCommand_OpenPreviousMenu, ContextCommand_OpenMenu, ContextCommand_Store,
              ContextCommand_Sell, ContextCommand_Rotate, ContextCommand_Move, ContextCommand_CancelMove,
              ContextCommand_ConfirmMove, ContextCommand_Inventory, ContextCommand_Crafting,
              ContextCommand_Social>();
}

// Names come from content, so an unknown one is logged and otherwise ignored. From here the
// commands always get an item; the null that the interface allows comes from callers that run a
// command directly.
void ContextMenuCommandHandler::handleCommand(const ContextMenuItemType& item) {
    const auto found = _commands.find(item.contextCommand);
    if (found == _commands.end())
        return Log::warn("ContextMenuCommandHandler - command: " + item.contextCommand +
                         " has not been registered");
    found->second->handleCommand(&item);
}

} // namespace mirel::game
