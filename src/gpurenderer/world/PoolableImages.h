#pragma once

#include "platform/gpu/Image.h"
#include "platform/gpu/Juggler.h"

#include <functional>

namespace mirel::gpurenderer {

/// An image that stays on its span when it is mirrored, and about its middle when it is scaled.
class ScalableImage : public gpu::Image {
public:
    using Image::Image;

    void setScaleX(double scale) override;
    void setScaleY(double scale) override;
};

/// An image that plays a list of textures, and can be given another list in place.
///
/// While something listens for "complete", each run stops at its end, says so, and starts again with the next
/// step.
class PoolableAnimatedImage : public ScalableImage, public gpu::IAnimatable {
public:
    static constexpr double DEFAULT_FPS = 12;

    /// Throws without textures, or without a positive rate.
    explicit PoolableAnimatedImage(const std::vector<gpu::TexturePtr>& textures, double fps = DEFAULT_FPS);

    /// Loops and plays from the first of these textures.
    void reset(const std::vector<gpu::TexturePtr>& textures, double fps = DEFAULT_FPS);
    void advanceTime(double seconds) override;

    /// Frames count from 0.
    int currentFrame() const { return _currentFrame; }
    void setCurrentFrame(int frame);
    /// Shows the frame that plays at that time.
    void setCurrFrameByTime(double seconds);
    int numFrames() const { return int(_frames.size()); }

    void play() { _playing = true; }
    void pause();
    void stop();
    bool isPlaying() const { return _playing && !isComplete(); }
    bool isComplete() const { return !_loop && _currentTime >= _totalTime; }
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    double totalTime() const { return _totalTime; }
    double currentTime() const { return _currentTime; }
    double fps() const { return 1 / _defaultFrameDuration; }
    void setFps(double fps);

    /// A negative duration means the default. These throw for a frame that does not exist.
    void addFrame(gpu::TexturePtr texture, double duration = -1);
    void addFrameAt(int frame, gpu::TexturePtr texture, double duration = -1);
    void removeFrameAt(int frame);
    const gpu::TexturePtr& getFrameTexture(int frame) const { return _frames[checked(frame)].texture; }
    void setFrameTexture(int frame, gpu::TexturePtr texture);
    double getFrameDuration(int frame) const { return _frames[checked(frame)].duration; }
    void setFrameDuration(int frame, double duration);

    /// Calls `handler` with the first texture of each run of frames that share a base texture.
    void processWithTextures(const std::function<void(const gpu::TexturePtr&)>& handler) const;

private:
    struct Frame {
        gpu::TexturePtr texture;
        double duration = 0;
        double startTime = 0;
    };

    std::size_t checked(int frame, int spare = 0) const;
    /// To a frame, whose picture shows later.
    void moveTo(int frame);
    void moveToTime(double seconds);
    void showCurrentFrame();
    void updateStartTimes();

    std::vector<Frame> _frames;
    double _defaultFrameDuration = 0;
    double _totalTime = 0;
    double _currentTime = 0;
    int _currentFrame = 0;
    bool _loop = true;
    bool _playing = true;
};

} // namespace mirel::gpurenderer
