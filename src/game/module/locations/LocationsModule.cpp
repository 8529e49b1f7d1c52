/*
 * Offers the travel map as a window and, when a place has loaded, hands it to the debris spawner
 * and moves the camera to its start.
 */
#include "game/module/locations/LocationsModule.h"

#include "game/module/locations/LocationMapPopup.h"
#include "gpurenderer/world/World.h"
#include "model/Model.h"
#include "model/content/Location.h"
#include "model/player/PlaceModel.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

void LocationsModule::setup() {
    _spawner.emplace();
    ui::UIRegistry::instance().hooks().registerWindowed(LOCATIONS_WINDOW, *this);
}

std::shared_ptr<ui::IWindow> LocationsModule::createWindow(const std::string&) {
    return create<LocationMapPopup>();
}

void LocationsModule::placeChanged() {
    auto& model = model::Model::instance();
    const auto& placeId = model.placeModel().currentPlace();
    // The spawner exists only after setup(). A place that loads earlier gets its camera position
    // but no debris timer.
    if (_spawner)
        _spawner->handleCurrentPlace(placeId);

    const auto& place = model.locationCodec().getLocation(placeId);
    gpurenderer::World::instance().camera().move(place.cameraX, place.cameraY);
}

} // namespace mirel::game
