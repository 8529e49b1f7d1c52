#include "game/module/newspaper/NewspaperPopup.h"

#include "game/module/newspaper/NewspaperModule.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/NoticeType.h"
#include "model/player/PlaceModel.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::game {

using model::Model;

NewspaperPopup::NewspaperPopup() : NoticePopup(Model::instance().noticeCodec().find(NewspaperModule::NOTICE)) {}

void NewspaperPopup::onCreated() {
    NoticePopup::onCreated();
    Model::instance().placeModel().addEventListener(Event::CHANGE, this, &NewspaperPopup::onPlaceChanged);
}

void NewspaperPopup::doClose() {
    NoticePopup::doClose();
    Model::instance().placeModel().removeEventListener(Event::CHANGE, this, &NewspaperPopup::onPlaceChanged);
}

/// Whatever window is showing when the place changes may be another; the gazette closes only itself, and
/// one that still waits its turn leaves the queue.
void NewspaperPopup::onPlaceChanged() {
    Model::instance().placeModel().removeEventListener(Event::CHANGE, this, &NewspaperPopup::onPlaceChanged);
    auto& controller = shell::FrontController::instance();
    auto* manager = controller.windowManager();
    if (!manager)
        return;
    if (manager->activeWindow() == this)
        controller.closeWindow();
    else
        manager->withdraw(*this);
}

} // namespace mirel::game
