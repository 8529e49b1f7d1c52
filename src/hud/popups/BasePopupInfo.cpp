/*
 * Builds a popup about one item from the item's row: its title, description, picture and, where
 * the skin and the row allow, a button that buys it. Creation asks for the skin, and its arrival
 * fills the popup through `_init`, which also listens for the outcome of purchases. A tap on the
 * button disables it until an outcome has come and a short delay has passed. Closing takes the
 * listeners off the purchase command's shared dispatcher.
 */
#include "hud/popups/BasePopupInfo.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "foundation/Clock.h"
#include "foundation/Utilities.h"
#include "game/module/crafting/CraftingModule.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/WorldLoader.h"
#include "model/content/MarketItemType.h"
#include "model/player/InventoryChecker.h"
#include "platform/display/Display.h"
#include "shell/PurchaseCommands.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/UseArtPopulateList.h"

namespace mirel::hud {

using namespace display;

BasePopupInfo::BasePopupInfo(std::string uid) : _uid(std::move(uid)), _container(create<Sprite>()) {}

void BasePopupInfo::onCreated() {
    // The name comes from a virtual method, which a constructor could not pass on to the derived
    // class, so the request waits until the object is complete.
    ui::UIRegistry::instance().autoRetryGetSkin(skinMC(), {this, &BasePopupInfo::_onSkinLoaded});
}

std::string BasePopupInfo::skinMC() const {
    throw std::logic_error("BasePopupInfo: skinMC not overridden!");
}

void BasePopupInfo::_onSkinLoaded(const std::shared_ptr<DisplayObject>& skin) {
    _skin = asClip(skin);
    _container->addChild(_skin);
    _init();
}

void BasePopupInfo::_init() {
    using shell::GeneralPurchaseCommand;
    onClick(*_skin, "close_btn", this, &BasePopupInfo::_handleClose);
    _psItem = &scalarRow(_uid);
    _skin->setChildHtml("title_txt", _psItem->label->toString());
    UIHelper::setFittedText(_skin->findText("desc_txt"), _psItem->desc->toString());
    Utilities::setDynamicText(*_skin, true);
    loadPicture(_psItem->getIconURN(), {this, &BasePopupInfo::showIcon}, false);

    _initPurchaseButton();
    // A popup that has no button sells nothing and needs no news of purchases.
    if (!_skin->find("purchase_btn"))
        return;
    for (const auto* outcome :
         {GeneralPurchaseCommand::PURCHASE_SUCCESS, GeneralPurchaseCommand::PURCHASE_FAIL})
        GeneralPurchaseCommand::eventDispatcher().addEventListener(outcome, this,
                                                                   &BasePopupInfo::_onPurchaseResponse);
}

void BasePopupInfo::showIcon(const std::shared_ptr<BitmapData>& picture) {
    constexpr double MARGIN = 25;
    auto* holder = _skin->findClip("image");
    // A holder no wider than the margin would make the scale below zero or negative.
    if (!picture || !holder || holder->width() <= MARGIN || holder->height() <= 0)
        return;

    // The box is measured while the holder still has its old content, which is removed further
    // down.
    const Rectangle box = holder->localBounds();
    const auto icon = create<Bitmap>(picture);
    // The holder's width includes its own scale, which the icon inside inherits, so it is divided
    // out. A holder 125 wide at scale 0.5 and a picture 400 wide give 100 / 0.5 / 400 = 0.5: the
    // icon is 200 wide inside the holder and 100 outside.
    icon->setScale((holder->width() - MARGIN) / holder->scaleX() / icon->width());
    icon->setPosition(MARGIN + (icon->width() - box.width) / 2, MARGIN + (icon->height() - box.height) / 2);
    holder->removeChildren();
    holder->addChild(icon);
}

// Null for a row that the market does not sell, and also before `_init` has found the row.
const game::MarketItemType* BasePopupInfo::marketItem() const {
    return dynamic_cast<const game::MarketItemType*>(_psItem);
}

void BasePopupInfo::_initPurchaseButton() {
    auto* button = _skin->findClip("purchase_btn");
    if (!button)
        return;
    // The click listener is attached only past this point, so `_onPurchase` can count on a market
    // item with a cost.
    if (!marketItem() || marketItem()->cost.empty())
        return button->setVisible(false);

    ui::UseArtPopulateList(marketItem()->cost, {button->findClip("cost")});
    button->addEventListener(MouseEvent::CLICK, this, &BasePopupInfo::_onPurchase);
    button->setFilters({});
    // It opens under the finger that tapped for it.
    if (ui::HeldTaps::asksForGems(marketItem()->cost))
        _held.hold(*button);
}

void BasePopupInfo::_onPurchase() {
    // If something is missing, the popup closes without sending the purchase, and the button stays
    // disabled.
    _disablePurchaseButton();
    const Strings& cost = marketItem()->cost;
    if (const auto missing = model::InventoryChecker::instance().checkHasInventoryList(cost)) {
        HUD::instance().notEnough(*missing);
        return _handleClose();
    }
    shell::GeneralPurchaseCommand::execute(_uid, cost);
}

/// The rules answer within a frame or two, which would let a double tap buy twice.
void BasePopupInfo::_onPurchaseResponse() {
    // Success and failure both lead here, so a failed purchase can be tried again.
    Clock::schedule({this, &BasePopupInfo::_enablePurchaseButton}, Millis(300));
}

void BasePopupInfo::setPurchaseEnabled(bool enabled) {
    constexpr double Q = 0.25;
    // Red, green and blue each become a quarter of the sum of all three, which greys and darkens
    // the button: white at 255 turns into about 191. Alpha stays as it is.
    static const ColorMatrixFilter DESATURATION{{Q, Q, Q, 0, 0, Q, Q, Q, 0, 0, Q, Q, Q, 0, 0, 0, 0, 0, 1, 0}};
    auto* button = marketItem() ? _skin->findClip("purchase_btn") : nullptr;
    if (!button)
        return;
    button->setFilters(enabled ? Filters{} : Filters{DESATURATION});
    button->setMouseEnabled(enabled);
    // Taps on its children must stay the button's own, or it would not follow the pointer.
    button->setMouseChildren(false);
}

void BasePopupInfo::_onGotoClicked() {
    // The listener goes first, so that a second tap cannot follow the route again.
    if (auto* button = _skin->find("goto_btn"))
        button->removeEventListeners(MouseEvent::CLICK, this);
    // `GOTO:farm` splits into two pieces and visits `farm`. `MARKET` and `CRAFTING` are compared
    // as whole routes and must stand alone. A route that matches nothing just closes the popup.
    const Strings route = split(_psItem->notEnoughGoto, ":");
    auto& hud = HUD::instance();
    hud.closeWindow();

    if (route == Strings{"MARKET"})
        hud.openModalWindow("MARKET", _uid);
    else if (route == Strings{"CRAFTING"})
        gotoCrafting();
    else if (route.size() > 1 && route[0] == "GOTO")
        vexlin::ServerCommunicationManager::instance().worldLoader().visitPlace(route[1]);
    else if (route.size() > 1 && route[0] == "QUEST")
        hud.showQuest(route[1]);
    _handleClose();
}

void BasePopupInfo::gotoCrafting() const {
    auto& crafting = game::CraftingModule::instance();
    // The search goes from the item to the recipe that makes it, and from there to the kind of
    // station that has the recipe.
    const auto* recipe = crafting.craftingRecipeCodec().getRecipeOfEndItem(_uid);
    const auto* station = recipe ? crafting.craftingCodec().getCraftingTypeWithRecipe(recipe->uid) : nullptr;
    if (!station)
        return;

    // The first station that is not in storage decides. If there is none, the player is told that
    // the building is lacking.
    for (const auto& building : engine::Command::instance().sPlace().objectsOf<iso::BuildableObject>()) {
        if (building->buildableUID() != station->buildingUID || building->isStored())
            continue;
        // A station at work shows its job and the time it has left, as a tap on it does.
        if (building->state == iso::BuildableStateMachine::MINOR_STATE_IN_ACTION)
            return building->useBuildable();
        return HUD::instance().openModalWindow("CRAFTING",
                                               join({building->objectId(), station->uid, recipe->uid}, ","));
    }
    HUD::instance().notEnough(station->buildingUID);
}

void BasePopupInfo::doClose() {
    shell::GeneralPurchaseCommand::eventDispatcher().removeEventListeners(this);
}

// The container exists from construction on, so it can be shown before the skin has come.
std::shared_ptr<DisplayObject> BasePopupInfo::getSprite() {
    return _container;
}

} // namespace mirel::hud
