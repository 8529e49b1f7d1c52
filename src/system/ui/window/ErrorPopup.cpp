#include "system/ui/ErrorPopup.h"

#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "platform/Application.h"
#include "platform/display/Display.h"
#include "shell/PreloadText.h"
#include "system/nativebridge/NativeBridge.h"

namespace mirel::ui {

using model::Model;

namespace {

/// Null unless the content gives the notice a skin.
const hud::NoticeType* showableNotice(std::string_view uid) {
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
    _onConfirm();
    NoticePopup::_close();
}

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
        button->removeEventListeners(display::MouseEvent::CLICK, this);
        button->addEventListener(display::MouseEvent::CLICK, this, [onOk] { onOk(); });
    }
}

void ExitConsentPopup::_populate() {
    NoticePopup::_populate();
    takeOverOkButton({this, [] { platform::Application::instance().exit(); }});
}

void ConnectionLostNoticePopup::show(const std::string& noticeId) {
    create<ConnectionLostNoticePopup>(showableNotice(noticeId), true);
}

void ConnectionLostNoticePopup::_setNoticeText() {
    setPreloadTexts("connectionLostTitle", "connectionLostDesc");
}

void NotificationsConsentPopup::_populate() {
    NoticePopup::_populate();
    takeOverOkButton({this, [this] { answer(true); }});
}

void NotificationsConsentPopup::_setNoticeText() {
    if (_notice)
        setPreloadTexts(_notice->title->uid, _notice->desc->uid);
}

void NotificationsConsentPopup::answer(bool allowed) {
    using nativebridge::NativeBridge;
    if (auto* notifications = NativeBridge::instance().getNotificationsManager())
        notifications->setEnabled(allowed);
    model::player().clientData().setStringData(NativeBridge::NOTIFICATIONS_ENABLED_PROP,
                                               allowed ? "true" : "false");
    NoticePopup::_close();
}

} // namespace mirel::ui
