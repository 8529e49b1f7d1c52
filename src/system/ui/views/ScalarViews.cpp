/*
 * Fills named children of drawn clips with the player's numbers and with prices from the store.
 * Experience and the price are written once per call, while an energy view registers itself for
 * its clip and then runs again through stage events and its own timer. The registry keeps one view
 * per clip, so a second view made for a clip silences the first. Children are looked up by name,
 * and the optional ones are skipped where the art lacks them.
 */
#include "system/ui/views/ScalarViews.h"

#include "base/WeakKeyMap.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "foundation/Utilities.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/LocalizationModel.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"

#include <algorithm>
#include <cmath>

namespace mirel::ui {

using namespace display;

namespace {

// The shared pointer held here keeps a view alive after its maker has let go of it; the view
// itself refers to its clip only weakly, so the two do not hold each other.
struct EnergyViews : WeakKeyMap<std::shared_ptr<AutoPopulateEnergy>>, Singleton<EnergyViews> {};

std::string amountOfMaximum(double amount, double maximum) {
    return toText(amount) + " " + hud::textOf("TOP_BAR_XP_OF") + " " + toText(maximum);
}

// The constant wins over the player's own maximum, which is read only when the constant is empty.
std::uint32_t highestLevel() {
    const std::string cap = hud::constantText("LEVEL_CAP");
    return cap.empty() ? toUint(model::player().getScalar(hud::scalarRow("LEVEL").maxScalar)) : toUint(cap);
}

// On iOS the numeric price is formatted here, which needs both a formatter and a price above zero;
// without either the result is empty. Android supplies finished text. On other platforms the
// result is empty, which callers take as "no price yet".
std::string storePriceOf(const std::string& productId) {
    const auto& store = game::InAppPurchaseModule::instance();
    const auto& platform = shell::Properties::instance();
    const auto* formatter = model::Model::instance().localization().currencyFormatter();
    if (platform.oniOS() && formatter && store.getPrice(productId) > 0)
        return formatter->format(store.getPrice(productId), true);
    return platform.onAndroid() ? store.getPriceString(productId) : std::string();
}

} // namespace

void AutoPopulateXP::populate(MovieClip* levelClip) {
    if (!levelClip)
        return;
    const auto& player = model::player();
    auto& text = levelClip->require<TextField>("xp_txt");
    auto& bar = levelClip->require("xpBar_mc.bar_mc");
    text.setMultiline(false);
    text.setWordWrap(false);

    const std::uint32_t level = toUint(player.getScalar("LEVEL"));
    // At or past the cap the label shows the cap and not the level itself: level 52 under a cap of
    // 50 reads 50, with a full bar.
    if (const std::uint32_t cap = highestLevel(); level >= cap) {
        text.setHtmlText("<p align='center'>" + hud::textOf("TOP_BAR_XP_MAX") + "</p>");
        levelClip->setChildHtml("lvl_txt", toText(cap));
        return bar.setScaleX(1);
    }

    const double xp = toUint(player.getScalar("XP"));
    const double start = player.getLevelStartXP();
    const double end = player.getLevelEndXP();
    // Levels granted outright leave the experience behind the level's start until it is earned again.
    const double span = std::max(0.0, end - start);
    // With a level from 1000 to 1500, 1200 experience gives a progress of 200 in a span of 500 and
    // a bar at 0.4. With 900 the progress is held at 0, and with 1600 at 500, so the bar stays
    // between 0 and 1.
    const double progress = std::clamp(xp - start, 0.0, span);
    // An end of zero is taken as a level range that is not there yet, so a loading text stands in
    // and the level label is left alone.
    if (end == 0) {
        hud::UIHelper::setFittedText(&text, hud::textOf("TOP_BAR_XP_LOADING"));
    } else {
        const bool showsTotal = hud::constantText("SHOW_ONLY_CURRENT_XP") == "true";
        hud::UIHelper::setFittedText(&text, showsTotal ? toText(xp) + " " : amountOfMaximum(progress, span));
        levelClip->setChildHtml("lvl_txt", toText(level));
    }
    // A level without a span gives an empty bar instead of a division by zero.
    bar.setScaleX(span > 0 ? progress / span : 0);
    if (auto* icon = levelClip->findClip("icon_mc"))
        showScalarIcon(*icon, hud::scalarRow("XP"));
}

AutoPopulateEnergy::AutoPopulateEnergy(std::string uid, MovieClip& clip)
    : _uid(std::move(uid)), _clip(&clip) {}

void AutoPopulateEnergy::onCreated() {
    // The earlier view must drop its listeners and timer, or both would write to the same clip.
    // This happens here and not in the constructor because shared_from_this needs a shared owner
    // to exist already.
    if (const auto earlier = std::exchange(EnergyViews::instance()[*_clip], shared_from_this()))
        earlier->stopUpdateTimer();
    _clip->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, &AutoPopulateEnergy::update);
    // Off the stage nothing needs counting; coming back runs update, which starts the timer again
    // if there is still something to count.
    _clip->addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this, [this] { _refresh.stop(); });
    update();
}

