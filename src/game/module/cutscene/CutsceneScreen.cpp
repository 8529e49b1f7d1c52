/*
 * Plays a video stream into a bitmap on a black backdrop. Once a picture is up, later ones only
 * set a flag, and the next render shows what the stream then holds. The caller is told of the end
 * by either the stopped or the not-found event.
 */
#include "game/module/cutscene/CutsceneScreen.h"

#include "foundation/Log.h"
#include "platform/Video.h"
#include "platform/display/Display.h"

namespace mirel::game {

using platform::VideoStream;

CutsceneScreen::CutsceneScreen() = default;
CutsceneScreen::~CutsceneScreen() = default;

void CutsceneScreen::play(const std::string& url, Callback<> onEnded) {
    _picture = create<display::Bitmap>();
    addChild(_picture);

    _stream = create<VideoStream>();
    _stream->addEventListener(VideoStream::PICTURE, this, &CutsceneScreen::onPicture);
    display::Stage::instance().addEventListener(display::DisplayEvent::RENDER, this, [this] {
        if (std::exchange(_pictureDue, false))
            showPicture();
    });
    _stream->addEventListener(VideoStream::STOPPED, this, [onEnded] { onEnded(); });
    _stream->addEventListener(VideoStream::NOT_FOUND, this, [onEnded] {
        Log::error("Could not find movie clip to play.");
        onEnded();
    });
    _stream->play(url);
}

void CutsceneScreen::onPicture() {
    // The first picture shows at once; the others when a frame is drawn, for most of them never are while
    // the clock jumps.
    _pictureDue = _picture->bitmapData() != nullptr;
    if (!_pictureDue)
        showPicture();
}

void CutsceneScreen::showPicture() {
    // Until a picture has been shown the bitmap stays empty, so onPicture tries again at once with
    // the next one.
    if (!stage() || _stream->width() == 0 || _stream->height() == 0)
        return;
    const double stageWidth = stage()->stageWidth();
    const double stageHeight = stage()->stageHeight();
    graphics().clear();
    graphics().beginFill(0x000000);
    graphics().drawRect(0, 0, stageWidth, stageHeight);
    graphics().endFill();

    // The smaller ratio fits both sides. A 1280 by 720 movie on a 1024 by 768 stage takes 0.8,
    // becomes 1024 by 576 and sits 96 below the top.
    const double scale = std::min(stageWidth / _stream->width(), stageHeight / _stream->height());
    _picture->setBitmapData(std::make_shared<display::BitmapData>(_stream->picture(), false));
    _picture->setScaleX(scale);
    _picture->setScaleY(scale);
    _picture->setX((stageWidth - _stream->width() * scale) / 2);
    _picture->setY((stageHeight - _stream->height() * scale) / 2);
}

} // namespace mirel::game
