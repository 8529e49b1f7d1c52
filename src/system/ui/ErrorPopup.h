#pragma once

#include "core/localserver/persistence/Sqlite.h"
#include "system/ui/NoticePopup.h"

#include <optional>

/// The popups that stop the player. Their skins are built into the application.
namespace mirel::ui {

/// An alert that tells of an error. One whose notice is tagged "@DESYNC" has no OK button.
class ErrorPopup : public NoticePopup {
public:
    /// `onConfirm` runs just before the popup closes.
    static void show(const hud::NoticeType* notice, Callback<> onConfirm = {});

    /// Tells the player that the game cannot go on. It needs no content.
    static void showDesync();

    explicit ErrorPopup(const hud::NoticeType* notice, Callback<> onConfirm = {});

private:
    void _populate() override;
    void _close() override;

    Callback<> _onConfirm;
};

/// A notice popup that can do without its notice, and so without any content.
class BuiltInPopup : public NoticePopup {
public:
    using NoticePopup::NoticePopup;

protected:
    std::string skinWithoutNotice() const override { return "GenericNoticePopup_mc"; }

    /// Fills the title, the description and the buttons from the preload texts.
    void setPreloadTexts(std::string_view titleKey, std::string_view descKey);

    /// Has the OK button call `onOk` in place of closing.
    void takeOverOkButton(Callback<> onOk);
};

/// Asks whether to leave the game.
class ExitConsentPopup : public BuiltInPopup {
public:
    using BuiltInPopup::BuiltInPopup;

private:
    int _getFrame() const override { return 2; }
    void _populate() override;
};

/// Tells that the save is damaged or emptied, and what can be done. It offers the last good copy of the save,
/// or a new village when nothing is left of the old one; else, or when the player declines, the game ends.
class DamagedSavePopup : public BuiltInPopup {
public:
    /// `health.copyMadeAt` is the time of the last good copy, if there is one. `onPlay` runs once the player
    /// chose to play on: on that copy when there is one, else on a new village.
    DamagedSavePopup(localserver::Sqlite::Health health, bool canBeginAnew, Callback<> onPlay);

private:
    bool canPlayOn() const { return _health.copyMadeAt || _canBeginAnew; }
    int _getFrame() const override { return canPlayOn() ? 2 : 1; }
    void _populate() override;
    void _setNoticeText() override;
    void _acknowledgeNotice() override {}
    void _close() override;

    localserver::Sqlite::Health _health;
    bool _canBeginAnew;
    Callback<> _onPlay;
};

/// Tells that the system does not let the game read, or write, a file that its save needs, though the file is
/// there. Nothing is changed; the game quits, and plays on at its next start once the file may be used.
class ForbiddenSavePopup : public BuiltInPopup {
public:
    /// `file` is the name of the file in the data folder.
    ForbiddenSavePopup(bool toWrite, std::string file);

private:
    void _populate() override;
    void _setNoticeText() override;
    void _acknowledgeNotice() override {}
    void _close() override;

    bool _toWrite;
    std::string _file;
};

/// Tells that the game server has lost its record of the player's account, so that it refuses the login,
/// while the village on the device is whole. It offers to register the account with the server again; else,
/// or when the player declines, the game ends.
class LostAccountPopup : public BuiltInPopup {
public:
    /// `reason` is the server's words. `onRegister` runs once the player chose to register again.
    LostAccountPopup(std::string reason, Callback<> onRegister);

private:
    int _getFrame() const override { return 2; }
    void _populate() override;
    void _setNoticeText() override;
    void _acknowledgeNotice() override {}
    void _close() override;

    std::string _reason;
    Callback<> _onRegister;
};

/// Tells that the game cannot write its save for now. In play, it plays on: what the player does is kept, and
/// saved as soon as the save can be written again. At the start the save cannot even be opened, and it quits.
class UnsavedProgressPopup : public BuiltInPopup {
public:
    /// `reason` is the database's or the system's own words.
    explicit UnsavedProgressPopup(std::string reason, bool atStart = false);

private:
    void _populate() override;
    void _setNoticeText() override;
    void _acknowledgeNotice() override {}
    void _close() override;

    std::string _reason;
    bool _atStart;
};

/// Tells that files of the interface could not be loaded, and loads them again when it closes.
class ContentErrorPopup : public BuiltInPopup {
public:
    ContentErrorPopup(Strings files, Callback<> onRetry);

private:
    void _setNoticeText() override;
    void _acknowledgeNotice() override {}
    void _close() override;

    Strings _files;
    Callback<> _onRetry;
};

/// Tells that the network is gone.
class ConnectionLostNoticePopup : public BuiltInPopup {
public:
    /// As an alert, with that notice if the content has it. `onClose` runs once the player has closed it.
    static void show(const std::string& noticeId, Callback<> onClose = {});

    using BuiltInPopup::BuiltInPopup;

private:
    void _setNoticeText() override;
    void _acknowledgeNotice() override {}
    void _close() override;

    Callback<> _onClose;
};

/// Tells that the game waits for a connection, and goes on by itself as soon as it has one. It has no button:
/// what the player would do meanwhile would wait too, on a village that does not show it.
class WaitingForConnectionPopup : public BuiltInPopup {
public:
    WaitingForConnectionPopup() : BuiltInPopup(nullptr, true) {}

    /// The connection is back: closes the popup, or takes it out of the queue of alerts that it waits in.
    void dismiss();

private:
    std::string skinWithoutNotice() const override { return "WaitingPopup_mc"; }
    void _setNoticeText() override { setPreloadTexts("connectionWaitTitle", "connectionWaitDesc"); }
    void _acknowledgeNotice() override {}
    void _close() override {}
};

/// Asks whether notifications may be sent. Anything but OK is a refusal.
class NotificationsConsentPopup : public BuiltInPopup {
public:
    using BuiltInPopup::BuiltInPopup;

private:
    int _getFrame() const override { return 2; }
    void _populate() override;
    void _setNoticeText() override;
    void _close() override { answer(false); }
    void answer(bool allowed);
};

} // namespace mirel::ui
