/*
 * Runs the window of one order, from opening to delivery. The popup prepares its art and texts,
 * builds a view for the market's first item, and only then hands itself to the window manager. The
 * view fills the cards and pictures, then redraws when the player changes and, for a character's
 * order, as its timer ticks. Delivery and expiry both set _isLocked, after which ticks stop and
 * the main buttons are left alone, while the cards go on following the player.
 */
#include "game/module/minimarket/MiniMarketPopup.h"

#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/minimarket/MiniMarketService.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/AvatarType.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "model/player/PlayerBuckets.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/ModalWindowManager.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using model::Model;
using model::PlayerBuckets;

MiniMarketPopup::MiniMarketPopup(const MiniMarketType& market, std::string objectId,
                                 const model::BaseItem* contentRow, const SequenceStep* step)
    : _market(market), _objectId(std::move(objectId)), _contentRow(contentRow), _step(step) {}

void MiniMarketPopup::onCreated() {
    // The view below takes items.front(), so an empty market has to stop here. Further items of
    // the market are not shown.
    if (_market.items.empty())
        throw std::runtime_error("the Mini market should have at least one item.");
    _sprite = hud::requireSkin(_market.artClass);
    if (_market.type.empty())
        _sprite->gotoAndStop(1);
    else
        _sprite->gotoAndStop(_market.type);
    BasePopup::onCreated();
    showTexts();
    _view = create<MiniMarketItemView>(*_market.items.front(), *this);
    _openInWindowManager();
}

const Buildable* MiniMarketPopup::buildable() const {
    return dynamic_cast<const Buildable*>(_contentRow);
}

const AvatarType* MiniMarketPopup::avatar() const {
    return dynamic_cast<const AvatarType*>(_contentRow);
}

void MiniMarketPopup::showTexts() {
    const std::pair<const char*, const model::StringValue*> texts[] = {
        {"heading_txt", _market.heading}, {"title_txt", _market.title}, {"desc_txt", _market.desc}};
    for (const auto& [name, text] : texts) {
        if (auto* field = _sprite->findText(name))
            hud::UIHelper::setFittedText(field, text->toString());
    }
    Utilities::setDynamicText(*_sprite, true);
}

void MiniMarketPopup::_openInWindowManager() {
    // shared_from_this() needs a shared owner, which is why the window opens from onCreated and
    // not from the constructor.
    if (auto* windows = shell::FrontController::instance().windowManager())
        windows->openModalWindow(shared_from_this());
    else
        Log::error("ERROR! MiniMarketPopup._openInWindowManager(): attempted to open a popup before the "
                   "windowManager is ready");
}

void MiniMarketPopup::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
    _view->holdPurchases();
}

void MiniMarketPopup::doClose() {
    _view->destroy();
    hud::playSound(sound::SoundConst::POPUP_EXIT);
}

std::shared_ptr<DisplayObject> MiniMarketPopup::getSprite() {
    return _sprite;
}

// The view keeps plain references to the popup and its skin, so the popup must have loaded its art
// first and must outlive the view.
MiniMarketItemView::MiniMarketItemView(const MiniMarketItemType& order, MiniMarketPopup& parentView)
    : _order(order), _parentView(parentView), _skin(parentView.skin()) {}

void MiniMarketItemView::onCreated() {
    showCards();
    showPictures();
    // The clock runs before update(): if the order has already run out, tick() locks it, and
    // update() then leaves the buttons as runOut() set them.
    if (_parentView.buildable() && _parentView.sequenceStep())
        showUpgradeInfo(*_parentView.buildable(), *_parentView.sequenceStep());
    else if (_parentView.avatar())
        tick();
    update();
    model::player().addEventListener(Event::CHANGE, this, &MiniMarketItemView::update);
}

void MiniMarketItemView::destroy() {
    expire();
    _carousel.destroy();
    for (const auto& card : _cards)
        card->destroy();
}

// The cards' own buttons are held as well as the window's. showCards() must have run by now, or
// _cards would be empty and their buttons would stay live.
void MiniMarketItemView::holdPurchases() {
    for (const char* path : {"buy_btn", "miniMarketCardCarousel_mc.carouselFootprint_mc"}) {
        if (auto* held = _skin.find(path))
            _held.hold(*held);
    }
    for (const auto& card : _cards) {
        if (auto* button = card->getItemCardSprite().find("buy_btn"))
            _held.hold(*button);
    }
}

