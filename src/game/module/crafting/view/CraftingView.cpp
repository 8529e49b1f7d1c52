/*
 * Shows one recipe in a pooled view and carries out the tap that makes, buys through, wishes or
 * sells it. setData() binds a recipe, works out a CraftState from the player's holdings and draws
 * from it; update() repeats only what a change in those holdings affects, and reset() unbinds the
 * view for the pool. _recipe is the shared key: while it is null, update() does nothing. craft()
 * hands the work to the station's state machine or to the wishing popup, then closes the window.
 */
#include "game/module/crafting/view/CraftingView.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/crafting/CraftingModule.h"
#include "game/module/crafting/view/WishingWellPopup.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/Consumable.h"
#include "model/player/InventoryChecker.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using hud::UIHelper::setFittedText;

namespace {

// Red, green and blue each become a quarter of their sum, and alpha stays: (200, 100, 60) turns
// into 90 for all three. The weights add up to 0.75, so the picture also gets darker.
constexpr ColorMatrixFilter GREY_FILTER{
    {0.25, 0.25, 0.25, 0, 0, 0.25, 0.25, 0.25, 0, 0, 0.25, 0.25, 0.25, 0, 0, 0, 0, 0, 1, 0}};

} // namespace

// Sorts the missing ingredients into a bill and a list of what cannot be bought. If 5 are needed
// and 3 are held, 2 go on the bill: the recipe is then purchasable but not craftable, and the cost
// is the bill's total. One unbuyable entry makes both flags false and becomes the cost itself.
// With nothing missing, both flags are true and the cost is the first ingredient, or empty if
// there is none.
CraftState CraftState::of(const CraftingRecipeType& recipe, bool mayBuy) {
    CraftState state;
    shop::Bill bill;
    Strings unbuyable;
    for (const std::string& entry : recipe.ingredients) {
        const shop::Amount ingredient(entry);
        if (ingredient.isHeld())
            continue;
        const auto* item = model::Model::instance().consumableCodec().find(ingredient.uid);
        // The tests run in this order so that the bill is touched only when buying is allowed and
        // the item is known.
        if (!mayBuy || !item || !bill.add(*item, ingredient.missing()))
            unbuyable.push_back(entry);
    }

    state.purchasable = unbuyable.empty();
    state.craftable = state.purchasable && !bill.total();
    if (!state.purchasable)
        state.cost = {unbuyable.front()};
    else if (bill.total())
        state.cost = {bill.total()->toString()};
    else if (!recipe.ingredients.empty())
        state.cost = {recipe.ingredients.front()};
    return state;
}

void CraftingView::onCreated() {
    _setItemSprite(hud::requireSkin(_skinClass));
    if (auto* name = _sprite->findText("craftingName_txt"))
        name->setWordWrap(false);
    Utilities::setDynamicText(*_sprite, true);
    shop::setTap(clip("info_btn"), this, {this, [this] { shop::toggleVisible(clip("resource_info")); }});
}

MovieClip* CraftingView::clip(std::string_view path) const {
    return _sprite->findClip(path);
}

void CraftingView::setData(const CraftingRecipeType& recipe, const GotoRecipe& gotoRecipe) {
    _recipe = &recipe;
    _sprite->setName(recipe.uid);
    showTexts();
    // The slots end at MAX_ITEMS. Clearing _recipe makes update() return early, so the grey set
    // here stays until the view gets another recipe.
    if (recipe.ingredients.size() > MAX_ITEMS) {
        _recipe = nullptr;
        setGreyedOut(true);
        return Log::error("CraftingView, there are more than the max number of ingredients allowed");
    }

    // A skin with a sell_btn belongs to a selling view, for which missing ingredients count as
    // unbuyable.
    _state = CraftState::of(recipe, !clip("sell_btn"));
    showIngredients(gotoRecipe);
    showProduct();
    showButtons();
    _updateQuantity();
    setGreyedOut(isBlocked());
    pointTutorialAtButton();
}

void CraftingView::update() {
    if (!_recipe)
        return;
    for (const auto& card : _cards)
        card->updateAmount();
    // The comparison includes the cost, so a changed price also redraws the buttons, while an
    // equal state leaves their taps alone.
    if (CraftState state = CraftState::of(*_recipe, !clip("sell_btn")); state != _state) {
        _state = std::move(state);
        showButtons();
        pointTutorialAtButton();
    }
    _updateQuantity();
    // Grey is only lifted here; setData() is what applies it to a blocked recipe.
    if (_isGreyedOut && !isBlocked())
        setGreyedOut(false);
}

