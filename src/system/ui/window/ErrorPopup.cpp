/*
 * Popups for trouble that stops or interrupts the game, and for a few questions put to the player.
 * The built-in ones take their texts from the preload table, so they can speak before the content
 * is loaded. They share a pattern: _populate lets the base class do its part and then gives the ok
 * button its own action, _setNoticeText writes the default texts and then replaces some, and
 * _close decides what refusing means. For several of them refusing means leaving the application,
 * so an ok action that plays on has to close through NoticePopup instead.
 */
#include "system/ui/ErrorPopup.h"

#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "platform/display/Display.h"
#include "shell/PreloadText.h"
#include "system/ui/ModalWindowManager.h"
#include "system/nativebridge/NativeBridge.h"

#include <fmt/format.h>

namespace mirel::ui {

using model::Model;

namespace {

/// Null unless the content gives the notice a skin.
const hud::NoticeType* showableNotice(std::string_view uid) {
    // A notice that is unknown and one without a skin look the same to callers, which then use a
    // built-in popup.
    const auto* notice = Model::instance().noticeCodec().find(uid);
    return notice && !notice->artClass.empty() ? notice : nullptr;
}

/// Stands in for the desync notice while there is no content.
class EarlyDesyncPopup : public BuiltInPopup {
public:
    EarlyDesyncPopup() : BuiltInPopup(nullptr, true) {}

private:
    std::string skinWithoutNotice() const override { return "DesyncPopup_mc"; }
    void _setNoticeText() override { setPreloadTexts("desyncTitle", "desyncDesc"); }
};

} // namespace

void ErrorPopup::show(const hud::NoticeType* notice, Callback<> onConfirm) {
    create<ErrorPopup>(notice, std::move(onConfirm));
}

void ErrorPopup::showDesync() {
    // Before the content is there the lookup gives null, and the popup with built-in texts takes
    // over.
    if (const auto* notice = showableNotice("NOTICE_DESYNC_ERROR"))
        show(notice);
    else
        create<EarlyDesyncPopup>();
}

ErrorPopup::ErrorPopup(const hud::NoticeType* notice, Callback<> onConfirm)
    : NoticePopup(notice, true), _onConfirm(std::move(onConfirm)) {}

void ErrorPopup::_populate() {
    NoticePopup::_populate();
    if (hasTagContaining("@DESYNC"))
        _sprite->removeChild(_sprite->find("ok_btn"));
}

void ErrorPopup::_close() {
    // The confirmation runs while the popup is still open, the reverse of ContentErrorPopup and
    // ConnectionLostNoticePopup, which close first.
    _onConfirm();
    NoticePopup::_close();
}

// Writes the title, the description and both default button labels. Subclasses call it first and
// then write over what differs; called last, it would undo their texts.
void BuiltInPopup::setPreloadTexts(std::string_view titleKey, std::string_view descKey) {
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"title_txt", titleKey},
        {"desc_txt", descKey},
        {"ok_btn.STRING_btn_okay", "btn_ok"},
        {"no_btn.STRING_btn_nothanks", "btn_nothanks"},
    };
    for (const auto& [path, key] : texts)
        hud::UIHelper::setFittedText(_sprite->findText(path), shell::PreloadText::getText(key));
}

void BuiltInPopup::takeOverOkButton(Callback<> onOk) {
    if (auto* button = _sprite->find("ok_btn")) {
        // The popup's own click listener has to go, or the button would close the popup in the
        // usual way as well as run the new action. So this is called after the base class has
        // populated the skin.
        button->removeEventListeners(display::MouseEvent::CLICK, this);
        button->addEventListener(display::MouseEvent::CLICK, this, [onOk] { onOk(); });
    }
}

void ExitConsentPopup::_populate() {
    NoticePopup::_populate();
    takeOverOkButton({this, [] { platform::Application::instance().exit(); }});
}

namespace {

/// The texts that tell the player what is wrong with the save, by the fault and the file it is in.
std::string_view faultTextKey(const localserver::Sqlite::Health& health) {
    using Fault = localserver::Sqlite::Health::Fault;
    // The place of the file marks the key, whatever its name ends with, so this is tested before
    // the endings further down.
    const bool ofKey = health.file.starts_with("storage/");
    // Faults with a text of their own are answered before the kind of file counts: a locked file
    // gives "faultSaveLocked" even if it ends in "-wal". The remaining faults are told apart by
    // the file, for example "game-commits" gives "faultLedger".
    switch (health.fault) {
    case Fault::EMPTY:
        return "faultSaveEmpty";
    case Fault::MISSING:
        return health.file.ends_with("-wal") ? "faultJournalMissing" : "faultSaveMissing";
    case Fault::LOCKED:
        return "faultSaveLocked";
    default:
        break;
    }
    if (ofKey)
        return "faultKey";
    if (health.file.ends_with("-wal"))
        return "faultJournal";
    if (health.file.ends_with("-commits"))
        return "faultLedger";
    return "faultSave";
}

/// Names the file for whoever asks; what was found in it goes to the log.
std::string fileLine(const std::string& file) {
    return replaceFirst(shell::PreloadText::getText("faultFile"), "{0}", file);
}

} // namespace

