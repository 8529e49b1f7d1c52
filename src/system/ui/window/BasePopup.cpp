/*
 * Connects the buttons of a popup's skin to closing, sharing and paging by their names. Creation
 * reports the popup if it has a notice and hooks up the buttons if it has a skin. Turning a page
 * goes through onFrameChanged, which prepares texts, sounds and buttons once more for the new
 * frame.
 */
#include "system/ui/BasePopup.h"

#include "foundation/Utilities.h"
#include "game/module/social/SocialConnectionManager.h"
#include "model/content/NoticeType.h"
#include "model/content/ViralType.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/MovieClip.h"
#include "services/EngagementMonitor.h"
#include "services/InGameBITracking.h"
#include "shell/FrontController.h"

namespace mirel::ui {

void BasePopup::onCreated() {
    if (_notice) {
        services::InGameBITracking::trackPopup(services::PopupStepEnum::POPUP_STEP_SHOW, _notice->uid,
                                               services::EngagementMonitor::instance().engaged());
    }
    if (_sprite)
        _hookUpButtons();
}

void BasePopup::_hookUpButtons() {
    // A skin has just some of these names, and the missing ones are skipped. "noshare_btn" closes
    // without publishing.
    static constexpr std::pair<std::string_view, void (BasePopup::*)()> BUTTONS[] = {
        {"close_btn", &BasePopup::_close},
        {"cancel_btn", &BasePopup::_close},
        {"no_btn", &BasePopup::_close},
        {"ok_btn", &BasePopup::_close},
        {"yes_btn", &BasePopup::_close},
        {"noshare_btn", &BasePopup::_close},
        {"share_btn", &BasePopup::_closeWithViral},
        {"next_btn", &BasePopup::_nextFrame},
        {"prev_btn", &BasePopup::_prevFrame},
    };
    for (const auto& [name, action] : BUTTONS)
        if (auto* button = _sprite->find(name))
            button->addEventListener(display::MouseEvent::CLICK, this, action);
}

void BasePopup::_close() {
    shell::FrontController::instance().closeWindow();
}

void BasePopup::_closeWithViral() {
    // Published before closing, while the popup and its notice are certainly still in place;
    // without a viral the button simply closes.
    if (_notice && _notice->viral)
        game::SocialConnectionManager::instance().publishViral(_notice->viral->uid);
    _close();
}

void BasePopup::_nextFrame() {
    _sprite->nextFrame();
    onFrameChanged();
}

void BasePopup::_prevFrame() {
    _sprite->prevFrame();
    onFrameChanged();
}

void BasePopup::onFrameChanged() {
    Utilities::setDynamicText(*_sprite);
    Utilities::setButtonSounds(*_sprite);
    // A frame may bring buttons that were not there before, and those have no listeners yet.
    _hookUpButtons();
}

} // namespace mirel::ui
