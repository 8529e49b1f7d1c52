/*
 * Runs the staffing window of a building and the cards of its places. init() sizes the skin,
 * spreads the occupants over the places and gives each card its own, after which the main button
 * is set to hire or finish. A purchase starts on a card but goes through the window, which locks
 * the buy buttons of all cards while it runs and then decides the main button anew. Names of
 * friends not yet known arrive later through RWTManager, whose listeners must be removed when the
 * window closes.
 */
#include "game/module/staffing/StaffingView.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/social/AlliesList.h"
#include "game/module/social/RWTManager.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/world/BuildableService.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/CoreCodecs.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "shell/PurchaseCommands.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UseArtPopulateList.h"
#include "uiBase/SocialSkins.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::game {

using display::MouseEvent;
using display::MovieClip;
using model::Model;

namespace {

constexpr int MAX_PAGED_STAFF[] = {2, 4, 6, 8};
// For this game code layOut() removes surplus places from the skin instead of choosing a frame by
// size.
constexpr const char* SINGLE_PAGE_GAME = "talvorn";
constexpr double DIMMED_ALPHA = 0.35;

/// "_2Staff" for up to 2 places, and so on; "_10Staff" above 8.
std::string pageFrameFor(int staffSize) {
    // The limits must stay in ascending order, as the first one that is large enough wins: 5
    // places give "_6Staff", and 9 pass every limit and give "_10Staff".
    for (const int most : MAX_PAGED_STAFF) {
        if (staffSize <= most)
            return fmt::format("_{}Staff", most);
    }
    return "_10Staff";
}

/// 0 for a text that is no whole number.
int wholeNumber(std::string_view text) {
    const double number = parseInt(text, 10);
    return std::isfinite(number) ? toInt(number) : 0;
}

/// The number of "thumb12_mc" and of "thumb3_extra": the digits between "thumb" and the first "_".
int thumbNumber(std::string_view name) {
    // The name must be at least as long as "thumb", since substr throws when it starts past the
    // end. layOut() tests the prefix before it calls this.
    return wholeNumber(before(name.substr(std::string_view("thumb").size()), "_"));
}

StaffingType& staffingType(std::string_view uid) {
    return Model::instance().staffingCodec().getStaffingType(uid);
}

} // namespace

// The card of one place.

StaffingCard::StaffingCard(MovieClip& sprite, StaffingView& window) : _sprite(&sprite), _window(window) {}

void StaffingCard::dataProvider(const std::string& staffingUid, const std::string& occupant,
                                const std::string& jobTitle, const std::string& objectId, int position) {
    _staffingUid = staffingUid;
    _occupant = occupant;
    _jobTitle = jobTitle;
    _objectId = objectId;
    _position = position;
    // An occupied place needs neither price nor buy button, so the rest of this method deals with
    // free places.
    if (_occupant != OCCUPANT_EMPTY)
        return fill();

    _sprite->gotoAndStop("_AVAILABLE");
    _sprite->setChildHtml("jobtitle_txt", _jobTitle);
    auto* button = buyButton();
    if (!button)
        return;
    const auto* building = Model::instance().buildableCodec().find(_staffingUid);
    _cost = building ? building->staffCost : Strings();
    // A place without a price cannot be bought: its button is hidden, and enablePurchase() refuses
    // an empty cost as well.
    button->setVisible(!_cost.empty());
    if (_cost.empty())
        return;
    if (auto* place = button->findClip("cost1"))
        _costView = create<ui::UseArtPopulateList>(_cost, std::vector{place});
    enablePurchase();
}

