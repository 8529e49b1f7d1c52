#include "game/guided/MenuPointer.h"

#include "foundation/Clock.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "hud/HUD.h"
#include "platform/display/Display.h"

namespace mirel::guided {

void MenuPointer::pointAt(Finder find, Callback<> onTap) {
    cancel();
    _find = std::move(find);
    _onTap = std::move(onTap);
    Clock::addEnterFrameCallBack({this, &MenuPointer::follow});
    follow();
}

void MenuPointer::follow() {
    display::MovieClip* found = _find();
    if (found != _button) {
        letGo();
        if (found)
            lift(*found);
    }
    // The menu bar may be folded away under the shade, where the player cannot unfold it, or fold itself
    // again after it was opened for the tutorial. Until the button is back, the menu is asked to open.
    auto& menu = game::ContextMenuModule::instance();
    if (!found && !menu.defaultMenuOpen())
        menu.showDefaultMenu(true);
}

void MenuPointer::lift(display::MovieClip& button) {
    _button = &button;
    const Rectangle bounds = button.localBounds();
    hud::HUD::instance().guided()->stealUI(button, bounds.x + bounds.width / 2, -10);
    button.addEventListener(display::MouseEvent::CLICK, this, &MenuPointer::onTap, 1);
}

void MenuPointer::letGo() {
    if (display::MovieClip* button = std::exchange(_button, nullptr)) {
        button->removeEventListeners(this);
        hud::HUD::instance().guided()->restoreStolenUI();
        hud::HUD::instance().guided()->hidePointer();
    }
}

void MenuPointer::onTap() {
    cancel();
    _onTap();
}

void MenuPointer::cancel() {
    Clock::removeEnterFrameCallBack({this, &MenuPointer::follow});
    letGo();
}

} // namespace mirel::guided
