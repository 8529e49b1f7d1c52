/*
 * Sends a wish as a player command as soon as the window is created, and runs the bucket animation
 * beside it. The two meet in _reward: wish clears it, the reply fills it, and animate, called on
 * every frame, lets the bucket rise only once it is set. When the bucket is up, showReward offers
 * another wish and sharing. A further wish sends the purchase command and starts the same round
 * again.
 */
#include "game/module/crafting/view/WishingWellPopup.h"

#include "core/CommandCallManager.h"
#include "foundation/Clock.h"
#include "foundation/Utilities.h"
#include "game/module/social/SocialConnectionManager.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/MarketItemType.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

namespace {

/// Holds the clip on its last frame, once it is there.
bool hasPlayedOut(MovieClip* clip) {
    if (!clip || clip->currentFrame() < clip->totalFrames())
        return false;
    clip->stop();
    return true;
}

} // namespace

// The price is one line that is written anew as the total grows. Three of an item at 5 and two of
// another at 10, in the same currency, give 15 and then 35. An item with an empty cost adds
// nothing.
Strings WishingWellPopup::priceOf(const CraftingRecipeType& recipe) {
    Strings price;
    double total = 0;
    for (const std::string& entry : recipe.ingredients) {
        const shop::Amount ingredient(entry);
        const auto* item = shop::findMarketItem(ingredient.uid);
        if (!item) {
            price = {entry};
        } else if (!item->cost.empty()) {
            const shop::Amount unit(item->cost.front());
            // The leading 1.0 makes the whole product a double, so that large counts are not
            // multiplied as integers.
            total += 1.0 * ingredient.count * unit.count;
            price = {shop::Amount(toInt(total), unit.uid).toString()};
        }
    }
    return price;
}

WishingWellPopup::WishingWellPopup(const CraftingRecipeType& recipe, bool purchased)
    : _recipe(recipe), _purchased(purchased), _price(priceOf(recipe)) {}

void WishingWellPopup::onCreated() {
    _skin = hud::requireSkin("WishingWellPopup_mc");
    _skin->gotoAndStop("no_item");
    _skin->require<MovieClip>("bucket_down").stop();
    _skin->setChildVisible("reward", false);
    Utilities::setDynamicText(*_skin, true);
    hud::onClick(*_skin, "close_btn", this, [] { hud::HUD::instance().closeWindow(); });
    _skin->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, &WishingWellPopup::lowerBucket);
    wish(_purchased);
}

void WishingWellPopup::wish(bool purchased) {
    // The old prize must go first: animate would otherwise lift the bucket for it before the new
    // reply is in.
    _reward = nullptr;
    shell::playerCommand(purchased ? "player.craft.purchaseWithoutBuildable"
                                   : "player.craft.withoutBuildable")
        ->param("placeId", model::Model::instance().placeModel().currentPlace())
        .param("craftingRecipeUid", _recipe.uid)
        .onSuccess(this, &WishingWellPopup::onRewardDrawn)
        .call();
}

void WishingWellPopup::onRewardDrawn(const shell::Reply& reply) {
    if (const std::string drawn = reply.result["percentChanceReward"].toText(); !drawn.empty()) {
        // The uid stands after the last asterisk: "3*gem" looks up "gem", and the text below then
        // ends in "x3".
        _reward = &hud::scalarRow(split(drawn, "*").back());
        _picture.show(_skin->findClip("reward.image_mc"), _reward->getIconURN());
        // A picture alone tells neither what the prize is nor how much of it.
        const std::string name = _reward->label ? _reward->label->toString() : std::string();
        hud::UIHelper::setFittedText(_skin->findText("reward.amount_txt"),
                                     fmt::format("{} x{}", name, shop::Amount(drawn).count));
    }
}

void WishingWellPopup::lowerBucket() {
    _skin->gotoAndStop("no_item");
    _skin->require<MovieClip>("bucket_down").gotoAndPlay(1);
    _skin->setChildVisible("reward", false);
    Clock::addEnterFrameCallBack({this, &WishingWellPopup::animate});
}

/// The bucket waits at the bottom until the reward is known.
void WishingWellPopup::animate() {
    // hasPlayedOut is false for a clip that is not found, so either test may run while the skin
    // shows a frame without that clip. A bucket stopped at the bottom passes the first test again
    // on each frame, which is how the wait for the reward works.
    if (hasPlayedOut(_skin->findClip("bucket_down"))) {
        if (_reward) {
            _skin->gotoAndStop("item");
            _skin->require<MovieClip>("bucket_up").gotoAndPlay(1);
        }
    } else if (hasPlayedOut(_skin->findClip("bucket_up"))) {
        Clock::removeEnterFrameCallBack({this, &WishingWellPopup::animate});
        showReward();
    }
}

void WishingWellPopup::showReward() {
    _skin->setChildVisible("reward", true);
    shop::showPrice(_skin->findClip("reward.purchase_btn.cost"), _price);
    shop::offerButton(_skin->findClip("reward.purchase_btn"), this,
                      _price.empty() ? nullptr : Callback<>(this, &WishingWellPopup::wishAgain));
    shop::setTap(_skin->find("reward.share_btn"), this, {this, &WishingWellPopup::share});
}

void WishingWellPopup::wishAgain() {
    if (!shop::affords(_price))
        return;
    // Later wishes are purchases, also when the first was not. The wish goes out before the bucket
    // is lowered, so that _reward is already cleared.
    wish(true);
    lowerBucket();
}

void WishingWellPopup::share() const {
    SocialConnectionManager::instance().publishViral("wishingWell_Publish",
                                                     Value::map({{"item", _reward->label->toString()}}));
}

std::shared_ptr<DisplayObject> WishingWellPopup::getSprite() {
    return _skin;
}

} // namespace mirel::game