// Shows an occupied place. A friend with an id but no name yet gets a card with a blank name, and
// RWTManager is asked for them; onFriends() stores the name and calls this again, which then takes
// the path for known people. Hired staff never cause a lookup and get a fixed name from the texts.
void StaffingCard::fill() {
    auto& ally = Model::instance().allyList().getAlly(_occupant);
    if (ally.label.empty() && !ally.uid.empty() && _occupant != OCCUPANT_NPC) {
        _sprite->gotoAndStop("_FILLED");
        _sprite->setChildHtml("friendName_txt", "");
        _sprite->setChildHtml("jobtitle_txt", _jobTitle);
        auto& bridge = RWTManager::instance();
        // Listening starts before the request, so that even an answer given at once would be
        // heard.
        bridge.addFriendsListener({this, &StaffingCard::onFriends});
        bridge.requestUsersByIDs({ally.uid}, RWTManager::FRIENDS_PARAM,
                                 RWTManager::DEFAULT_SECONDS_BEFORE_ERROR);
        return;
    }

    const bool hired = _occupant == OCCUPANT_NPC;
    _sprite->gotoAndStop(hired ? "_NPCSTAFF" : "_FILLED");
    // A friend's own name, which may be longer than the card: cut, never wrapped out of it.
    if (hired)
        _sprite->setChildHtml("friendName_txt", hud::textOf("Staffing_NpcName"));
    else
        hud::UIHelper::setFittedName(_sprite->findText("friendName_txt"), ally.label,
                                     [](std::string_view name) { return escapeHtml(name); });
    _sprite->setChildHtml("jobtitle_txt", _jobTitle);
    if (ally.picURL.empty())
        return Log::info("pic URL null for: " + ally.label);
    // A friend's picture is an address, or one of the content's icons.
    const std::string address = contains(ally.picURL, "http") ? ally.picURL : model::iconUri(ally.picURL);
    hud::loadIntoHolder(address, _sprite->findClip("allyPic_mc"));
}

/// Waits until an answer names the occupant, since other cards' lookups are answered to every card.
void StaffingCard::onFriends(const FriendItems* friends) {
    if (!friends || _occupant.empty())
        return;
    const auto named = std::ranges::find_if(*friends, [&](const FriendItem& user) {
        return user.jastrel_user_id == _occupant && user.first_name && !user.first_name->empty();
    });
    if (named == friends->end())
        return;
    // The card needs no further answers once its occupant is named. The label stored below is not
    // empty, so the coming fill() draws the name and does not ask again.
    stopListening();
    auto& ally = Model::instance().allyList().getAlly(_occupant);
    ally.label = *named->first_name;
    // An answer without a picture keeps the address that the ally already had.
    ally.picURL = named->pic_square.value_or(ally.picURL);
    fill();
}

void StaffingCard::stopListening() {
    // The pair of object and method must be the same as the one that fill() registered.
    RWTManager::instance().removeFriendsListener({this, &StaffingCard::onFriends});
}

// Together with enablePurchase() this keeps _buyListening in step with the click listener, so
// locking or unlocking twice in a row does nothing the second time.
void StaffingCard::disablePurchase() {
    auto* button = buyButton();
    if (!button || !_buyListening)
        return;
    button->setButtonMode(false);
    button->gotoAndStop("_disabled");
    button->removeEventListener(MouseEvent::CLICK, this, &StaffingCard::buy);
    _buyListening = false;
}

void StaffingCard::enablePurchase() {
    auto* button = buyButton();
    // The window unlocks its cards without looking at them, so the card itself turns down a place
    // that is taken or has no price.
    if (!button || _buyListening || _occupant != OCCUPANT_EMPTY || _cost.empty())
        return;
    button->setButtonMode(true);
    button->gotoAndStop("_up");
    button->addEventListener(MouseEvent::CLICK, this, &StaffingCard::buy);
    _buyListening = true;
    // The window opens under the finger that tapped its building, and again after each purchase.
    if (ui::HeldTaps::asksForGems(_cost))
        _held.hold(*button);
}

void StaffingCard::buy() {
    // Locking covers this card too, so a further tap finds no listener while the purchase runs.
    _window.lockPurchaseBtns();
    // Place 2 of building "b7" gives "STAFF_b7_2". The position counts from 0.
    const std::string purchaseId = fmt::format("STAFF_{}_{}", _objectId, _position);
    if (shell::GeneralPurchaseCommand::execute(purchaseId, _cost, "purchaseStaff " + purchaseId)) {
        // Must be set before the unlocking below: enablePurchase() then skips this place, and
        // decideHireButton() counts it as taken.
        _occupant = OCCUPANT_NPC;
        fill();
    }
    // Each attempt ends with the other free places for sale again, and the main button in line with them.
    _window.unlockPurchaseBtns();
    _window.decideHireButton();
}

