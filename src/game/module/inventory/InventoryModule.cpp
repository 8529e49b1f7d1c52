/*
 * Connects the inventory to the rest of the game: it registers the window and button, opens the
 * window at an item, and carries out the use of one. The window calls back into it for its tabs,
 * and the item cards call it when tapped. The tab tags are kept here, so they outlast the window
 * that first built the tabs.
 */
#include "game/module/inventory/InventoryModule.h"

#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/inventory/InventoryWindow.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

namespace {

/// A stored building comes back looking as it did.
int storedArtFrameOf(const Buildable& buildable) {
    // The first stored object of this kind that has its art decides the frame; with several in
    // store, the others are not looked at. Frame 1 stands in when none is found.
    for (const auto& object : engine::Command::instance().sPlace().objectsOf<iso::BuildableObject>()) {
        if (object->isStored() && object->buildableUID() == buildable.uid && object->artAssetInstance)
            return object->artAssetInstance->currentFrame();
    }
    return 1;
}

} // namespace

void InventoryModule::setup() {
    auto& hooks = ui::UIRegistry::instance().hooks();
    hooks.registerWindowed(INVENTORY, *this);
    hooks.registerSkin(INVENTORY, *this);
    _button.watchPlace();
}

std::shared_ptr<ui::IWindow> InventoryModule::createWindow(const std::string& gotoUid) {
    return create<InventoryWindow>(gotoUid);
}

bool InventoryModule::pointToInventoryItem(const std::string& itemUid) {
    if (itemUid.empty() || !shop::Amount(1, itemUid).isHeld())
        return false;
    shell::FrontController::instance().openModalWindow(createWindow(itemUid));
    return true;
}

void InventoryModule::useItem(const std::string& itemUid) {
    // A uid that is no buildable skips the placing, but the window closes and the command is sent
    // in both cases.
    if (Buildable* buildable = model::Model::instance().buildableCodec().find(itemUid)) {
        MobileBuildModeManager::instance().startPlacingNewItem(*buildable, storedArtFrameOf(*buildable),
                                                               iso::PlayMode::PLACE_FROM_INVENTORY);
    }
    hud::HUD::instance().closeWindow();
    shell::FrontController::instance().send("useInvItem " + itemUid);
}

std::unique_ptr<Tabs> InventoryModule::createTabs(display::DisplayObjectContainer& strip,
                                                  IconTabFactory& factory, Tabs::ClickCallback onSelect) {
    factory.setClip(strip);
    auto tabs = std::make_unique<Tabs>(factory, std::move(onSelect), "inventory");
    // The rows are made from this data, so it must be set before their tags are read below.
    tabs->setDataProvider(model::Model::instance().tabCodec().calcInventoryTabs());
    enableTabUids(tabs->getAllItems());
    return tabs;
}

void InventoryModule::enableTabUids(const std::vector<TabItem*>& rows) {
    // An empty first list records nothing, so a later call can still fill it. Once it holds a tag,
    // later rows are ignored, even if they differ.
    if (_tabUids.empty())
        std::ranges::transform(rows, std::back_inserter(_tabUids), &TabItem::tag);
}

void InventoryModule::openCollectionItemInfo(const std::string& itemUid) {
    _infoWindows.open(create<CollectionPopupInfo>(itemUid));
}

} // namespace mirel::game
