/*
 * Decides afresh from the world and place models whether a top-bar button shows, each time its
 * skin arrives, the content completes or the player travels, since these can come in any order.
 */
#include "game/module/HomeButtonModule.h"

#include "model/Model.h"
#include "model/player/PlaceModel.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using model::Model;

void HomeButtonModule::takeOverButton(std::string_view name) {
    ui::UIRegistry::instance().hooks().registerSkin(name, *this);
    auto& content = Model::instance();
    content.worldModel().addEventListener(Event::CHANGE, this, &HomeButtonModule::updateButton);
    content.placeModel().addEventListener(Event::CHANGE, this, &HomeButtonModule::updateButton);
    if (content.ready())
        updateButton();
    else
        content.addEventListener(Model::COMPLETE, this, &HomeButtonModule::updateButton);
}

void HomeButtonModule::setSkin(display::DisplayObject& skin) {
    _button = &skin;
    updateButton();
}

void HomeButtonModule::updateButton() {
    if (!_button)
        return;
    auto& content = Model::instance();
    const bool shown =
        !content.worldModel().isVisiting() && !content.placeModel().isVisitingPlace() && available();
    _button->setVisible(shown);
    // Runs at each update that leaves the button shown, not just when it turns visible, so
    // `onShown` must bear repeated calls on the same button.
    if (shown)
        onShown(*_button);
}

} // namespace mirel::game
