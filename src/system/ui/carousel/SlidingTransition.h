#pragma once

#include "system/ui/carousel/Carousel.h"

namespace mirel::display {
class BitmapData;
}

namespace mirel::ui {

/// Slides a picture of the old page out and one of the new page in, blurred while they move. The items
/// themselves are off the display meanwhile, and take no taps.
class SlidingTransition : public Tracked, public ICarouselTransition {
public:
    explicit SlidingTransition(double pixelsPerSecond) : _pixelsPerSecond(pixelsPerSecond) {}

    void applyToCarousel(Carousel& carousel) override { _carousel = &carousel; }
    void setClip(display::DisplayObject& clip) override;
    void takeSnapShot() override;
    void go() override;
    void clear() override;

private:
    int pageWidth() const { return _carousel->maskWidth() + _carousel->hPadding(); }
    bool hasMoved() const;
    std::shared_ptr<display::BitmapData> snapshot() const;
    void scroll();

    double _pixelsPerSecond;
    Weak<Carousel> _carousel;
    std::shared_ptr<display::DisplayObject> _target;
    std::shared_ptr<display::BitmapData> _oldPage;
    /// Stands in for the target during a slide, and holds the strip of the two pages.
    std::shared_ptr<display::Sprite> _cover;
    /// 1 while the pages move to the right.
    int _direction = 1;
    double _startMs = 0;
};

} // namespace mirel::ui