void CraftingView::reset() {
    // A card may be in the middle of the tap that scrolled it away.
    for (const auto& card : std::exchange(_cards, {})) {
        // The card's taps end now, but the object itself is kept until the end of the frame.
        card->reset();
        releaseAtFrameEnd(card);
    }
    // The button callbacks read _recipe, so they have to go before it is cleared.
    detachButtons();
    _recipe = nullptr;
}

void CraftingView::destroy() {
    _rewardScroller.destroy();
    CachedGestureItem::destroy();
}

void CraftingView::showTexts() {
    if (auto* name = _sprite->findText("craftingName_txt"))
        setFittedText(name, _recipe->title->toString(), 40);
    if (auto* details = _sprite->findText("resource_info.details_txt"))
        setFittedText(details, _recipe->desc->toString());
    // A pooled view may still have the details open from its previous recipe.
    _sprite->setChildVisible("resource_info", false);
    setFittedText(_sprite->findText("craftingTime_mc.craftingTime_txt"),
                  Utilities::convertTimeSec(_recipe->time));
    if (!craftBtnOverride.empty())
        setFittedText(_sprite->findText("craft_btn.STRING_Btn_craft"), craftBtnOverride);
}

/// The ingredients fill the last slots.
void CraftingView::showIngredients(const GotoRecipe& gotoRecipe) {
    const Strings& ingredients = _recipe->ingredients;
    // Two ingredients leave one slot unused: slot 1 is hidden, slot 2 takes ingredients[0] and
    // slot 3 takes ingredients[1]. setData() has already refused longer lists, so this is never
    // negative.
    const int unused = MAX_ITEMS - static_cast<int>(ingredients.size());
    for (int slot = 1; slot <= MAX_ITEMS; ++slot) {
        _sprite->setChildVisible(fmt::format("plus{}", slot), slot > unused);
        MovieClip* card = clip(fmt::format("ingredient{}", slot));
        if (card)
            card->setVisible(slot > unused);
        if (card && slot > unused) {
            _cards.push_back(create<CraftingCard>(shop::Amount(ingredients[slot - unused - 1]), *card,
                                                  _recipe->uid, buildingID, gotoRecipe));
        }
    }
    if (ingredients.empty())
        return;

    // In a selling skin the first ingredient is the item for sale, and the reward is what one unit
    // brings.
    const auto& first = hud::scalarRow(shop::Amount(ingredients.front()).uid);
    _sprite->setChildHtml("ItemName_txt", first.label->toString());
    if (auto* holder = clip("ingredient_mc"))
        _ingredientPicture.show(holder, first.getIconURN());
    shop::showPrice(clip("sellAmount_mc"), _recipe->reward, _skinClass == "CraftingView_mc");
}

void CraftingView::showProduct() {
    const auto* product = model::Model::instance().playerScalarCodec().find(_recipe->endItem);
    if (product)
        _sprite->setChildHtml("endCraft_mc.label_txt", product->label->toString());

    MovieClip* holder = clip("endCraft_mc.icon_mc") ? clip("endCraft_mc.icon_mc") : clip("image");
    // A reward strip takes precedence over the single product picture.
    if (auto* strip = clip("reward_mc"))
        _rewardScroller.setRewards(strip, _recipe->reward);
    else if (holder)
        _productPicture.show(holder, product ? product->getIconURN() : "");
}

void CraftingView::showButtons() {
    const Callback<> make =
        _state.craftable ? Callback<>(this, [this] { craft(Payment::INGREDIENTS); }) : nullptr;
    const bool hasOwnButton = clip("craft_btn") || clip("spin_btn") || clip("sell_btn");

    if (_state.purchasable)
        shop::offerButton(clip("craft_btn"), this);
    // A craftable recipe is purchasable too and passes both tests, so this call must come second
    // for its callback to stand. When something cannot be bought, make is empty and the button
    // gets no action.
    if (_state.craftable || !_state.purchasable)
        shop::armButton(clip("craft_btn"), this, make);
    shop::offerButton(clip("spin_btn"), this, make);
    shop::armButton(clip("sell_btn"), this,
                    _state.craftable ? Callback<>(this, &CraftingView::sell) : nullptr);

    // Until the recipe is craftable, buy_btn stands for buying through. After that it makes the
    // item, but only in a skin that has no craft, spin or sell button.
    if (!_state.craftable) {
        shop::offerButton(clip("buy_btn"), this, {this, [this] { craft(Payment::BUY_THROUGH); }});
        // The crafting window opens under the finger that tapped its building.
        if (auto* button = clip("buy_btn"); button && ui::HeldTaps::asksForGems(_state.cost))
            _held.hold(*button);
    } else
        shop::offerButton(clip("buy_btn"), this, hasOwnButton ? nullptr : make);
    shop::showPrice(clip("buy_btn.cost"), _state.cost);
}