// The window.

void StaffingView::init(const std::string& objectId, const std::string& staffingUid,
                        const std::string& staff) {
    _skin = hud::requireSkin("Staffing_mc");
    _objectId = objectId;
    _staffingUid = staffingUid;
    // The number of job titles in the type is the number of places. layOut() and fillCards() both
    // rely on it, so it is set before they run.
    _staffSize = static_cast<int>(staffingType(staffingUid).staff.size());

    layOut();
    // A blank text stands for a building with no staff yet and is replaced by "EMPTY" entries.
    // Their exact number does not matter, as arrangeOccupants() skips them and starts from empty
    // places anyway.
    fillCards(trim(staff).empty() ? join(Strings(_staffSize + 1, StaffingCard::OCCUPANT_EMPTY), " ") : staff);
    showPicture();
    if (auto* hire = _skin->findClip("hire_btn"))
        hire->stop();
    hud::onClick(*_skin, "close_btn", this, &StaffingView::close);
    _skin->setChildHtml("title_txt", hud::textOf("STAFFING_TITLE"));
    // Without a host page (on phones) friends cannot be asked, and Ask friends is dimmed: the text says why.
    _skin->setChildHtml("desc_txt", hud::textOf(platform::HostPage::instance().available() ? "STAFFING_DESC"
                                                                                        : "STAFFING_DESC_NO_FRIENDS"));
    Utilities::setDynamicText(*_skin);
}

void StaffingView::layOut() {
    // A skin with several frames has one drawn for each size. Otherwise the places numbered above
    // the size are taken out: with 3 places "thumb4_mc" goes, while "thumb3_extra" stays.
    if (shell::FrontController::instance().gameCode() != SINGLE_PAGE_GAME && _skin->totalFrames() > 1) {
        _skin->gotoAndStop(pageFrameFor(_staffSize));
        return;
    }
    // Gathered first and removed afterwards, so that the children do not change while they are
    // walked.
    std::vector<std::shared_ptr<display::DisplayObject>> unused;
    for (const auto& child : _skin->children()) {
        if (child->name().starts_with("thumb") && thumbNumber(child->name()) > _staffSize)
            unused.push_back(child);
    }
    for (const auto& child : unused)
        _skin->removeChild(child);
}

// Works in two passes, because hired staff have fixed places and friends take what is left. With 4
// places, "55 NPC2 77 88" first puts "NPC" at index 2; then 55 goes to 0, 77 to 1, and 88 skips
// the taken place and goes to 3.
Strings StaffingView::arrangeOccupants(const Strings& entries, int staffSize) {
    Strings places(std::max(staffSize, 0), StaffingCard::OCCUPANT_EMPTY);
    for (const auto& entry : entries) {
        if (!contains(entry, StaffingCard::OCCUPANT_NPC))
            continue;
        // The index is what follows the first three characters: "NPC2" gives 2, and a bare "NPC"
        // gives 0. An index outside the places is dropped by the test below.
        const int index = wholeNumber(entry.substr(std::min<std::size_t>(3, entry.size())));
        if (index >= 0 && index < staffSize)
            places[index] = StaffingCard::OCCUPANT_NPC;
    }
    std::size_t cursor = 0;
    for (const auto& entry : entries) {
        if (entry.empty() || entry == StaffingCard::OCCUPANT_EMPTY ||
            contains(entry, StaffingCard::OCCUPANT_NPC))
            continue;
        // The cursor only moves forward, which keeps the friends in the order of their entries.
        while (cursor < places.size() && places[cursor] != StaffingCard::OCCUPANT_EMPTY)
            ++cursor;
        if (cursor == places.size())
            break;
        places[cursor++] = entry;
    }
    return places;
}

