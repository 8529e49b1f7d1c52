#pragma once

#include "base/Callback.h"

#include <string>

namespace mirel::hud {
class NoticeType;
}

// TODO: open real windows. Until the skins exist each popup is a line in the log.
namespace mirel::ui {

/// A notice in a window.
class NoticePopup {
public:
    static void show(const hud::NoticeType* notice, bool isAlert = false);
};

/// An alert that tells of an error.
class ErrorPopup {
public:
    static void show(const hud::NoticeType* notice, Callback<> onConfirm = {});

    /// Tells the player that the game cannot go on.
    static void showDesync();
};

/// An alert that tells that the network is gone. It needs no content.
class ConnectionLostNoticePopup {
public:
    static void show(const std::string& noticeId);
};

} // namespace mirel::ui
