/*
 * Declares the crop window, a popup that takes its skin after creation and owns both its carousel
 * and the controller that pages it.
 */
#pragma once

#include "system/ui/BasePopup.h"
#include "system/ui/carousel/Carousel.h"
#include "system/ui/carousel/CarouselUIController.h"

namespace mirel::game {

/// The pages of crop cards.
class FarmingView : public ui::BasePopup, public ui::IWindow {
public:
    // Nothing to do on opening, as onCreated already starts the building.
    void doOpen() override {}
    void doClose() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void takeSkin(const std::shared_ptr<display::DisplayObject>& skin);

    ui::Carousel _carousel;
    ui::CarouselUIController _paging;
};

} // namespace mirel::game
