/*
 * Reports popups as log lines instead of putting a window on the display.
 */
#include "system/ui/ErrorPopup.h"

#include "foundation/Log.h"
#include "hud/NoticeType.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "shell/PreloadText.h"

namespace mirel::ui {

void NoticePopup::show(const hud::NoticeType* notice, bool) {
    // The uid is read below, so a null notice must end here. ErrorPopup::show and showDesync both
    // pass through this check, which also covers a lookup that yields null.
    if (!notice)
        return Log::error("NoticePopup - notice is null");
    Log::warn("Popup: " + notice->uid);
}

void ErrorPopup::show(const hud::NoticeType* notice, Callback<>) {
    NoticePopup::show(notice, true);
}

void ErrorPopup::showDesync() {
    show(model::Model::instance().noticeCodec().find("NOTICE_DESYNC_ERROR"));
}

void ConnectionLostNoticePopup::show(const std::string& noticeId) {
    Log::warn("Popup: " + noticeId + ": " + shell::PreloadText::getText("connectionLostDesc"));
}

} // namespace mirel::ui
