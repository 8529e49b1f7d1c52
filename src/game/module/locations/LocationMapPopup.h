#pragma once

#include "base/Tracked.h"
#include "system/ui/IWindow.h"

namespace mirel::display {
class MovieClip;
}

namespace mirel::game {

class LocationsCarousel;

/// The travel map: a card for each place that the player knows of.
class LocationMapPopup : public Tracked, public ui::IWindow {
public:
    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void takeSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void close();

    std::shared_ptr<display::MovieClip> _skin;
    std::shared_ptr<LocationsCarousel> _carousel;
};

} // namespace mirel::game