DamagedSavePopup::DamagedSavePopup(localserver::Sqlite::Health health, bool canBeginAnew, Callback<> onPlay)
    : BuiltInPopup(nullptr, true), _health(std::move(health)), _canBeginAnew(canBeginAnew),
      _onPlay(std::move(onPlay)) {}

void DamagedSavePopup::_populate() {
    NoticePopup::_populate();
    // When playing on is impossible, ok leaves the application. _setNoticeText asks the same
    // question for its labels, so the two must stay in step.
    if (!canPlayOn())
        return takeOverOkButton({this, [] { platform::Application::instance().exit(); }});
    takeOverOkButton({this, [this] {
                          // Goes to the base class on purpose: this class's own _close leaves the
                          // application.
                          NoticePopup::_close();
                          _onPlay();
                      }});
}

void DamagedSavePopup::_setNoticeText() {
    using shell::PreloadText;
    // The second key merely fills the description for a moment; the full text is composed below
    // and replaces it.
    setPreloadTexts("damagedSaveTitle", "damagedSaveTitle");
    std::string advice;
    // A copy decides the advice first, whatever _canBeginAnew says. Its time is shown in local
    // time with padded numbers, so month 3 reads "03".
    if (_health.copyMadeAt) {
        const auto made = platform::CalendarTime::local(*_health.copyMadeAt);
        advice = replaceFirst(PreloadText::getText("damagedSaveCopy"), "{0}",
                              fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", made.year, made.month, made.day,
                                          made.hour, made.minute));
    } else {
        advice = PreloadText::getText(_canBeginAnew ? "damagedSaveEmpty" : "damagedSaveNoCopy");
    }
    // The first line holds what is wrong and what can be done, and the second names the file.
    hud::UIHelper::setFittedText(_sprite->findText("desc_txt"),
                                 fmt::format("{} {}\n{}", PreloadText::getText(faultTextKey(_health)), advice,
                                             fileLine(_health.file)));

    const std::string quit = PreloadText::getText("btn_quit");
    // With nothing to choose, ok itself is labelled as quitting.
    if (!canPlayOn())
        return hud::UIHelper::setFittedText(_sprite->findText("ok_btn.STRING_btn_okay"), quit);
    // Ok offers the copy if there is one, and otherwise a new beginning; the other button then
    // says quit, which is what _close does.
    hud::UIHelper::setFittedText(
        _sprite->findText("ok_btn.STRING_btn_okay"),
        PreloadText::getText(_health.copyMadeAt ? "btn_restoreCopy" : "btn_beginAnew"));
    hud::UIHelper::setFittedText(_sprite->findText("no_btn.STRING_btn_nothanks"), quit);
}

void DamagedSavePopup::_close() {
    // Playing on without the save would play a game that is not kept.
    platform::Application::instance().exit();
}

ForbiddenSavePopup::ForbiddenSavePopup(bool toWrite, std::string file)
    : BuiltInPopup(nullptr, true), _toWrite(toWrite), _file(std::move(file)) {}

void ForbiddenSavePopup::_populate() {
    NoticePopup::_populate();
    // Ok and _close both leave the application, so this popup offers no way back into the game.
    takeOverOkButton({this, [] { platform::Application::instance().exit(); }});
}

void ForbiddenSavePopup::_setNoticeText() {
    using shell::PreloadText;
    setPreloadTexts(_toWrite ? "saveUnwritableTitle" : "saveUnreadableTitle", "saveUnreadableTitle");
    hud::UIHelper::setFittedText(
        _sprite->findText("desc_txt"),
        fmt::format("{}\n{}", PreloadText::getText(_toWrite ? "saveUnwritableDesc" : "saveUnreadableDesc"),
                    fileLine(_file)));
    hud::UIHelper::setFittedText(_sprite->findText("ok_btn.STRING_btn_okay"),
                                 PreloadText::getText("btn_quit"));
}

void ForbiddenSavePopup::_close() {
    // Nothing may be played while the save cannot be read or kept.
    platform::Application::instance().exit();
}

LostAccountPopup::LostAccountPopup(std::string reason, Callback<> onRegister)
    : BuiltInPopup(nullptr, true), _reason(std::move(reason)), _onRegister(std::move(onRegister)) {}

void LostAccountPopup::_populate() {
    NoticePopup::_populate();
    // Registering closes through the base class, since this class's own _close would leave the
    // application before the callback ran.
    takeOverOkButton({this, [this] {
                          NoticePopup::_close();
                          _onRegister();
                      }});
}

void LostAccountPopup::_setNoticeText() {
    using shell::PreloadText;
    setPreloadTexts("lostAccountTitle", "lostAccountTitle");
    hud::UIHelper::setFittedText(_sprite->findText("desc_txt"),
                                 replaceFirst(PreloadText::getText("lostAccountDesc"), "{0}", _reason));
    hud::UIHelper::setFittedText(_sprite->findText("ok_btn.STRING_btn_okay"),
                                 PreloadText::getText("btn_registerAgain"));
    // Relabelled because refusing here means leaving, as _close does, and not just declining.
    hud::UIHelper::setFittedText(_sprite->findText("no_btn.STRING_btn_nothanks"),
                                 PreloadText::getText("btn_quit"));
}

