/*
 * Runs the inventory window as two levels: a strip of categories, and the list of the one
 * selected. _selectedTab tells which level shows; selectTab sets it, showTabList clears it, and
 * refresh fills the matching carousel. Changes in the player's data come in through refresh as
 * well, so an open list follows them. An item to open at waits in _gotoUid until onScale finds the
 * tab that lists it.
 */
#include "game/module/inventory/InventoryWindow.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/inventory/InventoryModule.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/CollectionType.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/sound/SoundUtils.h"
#include "system/ui/RepeatingBackgroundMaker.h"

namespace mirel::game {

using namespace display;

void InventoryWindow::onCreated() {
    _skin = hud::requireSkin("InventoryWindow_mc");
    shop::trackPopupShown("inventory");
    sound::SoundUtils::addSoundsToClipButtons(*_skin);
    _skin->setChildHtml("title_txt", hud::textOf("inventory_title"));
    Utilities::setDynamicText(*_skin, true);
    _skin->setChildVisible("paging_txt", false);
    ui::RepeatingBackgroundMaker::autoFillPattern(_skin.get());

    hud::onClick(*_skin, "close_btn", &hud::HUD::instance(), &hud::HUD::closeWindow);
    hud::onClick(*_skin, "back_btn", this, &InventoryWindow::showTabList);
    // A press anywhere in the window takes the pointer down, not just one on the card it points
    // at.
    _skin->addEventListener(MouseEvent::MOUSE_DOWN, &_items, &InventoryGestureCarousel::hidePointer);

    _items.init(_skin->require<MovieClip>("inventoryCarousel_mc.carouselFootprint_mc"));
    _collections.init(_skin->require<MovieClip>("collectionCarousel_mc.carouselFootprint_mc"));
    if (auto* panel = _skin->findClip("placeReward_mc"))
        _placementPanel.emplace(*panel);
    _setUpTabs();
    showTabList();

    model::player().addEventListener(Event::CHANGE, this, &InventoryWindow::refresh);
    // The cards are marked for the place the player was in, so a change of place closes the
    // window. The stage check keeps a window that is not on show from closing another one.
    model::Model::instance().placeModel().addEventListener(Event::CHANGE, this, [this] {
        if (_skin->stage())
            hud::HUD::instance().closeWindow();
    });
}

// Without a strip in the skin, _tabs stays null, and onScale then has nothing to search.
void InventoryWindow::_setUpTabs() {
    auto* strip = _skin->findClip("tabFactory_mc");
    if (!strip)
        return;
    _tabs = InventoryModule::instance().createTabs(*strip, _tabFactory, {this, &InventoryWindow::selectTab});
    if (_tabs->getAllItems().empty())
        Log::error("InventoryWindow::_setUpTabs - No tabs configured");
}

void InventoryWindow::showTabList() {
    _selectedTab = nullptr;
    _skin->setChildVisible("tabFactory_mc", true);
    for (const char* name : {"back_btn", "inventoryCarousel_mc", "collectionCarousel_mc", "placeReward_mc",
                             "bar_mc", "slider_mc", "empty_mc"})
        _skin->setChildVisible(name, false);
}

void InventoryWindow::selectTab(const TabItem& tab) {
    // Keeps the address of the row, so the tabs must live as long as the selection does.
    _selectedTab = &tab;
    _skin->setChildVisible("tabFactory_mc", false);
    _skin->setChildVisible("back_btn", true);
    refresh();
}

void InventoryWindow::refresh() {
    // The player's data can change while the categories show; there is no list to fill then.
    if (!_selectedTab)
        return;
    if (_selectedTab->tag == CollectionGestureCarousel::COLLECTIONS) {
        // Neither branch hides the other carousel. That is left to showTabList, which hides both
        // on the way back to the categories.
        _skin->setChildVisible("collectionCarousel_mc", true);
        _collections.setTab(_selectedTab->tag);
        _collections.setupScrollBar(*_skin);
        if (_placementPanel)
            _placementPanel->check();
    } else {
        _skin->setChildVisible("inventoryCarousel_mc", true);
        // The uid is taken out as it is used. Otherwise each later change in the player's data
        // would scroll the list back to that item and point at it again.
        _items.setTab(_selectedTab->tag, std::exchange(_gotoUid, {}));
        _items.setupScrollBar(*_skin);
        showWhetherEmpty();
    }
}

/// Empty shelves alone would look like a list that has not loaded.
void InventoryWindow::showWhetherEmpty() {
    const bool empty = _items.itemCount() == 0;
    _skin->setChildVisible("empty_mc", empty);
    // The text depends on the tab: one with uid "tools" asks for "inventory_empty_tools".
    if (empty)
        _skin->setChildHtml("empty_mc.empty_txt", hud::textOf("inventory_empty_" + _selectedTab->uid));
}

void InventoryWindow::onScale() {
    if (!_tabs || _gotoUid.empty())
        return;
    // Tries the closest match first: a tab found by the uid itself, then the buildings, then the
    // collections. Each later step runs only if no tab has been found. If all fail, the window
    // stays on its categories.
    const TabItem* tab = _tabs->getTabByUID(_gotoUid);
    // Every stored buildable is listed there, whatever its tags.
    if (!tab && shop::Amount(1, _gotoUid).isHeld() &&
        dynamic_cast<const Buildable*>(shop::findMarketItem(_gotoUid)))
        tab = _tabs->getTabItemByTag(InventoryGestureCarousel::BUILDING);
    // A piece of a set is shown in its set.
    if (!tab && model::Model::instance().collectionCodex().getByScalar(_gotoUid))
        tab = _tabs->getTabItemByTag(CollectionGestureCarousel::COLLECTIONS);
    if (tab)
        selectTab(*tab);
}

void InventoryWindow::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
    nativebridge::NativeBridge::instance().getBurstlyManager().showBanner();
}

// Undoes what doOpen and onCreated put up. The pointer comes down before the carousel whose card
// it points at is destroyed.
void InventoryWindow::doClose() {
    expire();
    _items.hidePointer();
    nativebridge::NativeBridge::instance().getBurstlyManager().hideBanner();
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_skin.get());
    _items.destroy();
    _collections.destroy();
    hud::playSound(sound::SoundConst::POPUP_EXIT);
}

std::shared_ptr<DisplayObject> InventoryWindow::getSprite() {
    return _skin;
}

} // namespace mirel::game
