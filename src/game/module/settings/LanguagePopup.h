#pragma once

#include "system/ui/IWindow.h"
#include "system/ui/gesture/GestureCarousel.h"

namespace mirel::display {
class MovieClip;
}

namespace mirel::game {

/// The list of languages. A tap on one that is not in use chooses it.
class LanguagePopup : public Tracked, public ui::IWindow {
public:
    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);

    std::shared_ptr<display::MovieClip> _skin;
    ui::GestureCarousel _carousel;
};

} // namespace mirel::game
