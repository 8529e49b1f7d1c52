#pragma once

#include "platform/display/Sprite.h"

namespace mirel::display {
class Bitmap;
}
namespace mirel::platform {
class VideoStream;
}

namespace mirel::game {

/// Shows one movie on black, as large as fits the stage that it has been put on.
class CutsceneScreen : public display::Sprite {
public:
    CutsceneScreen();
    ~CutsceneScreen() override;

    /// `onEnded` runs once, also for a movie that is missing or damaged.
    void play(const std::string& url, Callback<> onEnded);

private:
    void onPicture();
    void showPicture();

    std::shared_ptr<platform::VideoStream> _stream;
    std::shared_ptr<display::Bitmap> _picture;
    /// A newer picture than the one shown has come.
    bool _pictureDue = false;
};

} // namespace mirel::game