void MiniMarketItemView::showCards() {
    // Art with a carousel shows every cost but no reward card. Other art has one card for each
    // side, which shows only the first entry of the cost and of the reward.
    if (auto* area = _skin.findClip("miniMarketCardCarousel_mc")) {
        _carousel.init(area->require<MovieClip>("carouselFootprint_mc"), _order,
                       _parentView.miniMarketType());
        area->setChildVisible("nextPage_btn", false);
        area->setChildVisible("prevPage_btn", false);
    } else {
        addCard("costCard_mc", _order.cost, false);
        addCard("rewardCard_mc", _order.reward, true);
    }
}

void MiniMarketItemView::addCard(const char* name, const Strings& entries, bool isReward) {
    MovieClip* clip = _skin.findClip(name);
    _skin.setChildVisible(name, !entries.empty());
    if (!clip || entries.empty())
        return;
    // The depth is read before the card takes over the clip, so that the card can go back between
    // the same neighbours in the art.
    const int depth = _skin.getChildIndex(clip);
    const auto& card = _cards.emplace_back(create<MiniMarketItemCard>(clip->shared<MovieClip>()));
    card->setData(entries.front(), isReward);
    _skin.addChildAt(card->getSprite(), depth);
}

void MiniMarketItemView::showPictures() {
    if (!_order.reward_icon.empty())
        showPicture("image_mc", _order.getRewardIconURN());

    const bool hasImage = _skin.find("image_mc") != nullptr;
    const bool hasNpcImage = _skin.find("npcImage_mc") != nullptr;
    // The actor's picture needs exactly one of the two holders: equal flags mean that the art has
    // neither or both. An image_mc also needs the order to belong to a character, as for a
    // building it shows the upgrade.
    if (hasImage == hasNpcImage || (hasImage && !_parentView.avatar()))
        return;
    showPicture(hasImage ? "image_mc" : "npcImage_mc",
                _order.actorImage.empty() ? "" : _order.getActorImageURN());
}

void MiniMarketItemView::showPicture(const char* holder, const std::string& address) {
    // The holder shows only once its picture has loaded; a failed load hides it.
    _picture.show(_skin.findClip(holder), address,
                  {this, [this, holder](bool loaded) { _skin.setChildVisible(holder, loaded); }});
}

void MiniMarketItemView::showUpgradeInfo(const Buildable& building, const SequenceStep& step) {
    _skin.setChildVisible("time_mc", step.actionTimeMs > 0);
    _skin.setChildHtml("time_mc.time_txt", Utilities::convertTimeSec(step.actionTimeMs));
    _skin.setChildHtml("upgrade_level_txt",
                       fmt::format("{} {}", hud::textOf("UpgradeLevelString"), building.upgradeLevel));
    // The factor 1.0 makes the division a fractional one: level 2 of a maximum of 5 would scale
    // the bar to 0.4, where whole numbers would give 0.
    if (auto* bar = _skin.find("prograssBar_mc.bar_mc"))
        bar->setScaleX(1.0 * building.upgradeLevel / Buildable::MAX_UPGRADE_LEVEL);

    // The loop walks a copy of the child list, because removeFromParent() changes the real one on
    // the way.
    for (const auto& child : DisplayObjectContainer::Children(_skin.children())) {
        if (contains(child->name(), "upgrade_level_btn")) {
            child->removeFromParent();
        } else if (contains(child->name(), "REWARD_")) {
            // A child named "REWARD_coins" gives the key "coins" and shows the first reward entry
            // whose text contains it. With no match it gets an empty price.
            const std::string key = after(child->name(), "REWARD_");
            const auto entry =
                std::ranges::find_if(_order.reward, [&](const auto& text) { return contains(text, key); });
            shop::showPrice(dynamic_cast<MovieClip*>(child.get()),
                            entry == _order.reward.end() ? Strings() : Strings{*entry}, false);
        }
    }

    // The picture is of the level being built. A building with no next upgrade shows its own.
    const Buildable* upgrade = Model::instance().buildableCodec().getNextUpgrade(building);
    if (const Buildable& shown = upgrade ? *upgrade : building; !shown.icon().empty())
        showPicture("image_mc", shown.getIconURN());
}

/// The order's own timer clears it when it runs out, so a timer that has vanished has expired.
void MiniMarketItemView::tick() {
    if (_isLocked)
        return;
    const double left = Model::instance().playerBuckets().getBucketActionTimeRemaining(
        PlayerBuckets::NPC_BARN_RAISING_STRING, _parentView.avatar()->uid);
    const bool isTimed = left != PlayerBuckets::UNTIMED;
    // Remembering that a timer was once seen tells an order that ran out from one that never had a
    // limit. Without it, an untimed order would count as expired at once.
    _hasSeenTimer = _hasSeenTimer || isTimed;
    _skin.setChildVisible("time_mc", _hasSeenTimer);

    if (isTimed && left > 0) {
        // Rounding up keeps the text from reaching zero while time is left: 1200 ms shows as 2
        // seconds. The next tick comes after 500 ms, or sooner when less is left, so 200 ms waits
        // only 200 and expiry shows promptly.
        _skin.setChildHtml("time_mc.time_txt", Utilities::convertTimeSec(std::ceil(left / 1000)));
        Clock::schedule({this, &MiniMarketItemView::tick}, Millis(std::min(left, 500.0)));
    } else if (_hasSeenTimer) {
        runOut();
    }
}

