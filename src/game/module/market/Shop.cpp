/*
 * Gives the market's windows their common pieces: reading and pricing item lists, checking them
 * against what the player has, wiring buttons, fitting names and loading pictures. Lists hold text
 * such as "3*WOOD", which Amount turns into a count and a uid for the price functions to build on.
 * What the player owns is read from the shared model at the moment of the call, so an answer can
 * differ from one call to the next. The functions that offer or arm a button end in setTap, which
 * keeps one action for each owner.
 */
#include "game/module/market/Shop.h"

#include "base/Numbers.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/social/RWTManager.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/content/Consumable.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlaceModel.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "services/EngagementMonitor.h"
#include "services/InGameBITracking.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UseArtPopulateList.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::game::shop {

using namespace display;
using model::Model;

Amount::Amount(std::string_view entry) : uid(entry) {
    // Without a star the count keeps its default, so "WOOD" means 1 of WOOD and "3*WOOD" means 3.
    if (const Strings pieces = split(entry, "*"); pieces.size() > 1) {
        count = toInt(pieces[0]);
        uid = pieces[1];
    }
}

std::string Amount::toString() const {
    return fmt::format("{}*{}", count, uid);
}

double Amount::owned() const {
    return model::player().getScalar(uid);
}

double Amount::missing() const {
    // Kept from going below zero: owning 5 of 3 gives 0, which lets isHeld compare with exactly 0.
    return std::max(count - owned(), 0.0);
}

std::string Amount::progress() const {
    return fmt::format("{}/{}", toText(owned()), count);
}

bool Bill::add(const MarketItemType& item, double missing) {
    if (item.cost.empty())
        return false;
    const Amount price(item.cost.front());
    // Begins at 0, so the sum below treats the first item like the later ones. Until an item with
    // a price comes, the total stays empty.
    if (!_total)
        _total.emplace(0, price.uid);
    // Packs are bought whole: lacking 7 of an item that comes in packs of 5 for 2*GOLD takes
    // ceil(7 / 5) = 2 packs and adds 4. An amount of 0 counts as 1, so there is no division by
    // zero.
    _total->count = toInt(_total->count + price.count * std::ceil(missing / std::max(item.amount, 1U)));
    return true;
}

const MarketItemType* findMarketItem(std::string_view uid) {
    // The cast also gives null for a uid that the codec knows but whose row is no market item.
    return dynamic_cast<const MarketItemType*>(Model::instance().playerScalarCodec().find(uid));
}

std::string quantityText(std::string_view uid) {
    const std::string owned = toText(model::player().getScalar(uid));
    const int limit = model::player().getInventoryLimit(hud::scalarRow(uid));
    return limit > 0 ? fmt::format("{}/{}", owned, limit) : "x" + owned;
}

bool holds(const Strings& entries) {
    // The checker answers with what is lacking, so an empty answer means that the player has it
    // all.
    return !model::InventoryChecker::instance().checkHasInventoryList(entries);
}

bool affords(const Strings& cost) {
    const auto missing = model::InventoryChecker::instance().checkHasInventoryList(cost);
    if (missing)
        hud::HUD::instance().notEnough(*missing);
    return !missing;
}

void askFriendsFor(const std::string& uid) {
    shell::FrontController::instance().endFullscreen();
    RWTManager::instance().sendGiftRequest(uid);
}

void setTap(DisplayObject* button, const Tracked* owner, Callback<> action) {
    if (!button)
        return;
    // The owner's former listener goes first, so calling this again replaces the action instead of
    // stacking a second one. Listeners that other owners have on the button stay.
    button->removeEventListeners(MouseEvent::CLICK, owner);
    if (action)
        button->addEventListener(MouseEvent::CLICK, owner, [action] { action(); });
}

void offerButton(MovieClip* button, const Tracked* owner, Callback<> action) {
    if (button)
        button->setVisible(static_cast<bool>(action));
    setTap(button, owner, std::move(action));
}

void armButton(MovieClip* button, const Tracked* owner, Callback<> action) {
    if (!button)
        return;
    const bool greys = button->hasLabel("_disabled");
    // A skin without a "_disabled" label has no way to look grey, so it is hidden while there is
    // no action.
    button->setVisible(action || greys);
    // Only a button that comes back from "_disabled" is sent to frame 1. One that was already live
    // keeps its frame, so arming it again does not restart its animation.
    if (!action && greys)
        button->gotoAndStop("_disabled");
    else if (button->currentLabel() == "_disabled")
        button->gotoAndPlay(1);
    setTap(button, owner, std::move(action));
}

void toggleVisible(DisplayObject* panel) {
    if (panel)
        panel->setVisible(!panel->visible());
}