void AutoPopulateEnergy::stopUpdateTimer() {
    _refresh.destroy();
    // The clip is held weakly and may be gone before the view, in which case there are no
    // listeners left to take off.
    if (_clip)
        _clip->removeEventListeners(this);
}

void AutoPopulateEnergy::update() {
    if (!_clip)
        return;
    const auto& item = hud::scalarRow(_uid);
    const double amount = toUint(model::player().getScalar(_uid));
    const double maximum = toUint(model::player().getScalar(item.maxScalar));

    if (auto* text = _clip->findText("energy_txt"))
        text->setHtmlText(amountOfMaximum(amount, maximum));
    else
        Log::warn("AutoPopulateEnergy is unable to find textfield 'energy_txt'");
    // Dividing by the larger of the two keeps the bar within its frame when the amount exceeds the
    // maximum: 120 of 100 gives 1, and 30 of 100 gives 0.3. Zero is handled apart, so 0 of 0 does
    // not divide.
    if (auto* bar = _clip->find("energyBar_mc.bar_mc"))
        bar->setScaleX(amount == 0 ? 0 : amount / std::max(amount, maximum));
    else
        Log::warn("AutoPopulateEnergy is unable to find clip 'energyBar_mc'");

    if (auto* icon = _clip->findClip("icon_mc"); icon && icon->totalFrames() > 1)
        showScalarIcon(*icon, item);
    // The uid goes in without an amount, so the view sets up the label and the buy button but
    // takes away an `amount_txt` if the clip has one.
    if (_clip->find("more_btn"))
        PlayerScalarView(_clip).setScalarString(_uid);
    updateCountdown(item, amount >= maximum);
}

void AutoPopulateEnergy::updateCountdown(const model::PlayerScalarItemType& item, bool isFull) {
    auto* text = _clip->findText("energyRegenTime_mc.time_txt");
    // A full energy, or one that does not regenerate, hides the whole countdown and leaves before
    // the timer is armed again.
    const bool counts = text && !isFull && item.regenRate > 0;
    _clip->setChildVisible("energyRegenTime_mc", counts);
    if (!counts)
        return;

    // The rules on the device keep the clock with the player's numbers; a string of that name stands in for
    // it where they do not.
    auto& model = model::Model::instance();
    // Both sources hold seconds, and the model's clock runs in milliseconds, hence the factor of
    // 1000.
    const double kept = model::player().getScalar(item.lastTimeScalar);
    const std::string stored = model.worldModel().getString(item.lastTimeScalar);
    const EpochMs last = kept > 0          ? kept * 1000
                         : stored.empty() ? model.getZeroTime()
                                          : toNumber(stored) * 1000;
    // With a rate of 300 and a last gain 10 seconds ago this gives 290. After 400 seconds it would
    // be -100, which shows as 0 until the player's numbers move on.
    const double seconds = std::max(0.0, std::floor((last - model.time()) / 1000 + item.regenRate));
    text->setHtmlText(hud::textOf("MORE_IN") + " " + Utilities::convertSecToHrMinSecFormat(seconds));
    if (_clip->stage())
        _refresh.reset();
}

AutoPopulatePremiumCost::AutoPopulatePremiumCost(const game::InAppPurchaseType& product, MovieClip& button) {
    auto* amount = button.findText("cost.amount_txt");
    if (!amount)
        return;
    // The price is escaped because the field reads its text as HTML.
    if (const std::string price = storePriceOf(product.productId); !price.empty())
        hud::UIHelper::setFittedText(amount, "<b>" + escapeHtml(price) + "</b>");
    button.setChildVisible("cost.icon_mc", false);
    // Without the coin beside it, the price stands in the middle of the button's face rather than where the
    // coin's room ends.
    auto* holder = button.getChildByName("cost");
    const auto* face = button.getChildByName("bg");
    if (!holder || !face)
        return;
    // All boxes are measured in the button's own coordinates, which are also those of the holder's
    // x, since the holder is its direct child.
    const Rectangle box = amount->getBounds(&button);
    // The text is taken to end at the right of its field, less the gutter, so its middle is found
    // from that edge.
    const double textRight = box.right() - display::TextField::GUTTER;
    const double textMiddle = textRight - amount->textWidth() / 2;
    const Rectangle ground = face->getBounds(&button);
    // If the text ends at 100 and is 40 wide, its middle is 80; on a face from 0 to 120 the middle
    // is 60, so the holder moves 20 to the left.
    holder->setX(holder->x() + ground.x + ground.width / 2 - textMiddle);
}

std::string AutoPopulatePremiumCost::priceOf(const game::InAppPurchaseType& product) {
    return storePriceOf(product.productId);
}

} // namespace mirel::ui
