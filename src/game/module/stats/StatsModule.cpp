#include "game/module/stats/StatsModule.h"

#include "game/module/stats/StatsWindow.h"
#include "hud/HUD.h"
#include "iso/PlaceModel.h"
#include "iso/world/WorldModel.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using display::MouseEvent;
using model::Model;

void StatsModule::setup() {
    ui::UIRegistry::instance().hooks().registerSkin(BUTTON, *this);
    auto& content = Model::instance();
    content.worldModel().addEventListener(Event::CHANGE, this, &StatsModule::updateButton);
    content.placeModel().addEventListener(Event::CHANGE, this, &StatsModule::updateButton);
    if (content.ready())
        updateButton();
    else
        content.addEventListener(Model::COMPLETE, this, &StatsModule::updateButton);
}

void StatsModule::setSkin(display::DisplayObject& skin) {
    _button = &skin;
    updateButton();
}

void StatsModule::updateButton() {
    if (!_button)
        return;
    _button->setVisible(false);

    auto& content = Model::instance();
    if (content.worldModel().isVisiting() || content.placeModel().isVisitingPlace() ||
        !hud::HUD::existing() || !hud::HUD::existing()->topBar())
        return;
    _button->setVisible(true);
    if (!_button->hasEventListener(MouseEvent::CLICK))
        _button->addEventListener(MouseEvent::CLICK, this, &StatsModule::openWindow);
}

void StatsModule::openWindow() {
    shell::FrontController::instance().openModalWindow(create<StatsWindow>());
}

} // namespace mirel::game
