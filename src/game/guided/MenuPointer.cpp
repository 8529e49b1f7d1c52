#include "game/guided/MenuPointer.h"

#include "foundation/Clock.h"
#include "game/guided/GuidedExperienceManager.h"
#include "hud/HUD.h"
#include "platform/display/Display.h"

namespace mirel::guided {

void MenuPointer::pointAt(Finder find, Callback<> onTap) {
    cancel();
    _find = std::move(find);
    _onTap = std::move(onTap);
    Clock::addEnterFrameCallBack({this, &MenuPointer::search});
    search();
}

void MenuPointer::search() {
    _button = _find();
    if (!_button)
        return;
    Clock::removeEnterFrameCallBack({this, &MenuPointer::search});
    const Rectangle bounds = _button->localBounds();
    hud::HUD::instance().guided()->stealUI(*_button, bounds.x + bounds.width / 2, -10);
    _button->addEventListener(display::MouseEvent::CLICK, this, &MenuPointer::onTap, 1);
}

void MenuPointer::onTap() {
    cancel();
    _onTap();
}

void MenuPointer::cancel() {
    Clock::removeEnterFrameCallBack({this, &MenuPointer::search});
    if (display::MovieClip* button = std::exchange(_button, nullptr)) {
        button->removeEventListeners(this);
        hud::HUD::instance().guided()->restoreStolenUI();
        hud::HUD::instance().guided()->hidePointer();
    }
}

} // namespace mirel::guided
