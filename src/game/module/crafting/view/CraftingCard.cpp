/*
 * Fills a card clip with one ingredient's count and picture and, while the player is short of it,
 * sets up the buttons that lead to more. updateAmount() does the drawing: it runs on creation and
 * again when CraftingView::update() reaches the card. If the ingredient is still missing it hands
 * over to offerWaysToGetIt(), which looks for a purchase, and separately for a recipe or a gift.
 */
#include "game/module/crafting/view/CraftingCard.h"

#include "engine/CommandHandler.h"
#include "foundation/Utilities.h"
#include "game/module/crafting/CraftingModule.h"
#include "game/module/gifts/GiftsModule.h"
#include "hud/Shortcuts.h"
#include "model/content/MarketItemType.h"
#include "platform/display/Display.h"
#include "shell/PurchaseCommands.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

CraftingCard::CraftingCard(shop::Amount ingredient, MovieClip& clip, std::string recipeUid,
                           std::string stationId, GotoRecipe gotoRecipe)
    : _ingredient(std::move(ingredient)), _clip(clip.shared<MovieClip>()), _recipeUid(std::move(recipeUid)),
      _stationId(std::move(stationId)), _gotoRecipe(std::move(gotoRecipe)) {}

void CraftingCard::onCreated() {
    shop::setTap(_clip.get(), this, {this, &CraftingCard::showMoreInfo});
    updateAmount();
}

void CraftingCard::updateAmount() {
    // _shownAmount starts empty, so the first call draws. Later calls with the same count return
    // here and leave the buttons as they are, including a buy_btn that buy() has just disarmed.
    if (_shownAmount == _ingredient.owned())
        return;
    _shownAmount = _ingredient.owned();

    const Strings frames = has() ? Strings{"_COMPLETED", "_FILLED"} : Strings{"_AVAILABLE"};
    if (const auto frame = Utilities::getValidFrameLabel(*_clip, frames))
        _clip->gotoAndStop(*frame);
    Utilities::setDynamicText(*_clip, true);

    const auto& item = hud::scalarRow(_ingredient.uid);
    _clip->setChildHtml("label_txt", item.label->toString());
    _clip->setChildHtml("quantity_txt", _ingredient.progress());
    _clip->setChildVisible("check_mc", has());
    _icon.show(_clip->findClip("icon_mc"), item.getIconURN());
    if (!has())
        offerWaysToGetIt();
}

void CraftingCard::offerWaysToGetIt() {
    const auto* item = shop::findMarketItem(_ingredient.uid);
    if (item && !item->cost.empty()) {
        shop::armButton(_clip->findClip("buy_btn"), this, {this, &CraftingCard::buy});
        shop::showPrice(_clip->findClip("buy_btn.cost1"), item->cost);
        // The crafting window opens under the finger that tapped its building.
        if (auto* button = _clip->findClip("buy_btn"); button && ui::HeldTaps::asksForGems(item->cost))
            _held.hold(*button);
    } else {
        shop::offerButton(_clip->findClip("buy_btn"), this);
    }

    // One button serves two purposes: a recipe that makes the ingredient wins over a gift. With
    // neither, offerButton() gets an empty callback.
    Callback<> ask;
    if (const auto* recipe =
            CraftingModule::instance().craftingRecipeCodec().getRecipeOfEndItem(_ingredient.uid)) {
        for (const char* caption : {"askFriends_btn.askFriendText", "askFriends_btn.STRING_btn_askFriends"})
            _clip->setChildHtml(caption, hud::textOf("btn_recipeGotoCraft"));
        ask = {this, [this, recipe] { _gotoRecipe(*recipe); }};
    } else if (GiftsModule::instance().giftsCodec().hasGiftForScalar(_ingredient.uid)) {
        ask = {this, [this] { shop::askFriendsFor(_ingredient.uid); }};
    }
    shop::offerButton(_clip->findClip("askFriends_btn"), this, ask);
}

/// The button comes back once the purchase has arrived.
void CraftingCard::buy() {
    // The price is looked up again at the tap. The dereference relies on buy_btn being armed only
    // after offerWaysToGetIt() found an item with a cost. Once the purchase is under way, the
    // button loses its callback so that a second tap does not buy again.
    if (shell::GeneralPurchaseCommand::execute(_ingredient.uid, shop::findMarketItem(_ingredient.uid)->cost))
        shop::armButton(_clip->findClip("buy_btn"), this);
}

void CraftingCard::showMoreInfo() const {
    engine::CommandHandler::instance().sendCommand(
        fmt::format("{} {} {} {} {}", CraftingModule::SHOW_MORE_CRAFTING_INFO, _ingredient.uid,
                    _ingredient.count, _recipeUid, _stationId));
}

} // namespace mirel::game
