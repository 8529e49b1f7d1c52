#pragma once

#include "base/Instances.h"
#include "game/module/locations/LocationSpawner.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Travel between places, and what grows in them.
class LocationsModule : public ui::IWindowed, public Singleton<LocationsModule> {
public:
    static constexpr const char* LOCATIONS_WINDOW = "LOCATIONS";

    void setup() override;
    /// The travel map.
    std::shared_ptr<ui::IWindow> createWindow(const std::string& gotoUid = {}) override;

    /// A place has loaded: starts its debris, and puts the camera on its start tile.
    void placeChanged();

private:
    std::optional<LocationSpawner> _spawner;
};

} // namespace mirel::game