void StaffingView::fillCards(const std::string& staff) {
    // Has _staffSize places, the same number as the titles walked below, so places[i] stays in
    // range.
    const Strings places = arrangeOccupants(split(staff, " "), _staffSize);
    const auto& titles = staffingType(_staffingUid).staff;
    for (int i = 0; i < std::ssize(titles); ++i) {
        // A card is made when its place is first reached; a card that is already there is given
        // its data again.
        if (i == std::ssize(_cards)) {
            const auto* skin = dynamic_cast<const ui::Staffing_mc*>(_skin.get());
            auto* place = skin ? skin->getThumb(i) : nullptr;
            if (!place)
                break; // no art for a thirteenth place: the window shows twelve
            _cards.push_back(create<StaffingCard>(*place, *this));
        }
        _cards[i]->dataProvider(_staffingUid, places[i], titles[i]->toString(), _objectId, i);
    }
    // Comes after the loop because it reads the occupants that the cards have just been given.
    decideHireButton();
    unlockPurchaseBtns();
}

void StaffingView::decideHireButton() {
    auto* hire = _skin->findClip("hire_btn");
    if (!hire)
        return;
    // This runs again after each purchase attempt. Without the removal, the click set by an
    // earlier run would stay, and one tap could both hire and finish.
    hire->removeEventListeners(MouseEvent::CLICK, this);
    const bool free = std::ranges::any_of(
        _cards, [](const auto& card) { return card->occupant() == StaffingCard::OCCUPANT_EMPTY; });
    const auto dim = [hire](bool dimmed) {
        hire->setAlpha(dimmed ? DIMMED_ALPHA : 1);
        hire->setMouseEnabled(!dimmed);
        hire->setMouseChildren(!dimmed);
    };
    // Undoes the dimming of an earlier run, since the finish button must work even where asking
    // friends does not.
    dim(false);
    if (free) {
        hire->gotoAndStop("_hire");
        // Friends are asked through the host page; without one (on phones) the button is dimmed.
        if (!platform::HostPage::instance().available())
            return dim(true);
        hud::onClick(*_skin, "hire_btn", this, &StaffingView::hire);
        return;
    }
    hire->gotoAndStop("_finish");
    if (auto* label = hire->findText("finish_txt"))
        label->setHtmlText(
            hud::textOf(staffingType(_staffingUid).hasTag("@CAGE") ? "Staffing_Cage" : "Staffing_Finish"));
    hud::onClick(*_skin, "hire_btn", this, &StaffingView::finish);
}

void StaffingView::showPicture() {
    auto* holder = _skin->findClip("image_mc");
    const auto& type = staffingType(_staffingUid);
    // A type without an icon keeps the place empty, as a failed load would, without asking for "icons/".
    if (!holder || !type.hasIcon())
        return;
    hud::loadIntoHolder(type.getIconURN(), holder);
}

void StaffingView::lockPurchaseBtns() {
    for (const auto& card : _cards)
        card->disablePurchase();
}

void StaffingView::unlockPurchaseBtns() {
    for (const auto& card : _cards)
        card->enablePurchase();
}

void StaffingView::hire() {
    // Full screen is left before the friends are asked through the page. The window then closes
    // without waiting for their answer.
    shell::FrontController::instance().endFullscreen();
    RWTManager::instance().staff(_objectId, _staffSize);
    close();
}

void StaffingView::finish() {
    // The exchange sets the flag and returns its old value: the first tap sees false and goes on,
    // a second one sees true and stops. The flag is not reset, so a window finishes its building
    // at most once.
    if (std::exchange(_finishing, true))
        return;
    shell::FrontController::instance().send("finishStaff " + _objectId);
    vexlin::ServerCommunicationManager::instance().buildableService().finishStaffingBuildable(_objectId);
    close();
}

void StaffingView::close() {
    hud::HUD::instance().closeWindow();
}

void StaffingView::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void StaffingView::doClose() {
    // Lookups may still be waiting for an answer. Their listeners are held by the shared
    // RWTManager, not by this window, so they are taken off here.
    for (const auto& card : _cards)
        card->stopListening();
    hud::playSound(sound::SoundConst::POPUP_EXIT);
}

} // namespace mirel::game