void CraftingView::detachButtons() {
    for (const char* button : {"buy_btn", "craft_btn", "spin_btn", "sell_btn"})
        shop::setTap(clip(button), this);
}

void CraftingView::_updateQuantity() {
    if (_sprite->find("quantity_txt") && !_recipe->endItem.empty())
        _sprite->setChildHtml("quantity_txt", shop::quantityText(_recipe->endItem));
    if (!_recipe->ingredients.empty())
        setFittedText(_sprite->findText("amount_txt"),
                      "x" + toText(shop::Amount(_recipe->ingredients.front()).owned()));
}

/// An ingredient that still lies on the ground must not be bought a second time.
bool CraftingView::isBlocked() const {
    // The requirements are tested here because CraftState looks at the ingredients alone.
    const auto missing = model::InventoryChecker::instance().checkHasInventoryList(_recipe->ingredients);
    return !shop::holds(_recipe->requirements) || (missing && model::player().getPendingScalar(*missing) > 0);
}

void CraftingView::setGreyedOut(bool greyed) {
    _isGreyedOut = greyed;
    _sprite->setFilters(greyed ? Filters{GREY_FILTER} : Filters());
    _sprite->setMouseEnabled(!greyed);
    // The buttons are children of the sprite, so switching off the sprite alone would not be
    // enough to stop their taps.
    _sprite->setMouseChildren(!greyed);
}

void CraftingView::pointTutorialAtButton() {
    auto* tutorial = shop::tutorial();
    // A view can be filled before it is on the stage. It gives up here in that case, and
    // _addedToStage() tries again.
    if (!tutorial || !_recipe || !_sprite->stage() || tutorial->pointToCraftUID() != _recipe->uid)
        return;
    for (const char* name : {"craft_btn", "buy_btn"}) {
        if (MovieClip* button = clip(name); button && button->visible())
            return tutorial->stealUI(*button, toInt(button->width() / 2), -10);
    }
}

void CraftingView::craft(Payment payment) {
    // Closing the window sends this view back to the pool.
    const std::string recipeUid = _recipe->uid;
    auto* station = iso::BuildableObject::find(buildingID);
    const bool isWish = station && station->getBuildableType().hasTag("@WISH");
    // The well sends its craft at once, so nobody else tests the price.
    if (isWish && !shop::affords(payment == Payment::BUY_THROUGH ? _state.cost : _recipe->ingredients))
        return;

    // The taps go before anything is started, so that a second one cannot craft again while the
    // window closes.
    detachButtons();
    if (isWish) {
        wish(payment);
    } else if (station && station->state == iso::BuildableStateMachine::MINOR_STATE_READY) {
        // Both parameters are in place before performStep() sets the machine going. The cost is
        // written for either payment, so that a price from an earlier purchase does not linger. A
        // station that is not ready is left alone, though the window still closes.
        station->moduleParams[CraftingModule::CRAFTING_MODULE_PARAM] = recipeUid;
        station->moduleParams[CraftingModule::CRAFT_COST_PARAM] =
            payment == Payment::BUY_THROUGH ? _state.cost.front() : "";
        station->getBuildableStateMachine().performStep();
    }
    // The log reads _recipe, which is cleared once the view is back in the pool, so it has to
    // precede closeWindow().
    if (station && payment == Payment::BUY_THROUGH)
        logBuyThrough(station->buildableUID());

    hud::HUD::instance().closeWindow();
    ContextMenuModule::instance().showPreviousMenu();
    // Buying through is reported to the tutorial only while the HUD is guiding; paying with
    // ingredients is reported either way.
    if (auto* tutorial = shop::tutorial();
        tutorial && (payment == Payment::INGREDIENTS || hud::HUD::isGuiding()))
        tutorial->userClickedCraftButton(recipeUid);
}

void CraftingView::wish(Payment payment) const {
    shell::FrontController::instance().openModalWindow(
        create<WishingWellPopup>(*_recipe, payment == Payment::BUY_THROUGH));
}

void CraftingView::logBuyThrough(const std::string& stationUid) const {
    Strings items;
    for (const std::string& entry : _recipe->ingredients)
        items.push_back(fmt::format("item{}_{}", items.size() + 1, entry));
    services::QVETrackingFactory::getTracker().logGameAction(
        "crafting_" + stationUid, _recipe->uid + "_crafting_buyThrough", join(items, ","));
}

void CraftingView::sell() const {
    // The sale popup takes the first ingredient as the item and the first reward as the price of
    // one unit, so neither list may be empty.
    if (!_recipe->ingredients.empty() && !_recipe->reward.empty())
        CraftingModule::instance().openSellItemWindow(*_recipe, _recipe->reward.front());
}

} // namespace mirel::game
