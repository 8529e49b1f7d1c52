/*
 * Provides the images that the pool hands out: one that shifts itself when its scale changes, and
 * a movie built on it that steps through timed frames. The movie keeps a current time and a
 * current frame, which the private move methods change without touching the picture;
 * `showCurrentFrame` then puts the frame's texture on the image. Frame start times are running
 * sums of the durations, so they must be rebuilt after each change to the durations or the list.
 * Frame numbers start at 0, and a bad one throws.
 */
#include "gpurenderer/world/PoolableImages.h"

#include "base/Numbers.h"
#include "platform/AmbientSteps.h"

namespace mirel::gpurenderer {

namespace {

/// How far an image must move along one axis to stay in place; `size` is its extent at the new scale.
double shiftForScale(double from, double to, double size) {
    // An image mirrored by its scale extends to the other side of its x. At x 100 and 64 wide,
    // going from scale 1 to -1 would cover 36 to 100; moving it by 64 covers 100 to 164 again.
    if (from * to < 0)
        return to < 0 ? size : -size;
    return size * (from - to) / 2;
}

double frameDuration(double fps) {
    // Written as a negation so that NaN is refused as well.
    if (!(fps > 0))
        throw std::invalid_argument("Invalid fps: " + toText(fps));
    return 1 / fps;
}

} // namespace

void ScalableImage::setScaleX(double scale) {
    const double before = scaleX();
    if (scale == before)
        return;
    Image::setScaleX(scale);
    // `width()` is read after the new scale is set, as `shiftForScale` expects the new extent.
    setX(x() + shiftForScale(before, scale, width()));
}

void ScalableImage::setScaleY(double scale) {
    const double before = scaleY();
    if (scale == before)
        return;
    Image::setScaleY(scale);
    setY(y() + shiftForScale(before, scale, height()));
}

PoolableAnimatedImage::PoolableAnimatedImage(const std::vector<gpu::TexturePtr>& textures, double fps)
    : ScalableImage(nullptr) {
    reset(textures, fps);
}

void PoolableAnimatedImage::reset(const std::vector<gpu::TexturePtr>& textures, double fps) {
    if (textures.empty())
        throw std::invalid_argument("Empty texture array");
    // Both checks throw before anything changes, so a refused call leaves the movie as it was.
    _defaultFrameDuration = frameDuration(fps);
    _loop = true;
    _playing = true;
    _frames.clear();
    for (const auto& texture : textures)
        _frames.push_back({texture, _defaultFrameDuration});
    // `setCurrentFrame` reads the start times, and `readjustSize` needs the first frame's texture,
    // hence this order.
    updateStartTimes();
    setCurrentFrame(0);
    readjustSize();
}

void PoolableAnimatedImage::advanceTime(double seconds) {
    // The animation keeps its pace, but while it plays on, its pictures change only in the frames of ambient
    // steps, in which all the world's animations change theirs: the frames between paint nothing for it.
    // Its end shows at once.
    struct Shown {
        PoolableAnimatedImage& image;
        ~Shown() {
            // As a destructor this runs on every way out of the method, after the time has moved.
            if (platform::AmbientSteps::now() || !image.isPlaying())
                image.showCurrentFrame();
        }
    } shown{*this};
    // A looping movie rests at its end only until the next step. The exact comparison works
    // because the end is assigned from `_totalTime`.
    if (_loop && _currentTime == _totalTime)
        moveTo(0);
    if (!_playing || seconds == 0 || _currentTime == _totalTime)
        return;

    const double time = _currentTime + seconds;
    if (time < _totalTime)
        return moveToTime(time);
    // At 0.45 of 0.5 seconds, a step of 0.1 takes a loop to 0.05. With a listener the movie stops
    // at 0.5 instead, reports, and starts from 0 in the next step.
    if (!hasEventListener(Event::COMPLETE))
        return moveToTime(_loop ? std::fmod(time, _totalTime) : _totalTime);

    _currentFrame = numFrames() - 1;
    _currentTime = _totalTime;
    showCurrentFrame();
    // Comes last, so the listener finds the final frame in place and can move the movie without
    // being overruled here.
    dispatchEvent(Event::COMPLETE);
}

void PoolableAnimatedImage::setCurrentFrame(int frame) {
    moveTo(frame);
    showCurrentFrame();
}

void PoolableAnimatedImage::setCurrFrameByTime(double seconds) {
    moveToTime(seconds);
    showCurrentFrame();
}

void PoolableAnimatedImage::pause() {
    _playing = false;
    // Between ambient steps the picture may lag behind the current frame.
    showCurrentFrame();
}

void PoolableAnimatedImage::moveTo(int frame) {
    _currentTime = _frames[checked(frame)].startTime;
    _currentFrame = frame;
}

void PoolableAnimatedImage::moveToTime(double seconds) {
    const double time = std::clamp(seconds, 0.0, _totalTime);
    // Finds the first frame that starts after `time`; the one before it is playing. With starts at
    // 0, 0.1 and 0.2, a time of 0.15 finds frame 2 and so yields frame 1.
    const auto next = std::ranges::upper_bound(_frames, time, {}, &Frame::startTime);
    moveTo(int(next - _frames.begin()) - 1);
    // `moveTo` set the time back to the frame's start, so the exact time is restored.
    _currentTime = time;
}

void PoolableAnimatedImage::showCurrentFrame() {
    if (_currentFrame >= 0 && _currentFrame < numFrames())
        setTexture(_frames[std::size_t(_currentFrame)].texture);
}

void PoolableAnimatedImage::stop() {
    pause();
    setCurrentFrame(0);
}

void PoolableAnimatedImage::setFps(double fps) {
    const double duration = frameDuration(fps);
    // Scaling time and durations alike keeps the place in the movie: from 10 to 20 fps, 0.25
    // becomes 0.125, still in frame 2. Frames with durations of their own are scaled too.
    const double ratio = duration / std::exchange(_defaultFrameDuration, duration);
    _currentTime *= ratio;
    for (auto& frame : _frames)
        frame.duration *= ratio;
    updateStartTimes();
}

void PoolableAnimatedImage::addFrame(gpu::TexturePtr texture, double duration) {
    addFrameAt(numFrames(), std::move(texture), duration);
}

void PoolableAnimatedImage::addFrameAt(int frame, gpu::TexturePtr texture, double duration) {
    // The spare place allows a frame number equal to the count, which appends. A negative duration
    // stands for the default, while 0 is kept.
    _frames.insert(_frames.begin() + std::ptrdiff_t(checked(frame, 1)),
                   {std::move(texture), duration < 0 ? _defaultFrameDuration : duration});
    updateStartTimes();
}

void PoolableAnimatedImage::removeFrameAt(int frame) {
    const auto index = checked(frame);
    if (numFrames() == 1)
        throw std::invalid_argument("Empty texture array");
    _frames.erase(_frames.begin() + std::ptrdiff_t(index));
    updateStartTimes();
    // Finds the frame anew by time, clamped to the shorter movie: at 0.25 of three frames of 0.1
    // each, removing one leads to the end at 0.2.
    setCurrFrameByTime(_currentTime);
}

void PoolableAnimatedImage::setFrameTexture(int frame, gpu::TexturePtr texture) {
    // The picture on show changes only when this frame is next shown.
    _frames[checked(frame)].texture = std::move(texture);
}

void PoolableAnimatedImage::setFrameDuration(int frame, double duration) {
    _frames[checked(frame)].duration = duration;
    updateStartTimes();
}

void PoolableAnimatedImage::processWithTextures(
    const std::function<void(const gpu::TexturePtr&)>& handler) const {
    const gpu::BaseTexture* last = nullptr;
    // Compares only with the frame before, so base textures A, A, B, A call the handler three
    // times.
    for (const auto& frame : _frames)
        if (std::exchange(last, frame.texture->base()) != frame.texture->base())
            handler(frame.texture);
}

std::size_t PoolableAnimatedImage::checked(int frame, int spare) const {
    if (frame < 0 || frame >= numFrames() + spare)
        throw std::invalid_argument("Invalid frame id");
    return std::size_t(frame);
}

void PoolableAnimatedImage::updateStartTimes() {
    _totalTime = 0;
    for (auto& frame : _frames) {
        // Durations of 0.1, 0.3 and 0.1 give starts at 0, 0.1 and 0.4 and a total of 0.5.
        frame.startTime = _totalTime;
        _totalTime += frame.duration;
    }
}

} // namespace mirel::gpurenderer
