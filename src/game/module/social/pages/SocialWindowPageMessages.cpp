/*
 * Lists the player's social requests under four tabs and turns presses on their rows into replies
 * to the network. A press goes from the row's act, through the callback that the factory gave it,
 * to requestListItemActionCallback, and from there to reply or sendGiftToPerson. The answers
 * update _pendingRequests and _usersToGift and end in refreshPage, which rebuilds _shown and
 * refills the carousel. The factory must exist before a tab is selected, and a null _clip marks a
 * page that is not set up or already destroyed.
 */
#include "game/module/social/pages/SocialWindowPageMessages.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/gifts/GiftsModule.h"
#include "game/module/social/KPLXUtils.h"
#include "game/module/social/SocialConnectionManager.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "loading/CMS.h"
#include "platform/display/Display.h"
#include "system/ui/gesture/GestureCarousel.h"

namespace mirel::game {

using namespace display;
using kplx::KPLXRequestType;

namespace {

// One tab: clip names its movie clip within the page, label is the id of the string on it.
struct TabState {
    const char* clip;
    const char* label;
    /// The request type that the tab lists; none for every type.
    std::optional<std::int32_t> type;
};

// selectTab and refreshPage index this table with the TAB_STATE_ constants, so the order of the
// rows must match them: TAB_STATE_GIFTS is 2 and has to find tab_gifts.
constexpr TabState TABS[] = {
    {"tab_all", "socialMessagesTab_all", std::nullopt},
    {"tab_requests", "socialMessagesTab_requests", KPLXRequestType::MATERIALS},
    {"tab_gifts", "socialMessagesTab_gifts", KPLXRequestType::GIFT},
    {"tab_invitations", "socialMessagesTab_invitations", KPLXRequestType::INVITE},
};

// A null request matches no type, so entries of a list can be passed unchecked.
bool isType(const std::shared_ptr<KPLXRequest>& request, std::int32_t type) {
    return request && request->type.value() == type;
}

/// The gift row that a gift or a request for materials names; null when the content lacks it.
GiftType* giftOf(const KPLXRequest& request) {
    auto& gifts = GiftsModule::instance().giftsCodec();
    // getGiftType gives a reference and so cannot report a missing id; contains has to be asked
    // first. The caller does not own the result.
    return gifts.contains(request.requestTypeSpecificID) ? &gifts.getGiftType(request.requestTypeSpecificID)
                                                         : nullptr;
}

} // namespace

// The row.

void SocialRequestListItem::onCreated() {
    _setItemSprite(hud::requireSkin("SocialRequestListItem_mc"));
}

// Redraws the whole row, buttons included, so _isUserToGift has to be set before this call.
void SocialRequestListItem::setData(const std::shared_ptr<KPLXRequest>& request) {
    _data = request;
    updateUI();
}

// Needs setData first, because it looks at the type of the current request. An equal flag can be
// skipped, since reset and attachButtons keep the button in step with _acceptGiftEnabled.
void SocialRequestListItem::setAcceptGiftEnabled(bool enabled) {
    if (!isType(_data, KPLXRequestType::GIFT) || enabled == _acceptGiftEnabled)
        return;
    _acceptGiftEnabled = enabled;
    BaseSocialWindowPage::setButtonEnabled(_sprite->find("accept_btn"), enabled);
}

void SocialRequestListItem::removeHandlers() {
    for (const char* button : {"accept_btn", "close_btn", "sendBack_btn"})
        if (auto* clip = _sprite->find(button))
            clip->removeEventListeners(this);
}

// Undoes what the last request left on a pooled row. The flag and the button go back to enabled
// together: were only one of them reset, setAcceptGiftEnabled would compare against a state that
// the button does not have.
void SocialRequestListItem::reset() {
    removeHandlers();
    _sprite->setChildVisible("accept_btn", true);
    _sprite->setChildVisible("sendBack_btn", false);
    _isUserToGift = false;
    _acceptGiftEnabled = true;
    BaseSocialWindowPage::setButtonEnabled(_sprite->find("accept_btn"), true);
}

void SocialRequestListItem::updateUI() {
    Utilities::setDynamicText(*_sprite);
    if (!_data)
        return;
    auto& social = SocialConnectionManager::instance();
    const auto* sender = _data->sender.get();
    const std::string name = social.getPreferredName(sender);
    _sprite->setName(
        BaseSocialWindowPage::rowName(after(_data->type.toString(), "REQUEST_TYPE_") + "_" + name));
    hud::UIHelper::setFittedName(_sprite->findText("name_txt"), name,
                                 [](std::string_view text) { return escapeHtml(text); });
    // Without a sender the community network stands in, so the photo lookup below has a network
    // either way.
    _assocSN = sender ? social.getPreferredNetwork(*sender) : social.commNetwork();
    showMessage(name);
    attachButtons();
}

// Picks text and icon by type. A gift whose id giftOf finds gets socialUI_friendGift_msg with the
// title filled in, and its icon; with an unknown id, gift stays null, the icon is hidden and the
// sender's message is shown.
void SocialRequestListItem::showMessage(const std::string& senderName) {
    std::optional<std::string> description;
    const GiftType* gift = nullptr;
    const std::int32_t type = _data->type.value();
    if (type == KPLXRequestType::INVITE) {
        description = hud::textOf("socialUI_friendInvite_msg");
    } else if (type == KPLXRequestType::GIFT || type == KPLXRequestType::MATERIALS) {
        gift = giftOf(*_data);
        if (gift) {
            const char* stringId =
                type == KPLXRequestType::GIFT ? "socialUI_friendGift_msg" : "socialUI_friendGiftRequest_msg";
            description =
                hud::stringOf(stringId).format({{"gift_name", escapeHtml(gift->title->toString())}});
        } else {
            Log::warn("SocialRequestListItem: no gift type " + _data->requestTypeSpecificID);
        }
    }
    // Staff requests, plain messages and gifts of a kind that the content lacks have no text of ours: the
    // sender's own words stand there, so that a row taken back from the pool never keeps another request's
    // text and photo.
    if (!description)
        description = escapeHtml(_data->message);
    _sprite->setChildVisible("icon_mc", gift != nullptr);
    if (auto* field = _sprite->findText("descTxt.description_txt")) {
        // A y of -1 means not measured yet. The first fill stores the field's own position and
        // later fills start from it, so a shift made for one text is not carried over to the next.
        if (_originalY < 0)
            _originalY = field->y();
        field->setY(_originalY);
        hud::UIHelper::setFittedText(field, *description);
    }
    if (!_photo.show(_sprite->findClip("image"), _data->sender, _assocSN))
        Log::warn("error getting photo for " + senderName);
    if (gift)
        _icon.show(_sprite->findClip("icon_mc.picture"), loading::CMS::getFileUri("icons/" + gift->image));
}

void SocialRequestListItem::attachButtons() {
    // The listener keeps the char pointers themselves, so action and button must be string
    // literals or otherwise outlive the row.
    const auto press = [this](const char* action, bool dropAll, const char* button) {
        if (auto* clip = _sprite->find(button))
            clip->addEventListener(MouseEvent::CLICK, this,
                                   [this, action, dropAll, button] { act(action, dropAll, button); });
    };
    // The row may still have listeners from an earlier fill; left in place, they would make one
    // click act twice.
    removeHandlers();
    press("accept", false, "accept_btn");
    press("delete", true, "close_btn");
    press("sendGift", false, "sendBack_btn");
    _sprite->setChildVisible("sendBack_btn", _isUserToGift);
    _sprite->setChildVisible("accept_btn", !_isUserToGift);
    BaseSocialWindowPage::setButtonEnabled(_sprite->find("accept_btn"), _acceptGiftEnabled);
}

// Without a callback the press does nothing and the listeners stay. Declining drops the listeners
// of all three buttons, the other actions only that of the button pressed.
void SocialRequestListItem::act(const char* action, bool dropAll, const char* button) {
    if (!_actionCallback)
        return;
    // Each button acts once a display of the row.
    if (dropAll)
        removeHandlers();
    else if (auto* clip = _sprite->find(button))
        clip->removeEventListeners(this);
    // The callback can refresh the page and refill this very row with another request, so a copy
    // keeps the pressed one alive and unchanged.
    const auto request = _data;
    _actionCallback(action, request);
}

// The order matters: setData draws the buttons from _isUserToGift, and setAcceptGiftEnabled checks
// the type of the request that setData stored.
void SocialRequestListItemFactory::fill(SocialRequestListItem& item,
                                        const std::shared_ptr<KPLXRequest>& request) {
    item.setActionCallback(_actionCallback);
    item.setIsUserToGift(_usersToGift && std::ranges::find(*_usersToGift, request) != _usersToGift->end());
    item.setData(request);
    item.setAcceptGiftEnabled(_acceptGiftEnabled);
}

// The page.

SocialWindowPageMessages::SocialWindowPageMessages() = default;
SocialWindowPageMessages::~SocialWindowPageMessages() = default;

void SocialWindowPageMessages::init(const std::shared_ptr<MovieClip>& clip) {
    _clip = clip;
    if (_clip)
        setupUI();
}

// Starts a visit with nothing pending and no gifts to return, builds the list, then shows the
// requests already at hand before asking for new ones.
void SocialWindowPageMessages::setupUI() {
    _pendingRequests.clear();
    _usersToGift.clear();
    hud::onClick(*_clip, "acceptAll_btn", this, &SocialWindowPageMessages::onAcceptAll);

    _requestListItemFactory = std::make_shared<SocialRequestListItemFactory>();
    _requestListItemFactory->setActionCallback(
        {this, &SocialWindowPageMessages::requestListItemActionCallback});
    // The factory gets the address of the list, not a copy, so gifts added after a reply count at
    // the next fill without another call.
    _requestListItemFactory->setUsersToGift(&_usersToGift);
    // Without the footprint clip there is no carousel; refreshPage and destroy check for that.
    if (auto* footprint = _clip->findClip("requestsCarousel_mc.carouselFootprint_mc")) {
        _requestsCarousel = std::make_unique<ui::GestureCarousel>();
        _requestsCarousel->setup(*footprint, _requestListItemFactory, ui::GestureCarousel::VERTICAL_MODE);
        _requestsCarousel->setupScrollBar(*_clip);
    }
    Utilities::setDynamicText(*_clip, true);
    for (int state = 0; state < int(std::size(TABS)); ++state) {
        if (auto* tab = _clip->findClip(TABS[state].clip)) {
            hud::UIHelper::setFittedText(tab->findText("label_txt"), LOCALIZE(TABS[state].label));
            tab->addEventListener(MouseEvent::CLICK, this, [this, state] { selectTab(state); });
        }
    }
    selectTab(TAB_STATE_ALL);
    showGiftsLeft();
    SocialConnectionManager::instance().getRequests(
        {this, [this](const KPLXStatus& status) {
             // Having no data is an ordinary answer and is not logged. The page is refreshed
             // whatever the status, so a failure still shows the requests held so far.
             if (!status.isSuccess() && !KPLXUtils::isNoDataAvailable(status))
                 Log::warn("Error getting requests: " + status.toString());
             refreshPage();
         }});
}

// Rebuilds the list from what the manager holds now; it does not ask the network again.
void SocialWindowPageMessages::onActivate(const std::optional<std::string>&) {
    refreshPage();
}

void SocialWindowPageMessages::showGiftsLeft() {
    const auto remaining = SocialConnectionManager::instance().getGiftAcceptsRemaining();
    // A negative remainder is shown as 0.
    _clip->setChildHtml("giftsLeft_mc.giftsLeft_txt", std::to_string(std::max(0, remaining)));
}

// The state indexes TABS unchecked, so it must be one of the TAB_STATE_ constants. All tabs are
// switched off first, which spares remembering the one that was lit.
void SocialWindowPageMessages::selectTab(int state) {
    if (!_clip)
        return;
    for (const auto& tab : TABS)
        if (auto* clip = _clip->findClip(tab.clip))
            clip->gotoAndStop(std::string_view("off"));
    _currentTabState = state;
    if (auto* clip = _clip->findClip(TABS[state].clip))
        clip->gotoAndStop(std::string_view("on"));
    refreshPage();
}

// Compares pointers, not request ids: another object with the same id does not count as pending.
bool SocialWindowPageMessages::isPending(const std::shared_ptr<KPLXRequest>& request) const {
    return std::ranges::find(_pendingRequests, request) != _pendingRequests.end();
}

// Derives the visible list anew from the manager's requests, _usersToGift and the current tab, so
// callers change those and then call this.
void SocialWindowPageMessages::refreshPage() {
    if (!_clip)
        return;
    const RequestList& requests = SocialConnectionManager::instance().requests();
    // A request that has left the manager's list needs no more guarding, so its pending entry goes
    // too.
    std::erase_if(_pendingRequests, [&](const auto& pending) {
        return std::ranges::find(requests, pending) == requests.end();
    });
    _shown.clear();
    const auto& filter = TABS[_currentTabState].type;
    const auto passes = [&](const auto& request) { return request && (!filter || isType(request, *filter)); };
    // Incoming requests come first, gifts to return after them. The latter are of type GIFT, so
    // they appear under the all and gifts tabs. The list of pointers avoids copying both lists.
    for (const RequestList* list : std::initializer_list<const RequestList*>{&requests, &_usersToGift})
        for (const auto& request : *list)
            if (passes(request))
                _shown.push_back(request);
    showHint(_clip.get(), "nomessages_txt", "socialUI_noMessages", _shown.empty());
    if (_requestsCarousel) {
        _requestListItemFactory->setData(_shown);
        _requestsCarousel->resetData();
    }
    checkAcceptCount();
}

// While gifts can be accepted, the button is enabled even for an empty list, where onAcceptAll
// simply returns. Once the limit is reached, it stays enabled only if something other than a gift
// is left to accept.
void SocialWindowPageMessages::checkAcceptCount() {
    auto& social = SocialConnectionManager::instance();
    auto* acceptAll = _clip->find("acceptAll_btn");
    if (social.canAcceptGifts()) {
        setButtonEnabled(acceptAll, true);
        return;
    }
    if (_requestListItemFactory)
        _requestListItemFactory->setAcceptGiftEnabled(false);
    const auto& requests = social.requests();
    setButtonEnabled(acceptAll, std::ranges::any_of(requests, [](const auto& request) {
                         return request && !isType(request, KPLXRequestType::GIFT);
                     }));
}

// Gathers what may be accepted now and sends it as one reply. With one accept left and the list
// gift A, invitation B, gift C, A and B are sent and C is passed over.
void SocialWindowPageMessages::onAcceptAll() {
    auto& social = SocialConnectionManager::instance();
    std::int32_t giftsLeft = social.getGiftAcceptsRemaining();
    RequestList replying;
    for (const auto& request : social.requests()) {
        if (!request)
            continue;
        // The allowance is spent before the pending check, so a gift already on its way still uses
        // up one accept: were A pending above, only B would be sent.
        if (isType(request, KPLXRequestType::GIFT)) {
            if (giftsLeft <= 0)
                continue;
            --giftsLeft;
        }
        if (isPending(request))
            continue;
        replying.push_back(request);
        _pendingRequests.push_back(request);
    }
    if (replying.empty())
        return;
    setButtonEnabled(_clip->find("acceptAll_btn"), false);
    reply(true, std::move(replying));
}

// The action names must match those in attachButtons; an unknown one is only logged. A null or
// pending request is dropped, so a row cannot answer again what accept-all has sent.
void SocialWindowPageMessages::requestListItemActionCallback(const std::string& action,
                                                             const std::shared_ptr<KPLXRequest>& request) {
    if (!request || isPending(request))
        return;
    if (action == "accept") {
        Log::info("accept request: " + request->requestID);
        return reply(true, {request});
    }
    if (action == "delete") {
        Log::info("decline request: " + request->requestID);
        return reply(false, {request});
    }
    if (action == "sendGift") {
        Log::info("sendGift request: " + request->requestID);
        return sendGiftToPerson(request);
    }
    Log::warn("Error: request list item is sending action " + action + " which is unhandled");
}

// The lambda keeps its own copy of the list, so onReplyComplete knows which requests this answer
// settles, whether accepted, declined or failed.
void SocialWindowPageMessages::reply(bool accept, RequestList requests) {
    // The claim does not wait for the page: the social SDK's owner claims a gift that the network accepted,
    // also when the player has left the page by the time the answer comes.
    SocialConnectionManager::instance().replyRequests(
        accept, requests,
        {this, [this, requests](const KPLXStatus& status, const std::optional<RequestList>& accepted) {
             onReplyComplete(status, accepted, requests);
         }});
}

void SocialWindowPageMessages::onReplyComplete(const KPLXStatus& status,
                                               const std::optional<RequestList>& accepted,
                                               const RequestList& replied) {
    if (!status.isSuccess())
        Log::info("there was an error: " + status.toString());
    // After destroy there are no clips left to update.
    if (!_clip)
        return;
    // Those that the network did not take stay listed, and their buttons work again.
    std::erase_if(_pendingRequests,
                  [&](const auto& pending) { return std::ranges::find(replied, pending) != replied.end(); });
    // Materials count against the day's accepts as gifts do, though only gifts are handed on.
    showGiftsLeft();
    // Each accepted gift is listed once for sending one back, even if it is reported twice.
    if (accepted && !accepted->empty()) {
        for (const auto& gift : *accepted)
            if (gift && std::ranges::find(_usersToGift, gift) == _usersToGift.end())
                _usersToGift.push_back(gift);
    }
    refreshPage();
}

// Sends the sender a gift of the same kind. If the content lacks that kind, nothing is sent.
void SocialWindowPageMessages::sendGiftToPerson(const std::shared_ptr<KPLXRequest>& request) {
    GiftType* gift = giftOf(*request);
    if (!gift)
        return;
    // Removed before the answer comes, so that the refresh below hides the row at once. The
    // lambda's copy keeps the request alive and lets a failure put it back.
    std::erase(_usersToGift, request);
    UserList recipient;
    if (request->sender)
        recipient.push_back(request->sender);
    SocialConnectionManager::instance().sendRequest(
        KPLXRequestType::GIFT, *gift, recipient, {this, [this, request, recipient](const KPLXStatus& status, const auto&) {
            if (!status.isSuccess()) {
                Log::warn("Error sending gift!");
                Log::warn("status is: " + status.toString());
                // The thanks did not go: the row stays to try again, and the player hears why.
                if (std::ranges::find(_usersToGift, request) == _usersToGift.end())
                    _usersToGift.push_back(request);
                SocialConnectionManager::instance().showGiftNotSent(recipient);
            }
            refreshPage();
        }});
    refreshPage();
}

// The carousel and the factory go before _usersToGift is cleared, because the factory points to
// that list. Clearing _clip makes refreshPage and onReplyComplete return early if an answer
// arrives later.
void SocialWindowPageMessages::destroy() {
    if (_requestsCarousel)
        _requestsCarousel->destroy();
    if (_requestListItemFactory)
        _requestListItemFactory->destroy();
    if (_clip) {
        if (auto* acceptAll = _clip->find("acceptAll_btn"))
            acceptAll->removeEventListeners(this);
        for (const auto& tab : TABS)
            if (auto* clip = _clip->find(tab.clip))
                clip->removeEventListeners(this);
    }
    _requestsCarousel = nullptr;
    _requestListItemFactory = nullptr;
    _usersToGift.clear();
    _pendingRequests.clear();
    _shown.clear();
    _clip = nullptr;
    BaseSocialWindowPage::destroy();
}

} // namespace mirel::game
