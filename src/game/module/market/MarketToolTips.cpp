#include "game/module/market/MarketToolTips.h"

#include "foundation/Utilities.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "hud/bars/TopBar.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Display.h"
#include "platform/display/InputRouter.h"
#include "system/ui/UseArtPopulateList.h"

namespace mirel::game {

using namespace display;
using model::Model;

namespace {

constexpr Millis GROWTH = 100ms;
constexpr double GROWN_FROM = 30;

/// The text that says how long a buildable takes to produce, by its first matching tag.
std::string_view collectionString(const Buildable& item) {
    static constexpr std::pair<std::string_view, std::string_view> BY_TAG[] = {
        {"@CROP", "Market_CropDetails"},
        {"@BUSH", "Market_BushDetails"},
        {"@CREATURE", "Market_CreatureDetails"},
        {"@DEBRIS", "Market_CropDetails"},
    };
    for (const auto& [tag, key] : BY_TAG)
        if (item.hasTag(tag))
            return key;
    return "Market_CollectsDetails";
}

std::vector<MovieClip*> rewardSlots(MovieClip& rewards) {
    return {rewards.findClip("reward1"), rewards.findClip("reward2"), rewards.findClip("reward3")};
}

/// Where the stage's usable top is: below the top bar, which stands in front of every window.
double topOfScreen() {
    const auto* bar = hud::HUD::existing() ? hud::HUD::existing()->topBar() : nullptr;
    const DisplayObject* sprite = bar ? bar->sprite().get() : nullptr;
    if (!sprite || !sprite->stage() || !sprite->visible())
        return 0;
    const Rectangle bounds = sprite->getBounds(sprite->stage());
    return bounds.y + bounds.height;
}

double visibleHeight(const DisplayObject* object) {
    return object && object->visible() ? object->height() : 0;
}

} // namespace

void MarketToolTips::registerToolTip(MovieClip& card, const std::string& uid, MovieClip& toolTip) {
    _toolTip = &toolTip;
    toolTip.setAlpha(0);
    toolTip.setMouseEnabled(false);
    toolTip.setMouseChildren(false);

    const bool known = !_uids[card].empty();
    _uids[card] = uid;
    if (known)
        return;
    // A card that comes up under a resting pointer, as the market opens, waits until the player moves it.
    card.addEventListener(MouseEvent::ROLL_OVER, this, [this, &card] {
        if (Stage::instance().inputRouter().isPointerMoving())
            return show(card);
        card.removeEventListeners(MouseEvent::MOUSE_MOVE, this);
        card.addEventListener(MouseEvent::MOUSE_MOVE, this, [this, &card] {
            card.removeEventListeners(MouseEvent::MOUSE_MOVE, this);
            show(card);
        });
    });
    card.addEventListener(MouseEvent::ROLL_OUT, this, [this, &card] {
        card.removeEventListeners(MouseEvent::MOUSE_MOVE, this);
        clear();
    });
}

void MarketToolTips::registerCard(MovieClip& card, const std::string& uid, MovieClip& toolTip) {
    if (auto* area = card.find("hitArea_mc"))
        card.setHitArea(area);
    registerToolTip(card, uid, toolTip);
}

void MarketToolTips::show(DisplayObject& card) {
    // A row with nothing to tell would show an empty bubble, or the words of the card before.
    if (!_toolTip || !fill(_uids[card]))
        return clear();
    const double height = layOut();

    _toolTip->setAlpha(1);
    if (auto* background = _toolTip->find("bg_mc")) {
        background->setHeight(height - GROWN_FROM);
        _grow.setup({background, &DisplayObject::height, &DisplayObject::setHeight}, Mutator::LINEAR, height,
                    GROWTH);
    }
    place(card, height);
}

void MarketToolTips::clear() {
    if (_toolTip)
        _toolTip->setAlpha(0);
}

bool MarketToolTips::fill(const std::string& uid) {
    auto& content = Model::instance();
    const Buildable* buildable = content.buildableCodec().find(uid);
    const MarketItemType* item = buildable;
    if (!item)
        item = content.consumableCodec().find(uid);

    auto* rewards = _toolTip->findClip("rewards");
    auto* harvest = _toolTip->findClip("harvestTime_mc");
    if (rewards)
        rewards->setVisible(buildable != nullptr);
    if (harvest)
        harvest->setVisible(buildable != nullptr);

    if (!item)
        return false;
    if (auto* label = _toolTip->findText("label_txt"))
        label->setHtmlText("<b>" + item->label->toString() + "</b>");
    if (auto* description = _toolTip->findText("desc_txt")) {
        description->setHtmlText("<b>" + item->desc->toString() + "</b>");
        description->setHeight(description->textHeight() + 5);
    }
    if (!buildable)
        return true;

    if (harvest) {
        // What takes no time to produce, such as a decoration, has no wait to tell of.
        const int seconds = buildable->getCollectionTime();
        harvest->setVisible(seconds > 0);
        if (auto* field = harvest->findText("harvest_txt"); field && seconds > 0) {
            const std::string time = Utilities::convertTimeSec(seconds, seconds >= 3600);
            // Shrunk to fit rather than cut short.
            hud::UIHelper::setFittedText(field, hud::stringOf(collectionString(*buildable)).format({{"time", time}}));
        }
    }
    if (rewards) {
        Strings present = buildable->getRewards();
        std::erase(present, std::string());
        const auto slots = rewardSlots(*rewards);
        for (auto* slot : slots)
            if (slot)
                slot->setVisible(true);
        ui::UseArtPopulateList(present, slots);
    }
    return true;
}

double MarketToolTips::layOut() {
    auto* harvest = _toolTip->find("harvestTime_mc");
    auto* rewards = _toolTip->findClip("rewards");
    auto* description = _toolTip->findText("desc_txt");
    auto* label = _toolTip->findText("label_txt");
    if (!harvest || !rewards || !description || !label)
        return 0;

    const double bottom = harvest->visible() ? harvest->y() : harvest->y() + harvest->height();
    double rewardsHeight = 0;
    for (const auto* slot : rewardSlots(*rewards))
        rewardsHeight += visibleHeight(slot);
    rewards->setY(bottom - rewardsHeight - 5);
    description->setY(rewards->y() - description->textHeight() - 10);
    label->setY(description->y() - label->textHeight() - 10);
    return 10 - label->y();
}

/// Where the tooltip must start so as not to hide the title or the close button of the card's window; 0 when
/// neither lies in its way.
double MarketToolTips::belowTheHeader(const DisplayObject& card, double height) const {
    const Point origin = _toolTip->localToGlobal({0, 0});
    const double halfWidth = _toolTip->width() / 2;
    const Rectangle box(origin.x - halfWidth, origin.y - height, halfWidth * 2, height);
    double limit = 0;
    for (const auto* window = card.parent(); window; window = window->parent()) {
        const DisplayObject* closer = window->find("close_btn");
        if (!closer)
            continue;
        const DisplayObject* title = window->find("title_txt");
        for (const DisplayObject* part : {closer, title})
            if (part && part->stage()) {
                const Rectangle bounds = part->getBounds(part->stage());
                if (bounds.left() < box.right() && box.left() < bounds.right() && bounds.top() < box.bottom())
                    limit = std::max(limit, bounds.bottom());
            }
        break;
    }
    return limit;
}

void MarketToolTips::place(DisplayObject& card, double height) {
    auto* parent = _toolTip->parent();
    if (!parent || !card.parent())
        return;
    const Point onStage = card.parent()->localToGlobal(card.position());
    const Point hung = parent->globalToLocal(onStage);
    _toolTip->setPosition(hung.x + card.width() / 2, hung.y);
    auto* tail = _toolTip->find("tail_mc");
    if (tail)
        tail->setVisible(true);
    if (shortfallAbove(card, height) <= 0)
        return;

    // With no room above the card, the bubble would come down over the card's own name and sign: it stands beside
    // the card instead, level with its top, on the side towards the middle of the screen.
    constexpr double GAP = 8;
    const double halfWidth = _toolTip->width() / 2;
    const bool toTheLeft = onStage.x + card.width() / 2 > Stage::instance().stageWidth() / 2.0;
    _toolTip->setPosition(toTheLeft ? hung.x - GAP - halfWidth : hung.x + card.width() + GAP + halfWidth,
                          hung.y + height);
    if (tail)
        tail->setVisible(false);
    if (const double shortfall = shortfallAbove(card, height); shortfall > 0)
        _toolTip->setY(_toolTip->y() + shortfall);
}

double MarketToolTips::shortfallAbove(const DisplayObject& card, double height) const {
    return std::max(topOfScreen(), belowTheHeader(card, height)) - (_toolTip->localToGlobal({0, 0}).y - height);
}

} // namespace mirel::game
