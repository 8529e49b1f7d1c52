/*
 * Asks the player to confirm selling a building and reports the answer as an event. Loading runs
 * in steps: the skin, then its texts and buttons, then the building's picture, after which the
 * window announces that it is ready.
 */
#include "system/ui/ConfirmWindow.h"

#include "foundation/Utilities.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UIRegistry.h"
#include "uiBase/PopupSkins.h"

namespace mirel::ui {

void ConfirmWindow::load() {
    UIRegistry::instance().autoRetryGetSkin("ConfirmWindow_mc", {this, &ConfirmWindow::onSkin});
}

void ConfirmWindow::onSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    // A skin that is missing and one of another type both end up null, and both are reported as a
    // failure.
    _skin = std::dynamic_pointer_cast<ConfirmWindow_mc>(skin);
    if (!_skin) {
        dispatchEvent(WINDOW_FAILED);
        return;
    }

    // An unknown uid gives null; the window then falls back to a general title and an empty
    // picture address.
    const auto* item = model::Model::instance().buildableCodec().find(_buildableUid);
    hud::UIHelper::setFittedText(
        _skin->title_txt,
        item ? hud::stringOf("confirm_sell_title1").format({{"itemName", item->label->toString()}})
             : hud::textOf("confirm_sell_title2"));
    hud::UIHelper::setFittedText(_skin->desc_txt, hud::textOf("confirm_sell_descr"));
    Utilities::setDynamicText(*_skin);

    hud::onClick(*_skin, "yes_btn", this, [this] { answer(true); });
    for (const char* button : {"no_btn", "close_btn"})
        hud::onClick(*_skin, button, this, [this] { answer(false); });

    // Readiness waits for the picture's callback, so whoever opens the window on that event shows
    // it with its icon in place.
    const auto finish = [this](const auto& picture) {
        hud::UIHelper::fillHolder(_skin->icon_mc, picture);
        dispatchEvent(WINDOW_READY);
    };
    hud::loadPicture(item ? item->getIconURN() : std::string(), {this, finish});
}

void ConfirmWindow::answer(bool yes) {
    // Stored before the event goes out, so that listeners can already read it. Closing is not done
    // here.
    _confirmedYes = yes;
    dispatchEvent(yes ? WINDOW_CONFIRM_YES : WINDOW_CONFIRM_NO);
}

void ConfirmWindow::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void ConfirmWindow::doClose() {
    hud::playSound(sound::SoundConst::POPUP_EXIT);
}

std::shared_ptr<display::DisplayObject> ConfirmWindow::getSprite() {
    return _skin;
}

} // namespace mirel::ui
