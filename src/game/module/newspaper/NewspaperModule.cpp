/*
 * Opens the gazette popup from its button in the top bar. setup() claims the button by name, and
 * each showing attaches the click handler and the tooltip.
 */
#include "game/module/newspaper/NewspaperModule.h"

#include "game/module/newspaper/NewspaperPopup.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Display.h"
#include "system/ui/ToolTips.h"

namespace mirel::game {

using display::MouseEvent;

void NewspaperModule::setup() {
    takeOverButton(BUTTON);
}

bool NewspaperModule::available() const {
    // NewspaperPopup's constructor looks up this same notice, so the check must keep using the
    // same key.
    return model::Model::instance().noticeCodec().contains(NOTICE);
}

void NewspaperModule::onShown(display::DisplayObject& button) {
    // The same owner and method are kept once, however often the button is shown again.
    button.addEventListener(MouseEvent::CLICK, this, &NewspaperModule::open);
    ui::ToolTips::registerToolTip(button, TOOLTIP);
}

void NewspaperModule::open() {
    if (hud::HUD::isGuiding())
        return;
    // Play mode is set first, so the window does not open over another mode.
    iso::PlayModeManager::instance().setPlayMode();
    create<NewspaperPopup>();
}

} // namespace mirel::game