void LostAccountPopup::_close() {
    // Without a login the game cannot open the save, and a new user would not have its key.
    platform::Application::instance().exit();
}

UnsavedProgressPopup::UnsavedProgressPopup(std::string reason, bool atStart)
    : BuiltInPopup(nullptr, true), _reason(std::move(reason)), _atStart(atStart) {}

void UnsavedProgressPopup::_populate() {
    NoticePopup::_populate();
    // Later in the game the ok button keeps its ordinary action, and the popup is a warning that
    // can be closed.
    if (_atStart)
        takeOverOkButton({this, [] { platform::Application::instance().exit(); }});
}

void UnsavedProgressPopup::_setNoticeText() {
    using shell::PreloadText;
    setPreloadTexts("unsavedProgressTitle", "unsavedProgressTitle");
    const std::string folder = platform::DataFolder::instance().path();
    const std::string desc = PreloadText::getText(_atStart ? "unsavedAtStartDesc" : "unsavedProgressDesc");
    // "{0}" takes the data folder and "{1}" the reason, in the text chosen by when the trouble
    // arose.
    hud::UIHelper::setFittedText(_sprite->findText("desc_txt"),
                                 replaceFirst(replaceFirst(desc, "{0}", folder), "{1}", _reason));
    // The label follows the action set in _populate; during play the default ok label stays.
    if (_atStart)
        hud::UIHelper::setFittedText(_sprite->findText("ok_btn.STRING_btn_okay"),
                                     PreloadText::getText("btn_quit"));
}

void UnsavedProgressPopup::_close() {
    // Without its save the game would play a village that is not kept.
    if (_atStart)
        return platform::Application::instance().exit();
    NoticePopup::_close();
}

ContentErrorPopup::ContentErrorPopup(Strings files, Callback<> onRetry)
    : BuiltInPopup(nullptr, true), _files(std::move(files)), _onRetry(std::move(onRetry)) {}

void ContentErrorPopup::_setNoticeText() {
    using shell::PreloadText;
    setPreloadTexts("contentErrorTitle", "contentErrorTitle");
    Strings names;
    // Shows bare names: "data/items.json?v=3" becomes "items.json". The query is cut before the
    // folder, so a slash inside it cannot be mistaken for part of the path.
    for (const std::string& file : _files)
        names.push_back(platform::fileNameOf(before(file, "?")));
    hud::UIHelper::setFittedText(
        _sprite->findText("desc_txt"),
        replaceFirst(PreloadText::getText("contentErrorDesc"), "{0}", join(names, ", ")));
    hud::UIHelper::setFittedText(_sprite->findText("ok_btn.STRING_btn_okay"),
                                 PreloadText::getText("btn_retry"));
}

void ContentErrorPopup::_close() {
    // The popup closes before the retry starts, so a popup raised by a retry that fails at once is
    // not the one this call closes.
    NoticePopup::_close();
    _onRetry();
}

void ConnectionLostNoticePopup::show(const std::string& noticeId, Callback<> onClose) {
    // The callback is attached after creation, so it is not yet there while the popup is being set
    // up. Without a showable notice the popup is created with null.
    create<ConnectionLostNoticePopup>(showableNotice(noticeId), true)->_onClose = std::move(onClose);
}

void ConnectionLostNoticePopup::_close() {
    NoticePopup::_close();
    // The callback is optional, and it runs once the popup has been closed.
    if (_onClose)
        _onClose();
}

void ConnectionLostNoticePopup::_setNoticeText() {
    setPreloadTexts("connectionLostTitle", "connectionLostDesc");
}

void WaitingForConnectionPopup::dismiss() {
    // Without a manager there is nothing to take the popup away from.
    auto* manager = windowManager();
    if (!manager)
        return;
    // Closing acts on the window that is showing. If this popup still waits in the queue, closing
    // would hit another window, so it is withdrawn from the queue instead.
    if (manager->activeWindow() == this)
        NoticePopup::_close();
    else
        manager->withdraw(*this);
}

void NotificationsConsentPopup::_populate() {
    NoticePopup::_populate();
    // Ok stands for consent and goes through answer, which also closes the popup.
    takeOverOkButton({this, [this] { answer(true); }});
}

void NotificationsConsentPopup::_setNoticeText() {
    // The notice's text uids serve as keys into the preload table; without a notice the drawn
    // texts stay.
    if (_notice)
        setPreloadTexts(_notice->title->uid, _notice->desc->uid);
}

void NotificationsConsentPopup::answer(bool allowed) {
    using nativebridge::NativeBridge;
    // The manager can be null. The choice is stored with the player's client data all the same, as
    // the text "true" or "false", and the popup closes.
    if (auto* notifications = NativeBridge::instance().getNotificationsManager())
        notifications->setEnabled(allowed);
    model::player().clientData().setStringData(NativeBridge::NOTIFICATIONS_ENABLED_PROP,
                                               allowed ? "true" : "false");
    NoticePopup::_close();
}

} // namespace mirel::ui
