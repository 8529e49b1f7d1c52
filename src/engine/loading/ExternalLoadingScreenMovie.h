#pragma once

#include "engine/loading/WorldLoadingModel.h"
#include "platform/display/Sprite.h"

namespace mirel::engine {

/// Covers the screen while a place loads. Its sprite sends "ANIMCOMPLETE" when it is done.
// TODO: the movies, the progress timeline and the text. Until then it is empty, and done when the load is.
class ExternalLoadingScreenMovie : public Tracked {
public:
    explicit ExternalLoadingScreenMovie(WorldLoadingModel& model) {
        model.addEventListener(LoadingScreenEvents::LOADCOMPLETE, this,
                               &ExternalLoadingScreenMovie::removeLoadingScreen);
    }

    display::Sprite& sprite() { return *_sprite; }
    void setLoadingText(const std::string& /*html*/) {}
    bool isFirstLoad() const { return false; }

    void removeLoadingScreen() {
        _sprite->dispatchEvent(LoadingScreenEvents::ANIMCOMPLETE);
        destroy();
    }
    void destroy() { _sprite->removeFromParent(); }

private:
    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
};

} // namespace mirel::engine