void MiniMarketItemView::runOut() {
    _isLocked = true;
    hud::UIHelper::setFittedText(_skin.findText("time_mc.time_txt"), hud::textOf("TimedQuestExpired_st"));
    shop::offerButton(_skin.findClip("finish_btn"), this);
    shop::offerButton(_skin.findClip("buy_btn"), this);
}

void MiniMarketItemView::update() {
    _carousel.refresh();
    // The cards are refreshed before the lock is tested, so they keep showing the player's
    // holdings after the order has closed.
    for (const auto& card : _cards)
        card->update();
    if (_isLocked)
        return;

    MovieClip* buyButton = _skin.findClip("buy_btn");
    MovieClip* finishButton = &_skin.require<MovieClip>("finish_btn");
    // Either buying or finishing is offered, not both. Once everything has been bought, the finish
    // button takes the place of the buy button, but it gets its callback only when the whole cost
    // is held.
    if (const auto cost = buyAllCost(); cost && buyButton && !_hasBoughtAll) {
        shop::offerButton(finishButton, this);
        shop::offerButton(buyButton, this, {this, &MiniMarketItemView::buyAll});
        shop::showPrice(buyButton->findClip("cost"), {cost->toString()});
    } else {
        shop::offerButton(buyButton, this);
        shop::armButton(finishButton, this,
                        shop::holds(_order.cost) ? Callback<>(this, &MiniMarketItemView::finish) : nullptr);
    }
}

// Bills only the shortfall: with 3 of 5 held, 2 are added. One missing item that is not a
// consumable voids the whole offer, since paying for the rest would not complete the order. With
// nothing missing there is no cost either.
std::optional<shop::Amount> MiniMarketItemView::buyAllCost() const {
    shop::Bill bill;
    for (const std::string& entry : _order.cost) {
        const shop::Amount needed(entry);
        if (needed.isHeld())
            continue;
        const Consumable* item = Model::instance().consumableCodec().find(needed.uid);
        if (!item)
            return std::nullopt;
        bill.add(*item, needed.missing());
    }
    return bill.total() && bill.total()->count > 0 ? bill.total() : std::nullopt;
}

void MiniMarketItemView::buyAll() {
    // The cost is worked out afresh at the tap, as the player's holdings may have changed since
    // the button was drawn.
    const auto cost = buyAllCost();
    if (!cost || !shop::affords({cost->toString()}))
        return;
    // Set before the purchase is sent, so that an update() it sets off does not offer the same
    // purchase again.
    _hasBoughtAll = true;
    MiniMarketService::instance().purchaseMiniMarketItme(_order.uid);
    shop::offerButton(_skin.findClip("buy_btn"), this);
}

void MiniMarketItemView::finish() {
    // The buttons follow the player's holdings and the clock only after a delay.
    if (_parentView.avatar())
        tick();
    // The lock is tested after tick(), which may just have found that the order ran out.
    if (_isLocked || !shop::affords(_order.cost))
        return;
    // Locking before anything is sent keeps a second tap from delivering twice, and later updates
    // from arming the button again.
    _isLocked = true;
    shop::armButton(_skin.findClip("finish_btn"), this);

    const std::string& id = _parentView.objectId();
    auto* object = engine::Command::instance().sPlace().getGOBByID(id);
    auto& service = MiniMarketService::instance();
    // The live object in the place decides what is sent, not the content row: a building starts
    // its upgrade, while a character's order is finished at once.
    if (const auto* building = dynamic_cast<iso::BuildableObject*>(object)) {
        service.startMiniMarketItem(building->buildableUID(), id, _order.uid, building->x(), building->y());
    } else if (const auto* character = dynamic_cast<AvatarObject*>(object)) {
        // The lock is already set, so whatever this does to the character's timer, a pending tick
        // cannot take it for expiry.
        Model::instance().playerBuckets().applyBucketAction(PlayerBuckets::NPC_BARN_RAISING_STRING,
                                                            character->objectUID());
        service.finishMiniMarketItem(character->objectUID(), id, _order.uid, _parentView.miniMarketType().uid,
                                     character->x(), character->y());
    }
}

} // namespace mirel::game