void showPrice(MovieClip* holder, const Strings& cost, bool alignIcon) {
    if (!holder)
        return;
    holder->setVisible(!cost.empty());
    if (cost.empty())
        return;
    // Going through Amount gives a bare uid its count: "GOLD" is drawn as "1*GOLD".
    create<ui::UseArtPopulateList>(Strings{Amount(cost.front()).toString()}, std::vector{holder}, "",
                                   alignIcon);

    const auto* ground = holder->parent() ? holder->parent()->getChildByName("bg") : nullptr;
    const auto* icon = holder->find("icon_mc");
    const auto* amount = holder->find("amount_txt");
    // The content reaches from the icon's left edge to the amount's right edge. With a ground 100
    // wide at 0, the icon at 5 and the amount at 30 and 25 wide, the holder moves to (100 - 5 - 30
    // - 25) / 2 = 20. The content then spans 25 to 75, the middle of the ground.
    if (ground && icon && amount && holder->parent()->name().ends_with("_btn"))
        holder->setX(ground->x() + (ground->width() - icon->x() - amount->x() - amount->width()) / 2);
}

void showName(TextField* field, const std::string& html, double margin) {
    if (!field)
        return;
    field->setWordWrap(true);
    hud::UIHelper::setFittedText(field, html, margin);
    // The name must be laid out with wrapping before this can tell whether a word was cut. If one
    // was, the name is fitted again on a single line.
    if (Utilities::hasBrokenWord(*field)) {
        field->setWordWrap(false);
        hud::UIHelper::makeTextFit(field, margin);
    }
}

void Picture::show(DisplayObjectContainer* holder, const std::string& address, Callback<void(bool)> onDone) {
    // Asking again for the same picture in the same holder ends here, and `onDone` is not called
    // for it.
    if (!holder || (holder == _holder && address == _address))
        return;
    // Cuts off the answer to the request before, which would otherwise fill the holder with the
    // wrong picture.
    expire();
    // The last picture must not pass for this one while it loads.
    if (holder == _holder) {
        for (const auto& child : holder->children())
            child->setVisible(false);
    }
    _holder = holder;
    _address = address;
    hud::loadPicture(address, {this, [this, onDone](const std::shared_ptr<BitmapData>& picture) {
                                   onDone(hud::UIHelper::fillHolder(_holder, picture));
                               }});
}

void SideWindows::open(std::shared_ptr<ui::IWindow> window) {
    if (!_manager)
        _manager = create<ui::ModalWindowManager>();
    // The layer joins the HUD once and stays there; a second window finds the parent set and goes
    // into the same layer.
    if (!_manager->sprite()->parent())
        hud::HUD::instance().addBelowNotEnoughLayer(*_manager->sprite());
    _manager->openModalWindow(std::move(window));
}

void SideWindows::close() {
    if (_manager)
        _manager->closeWindow();
}

HudButton::HudButton(std::string windowName, Callback<> onOpened)
    : _windowName(std::move(windowName)), _onOpened(std::move(onOpened)) {}

void HudButton::watchPlace() {
    Model& model = Model::instance();
    model.worldModel().addEventListener(Event::CHANGE, this, &HudButton::check);
    model.placeModel().addEventListener(Event::CHANGE, this, &HudButton::check);
    model.once(Event::COMPLETE, this, &HudButton::check);
}

void HudButton::setClip(DisplayObject& clip) {
    // The clip may come before or after the model's events: check does nothing without a clip, and
    // setting one runs it again.
    _clip = &clip;
    check();
}

void HudButton::check() {
    Model& model = Model::instance();
    // Once added, the listener is not taken off here, so a visit that begins later leaves the
    // button working.
    if (_clip && !model.worldModel().isVisiting() && !model.placeModel().isVisitingPlace())
        _clip->addEventListener(MouseEvent::CLICK, this, &HudButton::open);
}

void HudButton::open() {
    iso::PlayModeManager::instance().setPlayMode();
    hud::playSound(sound::SoundConst::BUTTON_CLICK);
    hud::HUD::instance().openModalWindow(_windowName);
    _onOpened();
}

guided::GuidedExperienceManager* tutorial() {
    const auto* hud = hud::HUD::existing();
    return hud ? hud->guided() : nullptr;
}

void trackPopupShown(const std::string& trackingCode) {
    services::InGameBITracking::trackPopup(services::PopupStepEnum::POPUP_STEP_SHOW, trackingCode,
                                           services::EngagementMonitor::instance().engaged());
}

void trackTutorialAction(const std::string& action) {
    services::InGameBITracking::trackGameAction("tutorial", action, model::player());
}

} // namespace mirel::game::shop
