/*
 * Runs the gift wizard on the frames of one clip: setState tears down the step showing, moves the
 * clip to a labelled frame and builds that step's buttons and list. Chosen gift and recipients
 * live in the page, and the gift rows read the choice through a pointer, so a refresh is enough to
 * redraw them. Next walks one frame forward, except before the confirmation, where it sends the
 * gift and lets the answer move the page. Answers from the social manager are tied to the
 * recipients' carousel that was showing when they were asked for, and are dropped once that
 * carousel is gone. init has to come before onActivate, since the steps use the factories it
 * makes.
 */
#include "game/module/social/pages/SocialWindowPageSendGift.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/gifts/GiftsModule.h"
#include "game/module/social/SocialConnectionManager.h"
#include "game/module/social/util/SocialFriendSelectItem.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "loading/CMS.h"
#include "platform/display/Display.h"
#include "system/ui/gesture/GestureCarousel.h"

namespace mirel::game {

using namespace display;

namespace {

// The switch in getGiftRecipientsDescription and the three names in its default text are written
// out for this value, so they have to change together with it.
constexpr int NAMES_WRITTEN = 3;

// Shared by the gift row and the confirmation, so both show the same file: an image of "rose.png"
// is looked up as "icons/rose.png".
std::string giftPicture(const GiftType& gift) {
    return loading::CMS::getFileUri("icons/" + gift.image);
}

} // namespace

// The gift row.

void SocialGiftSelectItem::onCreated() {
    _setItemSprite(hud::requireSkin("SocialGiftSelectItem_mc"));
}

// Rows are pooled and filled again with other gifts, so the old listener is taken off before the
// new one goes on; otherwise one press would call the page several times.
void SocialGiftSelectItem::setData(GiftType* gift) {
    _data = gift;
    _sprite->removeEventListeners(this);
    _sprite->addEventListener(MouseEvent::CLICK, this, &SocialGiftSelectItem::onPress);
    if (!gift)
        return;
    _sprite->setName(gift->uid);
    hud::UIHelper::setFittedText(_sprite->findText("label_txt"), gift->title->toString());
    _picture.show(_sprite->findClip("image_mc"), giftPicture(*gift));
}

// Compares pointers, not uids: the row is on when the page's choice is this very GiftType. The
// test of _data keeps a row without a gift from matching a page that has no choice yet, where both
// would be null.
void SocialGiftSelectItem::update() {
    if (_data && _choice && *_choice == _data)
        _sprite->gotoAndStop(std::string_view("on"));
    else
        deselect();
}

void SocialGiftSelectItem::deselect() {
    _sprite->gotoAndStop(std::string_view("off"));
}

// A row that is put away stops answering clicks and goes back to the "off" frame, so its next gift
// does not start out looking chosen.
void SocialGiftSelectItem::reset() {
    _sprite->removeEventListeners(this);
    deselect();
}

void SocialGiftSelectItem::onPress() {
    // The callback refreshes the carousel, which may refill rows, so the pressed sprite is held
    // here and "on" goes to that one whatever _sprite is afterwards.
    const auto keep = _sprite;
    _actionCallback(_data);
    keep->gotoAndStop(std::string_view("on"));
}

// update comes last because it compares the gift with the choice, and both must be in place by
// then.
void SocialGiftSelectItemFactory::fill(SocialGiftSelectItem& item, GiftType* const& gift) {
    item.setActionCallback(_actionCallback);
    item.setChoice(_choice);
    item.setData(gift);
    item.update();
}

// The page.

SocialWindowPageSendGift::SocialWindowPageSendGift() = default;
// Defined here because the header only forward-declares GestureCarousel, and destroying a
// unique_ptr needs the complete type.
SocialWindowPageSendGift::~SocialWindowPageSendGift() = default;

std::vector<GiftType*> SocialWindowPageSendGift::giftList() {
    std::vector<GiftType*> gifts;
    for (auto* gift : GiftsModule::instance().giftsCodec().getListByTag("@GIFTPAGE"))
        gifts.push_back(gift);
    // Stable, so gifts of equal sort_order keep the order in which the codec lists them: 5, 9, 5
    // becomes 9, then the two fives as they came.
    std::ranges::stable_sort(gifts, std::greater<>(), &GiftType::sort_order);
    return gifts;
}

// Up to three people are all named; beyond that the first three are named and the rest counted.
// With five recipients the default case writes the three names and then 5 - 3 = 2 more. The
// joining words are localized, and an empty list has a text of its own, so names[0] is read only
// when it exists.
std::string SocialWindowPageSendGift::getGiftRecipientsDescription(const UserList& recipients) {
    if (recipients.empty())
        return hud::stringOf("socialUI_nobody").toString();
    auto& social = SocialConnectionManager::instance();
    Strings names;
    for (std::size_t i = 0; i < recipients.size() && i < NAMES_WRITTEN; ++i)
        names.push_back(social.getPreferredName(recipients[i].get()));
    const std::string AND = hud::stringOf("socialUI_and").toString();
    const std::string MORE = hud::stringOf("socialUI_more").toString();
    switch (recipients.size()) {
    case 1:
        return names[0];
    case 2:
        return names[0] + " " + AND + " " + names[1];
    case 3:
        return names[0] + ", " + names[1] + " " + AND + " " + names[2];
    default:
        return fmt::format("{}, {}, {} {} {} {}", names[0], names[1], names[2], AND,
                           recipients.size() - NAMES_WRITTEN, MORE);
    }
}

// Makes new factories and empties the people lists, but shows nothing: the first step is built
// when onActivate calls setState.
void SocialWindowPageSendGift::init(const std::shared_ptr<MovieClip>& clip) {
    _clip = clip;
    _selectedRecipients.clear();
    _friendsToList.clear();
    _giftSelectItemFactory = std::make_shared<SocialGiftSelectItemFactory>();
    _giftSelectItemFactory->setActionCallback(
        {this, &SocialWindowPageSendGift::giftSelectItemActionCallback});
    // The address of the member is handed over, not its value, so rows see each later choice
    // without being told.
    _giftSelectItemFactory->setChoice(&_selectedGift);
    _friendSelectItemFactory = std::make_shared<SocialFriendSelectItemFactory>();
    _friendSelectItemFactory->setActionCallback(
        {this, &SocialWindowPageSendGift::friendSelectItemActionCallback});
}

// An extra has the form mode=value: "gift=rose" gives the mode "gift" and the value "rose".
// Without an extra the earlier choices stand. In each case the current step is then built anew
// from the frame the clip is on.
void SocialWindowPageSendGift::onActivate(const std::optional<std::string>& extra) {
    if (extra) {
        const std::string mode = before(*extra, "=");
        const std::string value = after(*extra, "=");
        _sendGiftPreselectMode = mode;
        auto& gifts = GiftsModule::instance().giftsCodec();
        if (mode == SENDGIFT_PRESELECT_MODE_GIFT || mode == SENDGIFT_PRESELECT_MODE_REQUEST) {
            // An unknown uid is only logged, and a gift chosen before stays chosen.
            if (gifts.contains(value))
                _selectedGift = &gifts.getGiftType(value);
            else
                Log::warn("Error: unknown gift UID preselected");
        } else if (mode == SENDGIFT_PRESELECT_MODE_USER) {
            // Kept until the recipients' step has its list, where _onGetStrangersComplete turns it
            // into the selection. An unknown id leaves it null, and that step then selects
            // everybody.
            _preselectList = SocialConnectionManager::instance().getKPLXUserByKPLXID(value);
            if (!_preselectList)
                Log::warn("Error: unknown KPLX User preselected");
        } else {
            Log::warn("Error: unknown sendGift preselect mode");
        }
    }
    if (_clip)
        setState(_clip->currentLabel());
}

void SocialWindowPageSendGift::frameChanging() {
    // A step's lists and buttons go with its clip; answers meant for them are dropped with them.
    if (_giftSelectCarousel)
        _giftSelectCarousel->destroy();
    if (_friendSelectCarousel)
        _friendSelectCarousel->destroy();
    // Clearing these also cancels what is under way: the answers of getStrangers and sendRequest
    // compare their carousel with the current one and give up when it differs.
    _giftSelectCarousel = nullptr;
    _friendSelectCarousel = nullptr;
    for (const char* path :
         {"selectGift_mc.backstep_btn", "selectGift_mc.nextpage_btn", "selectFriends_mc.backstep_btn",
          "selectFriends_mc.nextpage_btn", "selectFriends_mc.selectAll_btn",
          "selectFriends_mc.unselectAll_btn", "confirmation_mc.no_btn", "confirmation_mc.ok_btn"})
        if (auto* button = _clip->find(path))
            button->removeEventListeners(this);
}

// Every change of step goes through here. The order matters: the old step is taken down while its
// clip is still on the frame, then the clip moves, and only then can the new step's children be
// found.
void SocialWindowPageSendGift::setState(const std::string& state) {
    if (!_clip)
        return;
    frameChanging();
    // An answer still awaited belongs to the step just taken down and will be dropped, so it must
    // not go on blocking the next send.
    _sending = false;
    _clip->gotoAndStop(std::string_view(state));
    Utilities::setDynamicText(*_clip, true);
    if (state == GIFT_STATE_SELECT_GIFT) {
        if (auto* step = _clip->findClip("selectGift_mc"))
            setupGiftList(*step);
    } else if (state == GIFT_STATE_SELECT_RECIPIENTS) {
        if (auto* step = _clip->findClip("selectFriends_mc"))
            setupFriendList(*step);
    } else if (state == GIFT_STATE_CONFIRMATION) {
        if (auto* step = _clip->findClip("confirmation_mc"))
            setupConfirmation(*step);
    } else {
        Log::error("SocialWindowPageSendGift: no step " + state);
    }
    focusStage(_clip.get());
}

// Next starts out disabled, and each step enables it once there is something chosen. Back is
// hidden on the first frame, where _onPrevClicked would do nothing.
void SocialWindowPageSendGift::setupStepButtons(MovieClip& step, const char* backText, const char* nextText) {
    if (auto* back = step.findClip("backstep_btn")) {
        back->setVisible(_clip->currentFrame() > 1);
        hud::UIHelper::setFittedText(back->findText("back_txt"), LOCALIZE(backText));
        back->addEventListener(MouseEvent::CLICK, this, &SocialWindowPageSendGift::_onPrevClicked);
    }
    if (auto* next = step.findClip("nextpage_btn")) {
        hud::UIHelper::setFittedText(next->findText("next_txt"), LOCALIZE(nextText));
        next->addEventListener(MouseEvent::CLICK, this, &SocialWindowPageSendGift::_onNextClicked);
    }
    enableNext(false);
}

// Picks the button by the clip's current label, so it acts on the step now showing; call it only
// after the clip has moved.
void SocialWindowPageSendGift::enableNext(bool enabled) {
    const char* path = _clip->currentLabel() == GIFT_STATE_SELECT_GIFT ? "selectGift_mc.nextpage_btn"
                                                                       : "selectFriends_mc.nextpage_btn";
    setButtonEnabled(_clip->find(path), enabled);
}

void SocialWindowPageSendGift::setupGiftList(MovieClip& step) {
    setupStepButtons(step, "SOCIAL_btn_giftPrev", "SOCIAL_btn_giftNext");
    _giftSelectItemFactory->setData(giftList());
    if (auto* footprint = step.findClip("carousel_mc.carouselFootprint_mc")) {
        _giftSelectCarousel = std::make_unique<ui::GestureCarousel>();
        _giftSelectCarousel->setup(*footprint, _giftSelectItemFactory, ui::GestureCarousel::VERTICAL_MODE);
        _giftSelectCarousel->setupScrollBar(step);
        _giftSelectCarousel->resetData();
    }
    // Back from the recipients finds the gift still chosen.
    enableNext(_selectedGift != nullptr);
}

// The choice is stored before the refresh, because the rows compare themselves with _selectedGift
// as they redraw, which also turns the previously chosen row off.
void SocialWindowPageSendGift::giftSelectItemActionCallback(GiftType* gift) {
    _selectedGift = gift;
    enableNext(true);
    if (_giftSelectCarousel)
        _giftSelectCarousel->refresh();
}

// Null unless the recipients' step is showing, so late callers can use it both to find the step
// and to learn that it is gone.
MovieClip* SocialWindowPageSendGift::friendStep() const {
    return _clip && _clip->currentLabel() == GIFT_STATE_SELECT_RECIPIENTS
               ? _clip->findClip("selectFriends_mc")
               : nullptr;
}

// Each showing starts from nothing: the list stays empty and Next disabled until the strangers'
// answer comes in. Coming back to this step therefore rebuilds the selection instead of keeping
// the earlier one.
void SocialWindowPageSendGift::setupFriendList(MovieClip& step) {
    setupStepButtons(step, "SOCIAL_btn_friendPrev", "SOCIAL_btn_friendNext");
    hud::onClick(step, "selectAll_btn", this, &SocialWindowPageSendGift::_onSelectAllClicked);
    hud::onClick(step, "unselectAll_btn", this, &SocialWindowPageSendGift::_onUnselectAllClicked);
    _friendsToList.clear();
    _selectedRecipients.clear();
    _strangers.clear();
    _friendSelectItemFactory->setData({});
    // The factory gets pointers to the page's own lists, so these members have to outlive it and
    // changes to them need no second call.
    _friendSelectItemFactory->setSelectedData(&_selectedRecipients);
    _friendSelectItemFactory->setStrangerData(&_strangers);
    _facebookFriends = facebookFriendIds();
    _friendSelectItemFactory->setFacebookFriends(&_facebookFriends);
    if (auto* footprint = step.findClip("carousel_mc.carouselFootprint_mc")) {
        _friendSelectCarousel = std::make_unique<ui::GestureCarousel>();
        _friendSelectCarousel->setup(*footprint, _friendSelectItemFactory,
                                     ui::GestureCarousel::VERTICAL_MODE);
        _friendSelectCarousel->setupScrollBar(step);
        _friendSelectCarousel->resetData();
    }
    // The answer is for this showing of the step only: Back or another step drops it.
    const Weak<ui::GestureCarousel> shownList = _friendSelectCarousel.get();
    SocialConnectionManager::instance().getStrangers(
        {this, [this, shownList](const KPLXStatus& status, const UserList& strangers) {
             // The first test matters when the step had no carousel: both pointers would then be
             // null and compare equal.
             if (shownList.get() && shownList.get() == _friendSelectCarousel.get())
                 _onGetStrangersComplete(status, strangers);
         }});
}

// Builds the list of candidates from friends and strangers and decides who is selected at the
// start. A failed or empty answer for strangers still lists the friends, so the step works without
// them.
void SocialWindowPageSendGift::_onGetStrangersComplete(const KPLXStatus& status, const UserList& strangers) {
    auto* step = friendStep();
    if (!step)
        return;
    auto& social = SocialConnectionManager::instance();
    if (_preselectList)
        _selectedRecipients = {_preselectList};
    const bool haveStrangers = status.isSuccess() && !strangers.empty();
    // Friends before strangers, and a person who is both keeps the record, and so the face, that the
    // neighbours' list shows.
    _friendsToList = _selectedRecipients;
    // Neighbours follow the preselected person, who stands first because _friendsToList was
    // started from the selection.
    _friendsToList.insert(_friendsToList.end(), social.neighbors().begin(), social.neighbors().end());
    _friendsToList.insert(_friendsToList.end(), social.fbFriends().begin(), social.fbFriends().end());
    if (haveStrangers)
        _friendsToList.insert(_friendsToList.end(), strangers.begin(), strangers.end());
    social.filterOutDuplicates(_friendsToList);
    if (haveStrangers)
        _strangers = strangers;
    // A preselected person may have gone as a duplicate of a later record of the same person.
    std::erase_if(_selectedRecipients, [&](const auto& user) { return !holdsUser(&_friendsToList, user); });
    if (_preselectList && _selectedRecipients.empty()) {
        // The same person may remain under another record, so the search goes by kplxID and the
        // selection takes the record that is actually in the list.
        const auto same = std::ranges::find_if(_friendsToList, [&](const auto& user) {
            return user && user->kplxID() == _preselectList->kplxID();
        });
        if (same != _friendsToList.end())
            _selectedRecipients = {*same};
    }
    _friendSelectItemFactory->setData(_friendsToList);
    if (_friendSelectCarousel)
        _friendSelectCarousel->resetData();

    // Nobody preselected, or the preselected person is not in the list: everybody is selected.
    // With an empty list this also leaves Next disabled.
    if (_selectedRecipients.empty()) {
        _onSelectAllClicked();
    } else {
        showSelectButtons();
        enableNext(true);
    }
    step->setChildVisible("carousel_mc", !_friendsToList.empty());
    showHint(step, "nofriends_txt", "socialUI_noRecipients", _friendsToList.empty());
}

// Called with the state a row should now have. holdsUser guards both ways, so repeating a state
// neither adds a person twice nor removes one who is not there.
void SocialWindowPageSendGift::friendSelectItemActionCallback(const std::shared_ptr<KPLXUser>& user,
                                                              bool selected) {
    const bool held = holdsUser(&_selectedRecipients, user);
    if (selected && !held) {
        // A newcomer goes in just before the last person, not at the end: adding C to A, B gives
        // A, C, B. The confirmation names people in this order.
        const auto before =
            _selectedRecipients.empty() ? _selectedRecipients.begin() : std::prev(_selectedRecipients.end());
        _selectedRecipients.insert(before, user);
    } else if (!selected && held) {
        std::erase(_selectedRecipients, user);
    }
    showSelectButtons();
    // While a send waits for its answer, Next stays disabled whatever is ticked.
    if (!_sending)
        enableNext(!_selectedRecipients.empty());
}

// Shows one of the two buttons by comparing sizes: with 5 of 5 chosen it is unselect all, with 4
// of 5 it is select all.
void SocialWindowPageSendGift::showSelectButtons() {
    auto* step = friendStep();
    if (!step)
        return;
    // With nobody to choose, neither button has anything to do.
    const bool all = _selectedRecipients.size() == _friendsToList.size();
    step->setChildVisible("selectAll_btn", !all && !_friendsToList.empty());
    step->setChildVisible("unselectAll_btn", all && !_friendsToList.empty());
}

void SocialWindowPageSendGift::_onSelectAllClicked() {
    if (_sending)
        return;
    // The rows read the selection through the pointer given in setupFriendList, so it is changed
    // before the carousel is told to update.
    _selectedRecipients = _friendsToList;
    _friendSelectItemFactory->setData(_friendsToList);
    if (_friendSelectCarousel) {
        _friendSelectCarousel->setData();
        _friendSelectCarousel->update();
    }
    showSelectButtons();
    enableNext(!_selectedRecipients.empty());
}

void SocialWindowPageSendGift::_onUnselectAllClicked() {
    if (_sending)
        return;
    _selectedRecipients.clear();
    _friendSelectItemFactory->setData(_friendsToList);
    if (_friendSelectCarousel) {
        _friendSelectCarousel->setData();
        _friendSelectCarousel->update();
    }
    showSelectButtons();
    enableNext(false);
}

// Moves by frame number and looks up the label there. On the recipients' step the next label is
// the confirmation, so the gift is sent and the page stays put until the answer comes.
void SocialWindowPageSendGift::_onNextClicked() {
    if (!_clip || _clip->currentFrame() >= _clip->totalFrames())
        return;
    const std::string next = labelOfFrame(*_clip, _clip->currentFrame() + 1);
    if (next == GIFT_STATE_CONFIRMATION)
        return actuallySendGift();
    setState(next);
}

void SocialWindowPageSendGift::_onPrevClicked() {
    if (_clip && _clip->currentFrame() > 1)
        setState(labelOfFrame(*_clip, _clip->currentFrame() - 1));
}

// Sends the chosen gift to everyone selected and moves to the confirmation only when the answer
// says it reached somebody. _sending is set first, so a second press before the answer does
// nothing.
void SocialWindowPageSendGift::actuallySendGift() {
    if (!_selectedGift || _selectedRecipients.empty() || _sending)
        return;
    _sending = true;
    enableNext(false);
    auto& social = SocialConnectionManager::instance();
    // Worked out before the request and copied into the answer's callback, because sending may
    // itself change who can still be sent a gift.
    UserList allowed;
    std::ranges::copy_if(_selectedRecipients, std::back_inserter(allowed),
                         [&](const auto& user) { return social.canUserBeSentGift(*user); });
    // The answer belongs to this showing of the step: after Back it finds another list, and is dropped.
    const Weak<ui::GestureCarousel> shownList = _friendSelectCarousel.get();
    social.sendRequest(
        kplx::KPLXRequestType::GIFT, *_selectedGift, _selectedRecipients,
        {this, [this, shownList, allowed](const KPLXStatus& status, const auto&) {
             if (!shownList.get() || shownList.get() != _friendSelectCarousel.get() || !friendStep())
                 return;
             // A gift that reached some went out: those who had had theirs for the day are left out.
             const bool partly = status.value() == KPLXStatus::PARTIAL_SUCCESS && !allowed.empty();
             // A partial success counts as sent only if somebody could be sent a gift beforehand.
             // With four chosen and one used up for the day, a partial success names three; with
             // all four used up it is handled as a failure.
             if (!status.isSuccess() && !partly) {
                 Log::warn("Error sending gift!");
                 Log::warn("status is: " + status.toString());
                 // The player is told why, and Send takes another try.
                 _sending = false;
                 enableNext(!_selectedRecipients.empty());
                 SocialConnectionManager::instance().showGiftNotSent(_selectedRecipients);
                 return;
             }
             // Has to be set before setState, which builds the confirmation from it.
             _reached = partly ? allowed : _selectedRecipients;
             setState(GIFT_STATE_CONFIRMATION);
         }});
}

void SocialWindowPageSendGift::setupConfirmation(MovieClip& step) {
    hud::onClick(step, "no_btn", this, &SocialWindowPageSendGift::_onNoClicked);
    hud::onClick(step, "ok_btn", this, &SocialWindowPageSendGift::_onOkClicked);
    if (auto* description = step.findText("sentGiftDescription_txt"))
        hud::UIHelper::setFittedText(description,
                                     escapeHtml(getGiftRecipientsDescription(_reached)));
    if (_selectedGift) {
        // The field takes HTML, so a title with "&" or "<" in it is escaped to appear as written.
        step.setChildHtml("sentGiftTitle_txt", escapeHtml(_selectedGift->title->toString()));
        // The picture may arrive after the step has gone, so the callback holds the clip weakly
        // and does nothing if it no longer exists.
        const Weak<MovieClip> shown = &step;
        hud::loadPicture(giftPicture(*_selectedGift),
                         {this, [shown](const std::shared_ptr<BitmapData>& picture) {
                              auto* holder = shown.get() ? shown.get()->findClip("image_mc") : nullptr;
                              // A holder without width or height gives no area to centre the
                              // picture in.
                              if (!picture || !holder || holder->width() <= 0 || holder->height() <= 0)
                                  return;
                              auto bitmap = create<Bitmap>(picture);
                              hud::UIHelper::centerDisplayObjectWithinContainer(*bitmap, *holder);
                          }});
    }
}

// destroy runs first, so the page has let go of its clip, gift and recipients before the switch.
void SocialWindowPageSendGift::_onNoClicked() {
    destroy();
    switchState({});
}

// Starts over at the first step for another gift. _selectedGift is kept, so the last gift is still
// marked and Next is enabled at once.
void SocialWindowPageSendGift::_onOkClicked() {
    _selectedRecipients.clear();
    _friendsToList.clear();
    if (_clip)
        setState(labelOfFrame(*_clip, 1));
}

// The step is taken down first, because frameChanging needs the clip to find its buttons and the
// carousels go before the factories that feed them. _preselectList is left alone, so a preselected
// person survives until the page is activated for another.
void SocialWindowPageSendGift::destroy() {
    if (_clip)
        frameChanging();
    if (_giftSelectItemFactory)
        _giftSelectItemFactory->destroy();
    if (_friendSelectItemFactory)
        _friendSelectItemFactory->destroy();
    _giftSelectItemFactory = nullptr;
    _friendSelectItemFactory = nullptr;
    _selectedGift = nullptr;
    _selectedRecipients.clear();
    _friendsToList.clear();
    _strangers.clear();
    _sending = false;
    _clip = nullptr;
    BaseSocialWindowPage::destroy();
}

} // namespace mirel::game
