#include "game/module/newspaper/NewspaperModule.h"

#include "game/module/newspaper/NewspaperPopup.h"
#include "hud/HUD.h"
#include "iso/PlaceModel.h"
#include "iso/PlayMode.h"
#include "iso/world/WorldModel.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Display.h"
#include "system/ui/ToolTips.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using display::MouseEvent;
using model::Model;

void NewspaperModule::setup() {
    ui::UIRegistry::instance().hooks().registerSkin(BUTTON, *this);
    auto& content = Model::instance();
    content.worldModel().addEventListener(Event::CHANGE, this, &NewspaperModule::updateButton);
    content.placeModel().addEventListener(Event::CHANGE, this, &NewspaperModule::updateButton);
    if (content.ready())
        updateButton();
    else
        content.addEventListener(Model::COMPLETE, this, &NewspaperModule::updateButton);
}

void NewspaperModule::setSkin(display::DisplayObject& skin) {
    _button = &skin;
    updateButton();
}

void NewspaperModule::updateButton() {
    if (!_button)
        return;
    _button->setVisible(false);

    auto& content = Model::instance();
    if (content.worldModel().isVisiting() || content.placeModel().isVisitingPlace() ||
        !content.noticeCodec().contains(NOTICE))
        return;
    _button->setVisible(true);
    // The same owner and method are kept once, however often the button is shown again.
    _button->addEventListener(MouseEvent::CLICK, this, &NewspaperModule::open);
    ui::ToolTips::registerToolTip(*_button, TOOLTIP);
}

void NewspaperModule::open() {
    if (hud::HUD::isGuiding())
        return;
    iso::PlayModeManager::instance().setPlayMode();
    create<NewspaperPopup>();
}

} // namespace mirel::game
