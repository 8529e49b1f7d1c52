#pragma once

#include "base/Events.h"
#include "platform/ImageCodec.h"

#include "platform/Timer.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace mirel::platform {

class HttpTransfer;
class SoundChannel;
struct HttpResponse;

/// Plays an Ogg Theora file, with its Vorbis track if it has one, in time with the game's clock. Whoever
/// shows it copies `picture` on each PICTURE event. Every play that is not closed ends in NOT_FOUND or
/// STOPPED.
class VideoStream : public EventDispatcher {
public:
    static constexpr std::string_view META_DATA = "metaData"; ///< `width` and `height` are known
    static constexpr std::string_view PICTURE = "picture";
    static constexpr std::string_view NOT_FOUND = "notFound"; ///< missing, too slow to arrive, or no video
    static constexpr std::string_view STOPPED = "stopped";

    VideoStream();
    ~VideoStream() override;

    void play(const std::string& url);

    /// Ends the play without an event.
    void close();

    int width() const { return _picture.width; }
    int height() const { return _picture.height; }
    /// The picture of the last PICTURE event, turned into colours when it is first asked for: pictures that
    /// nobody draws, as while the clock jumps or in a test, cost only their decoding.
    const PixelBuffer& picture() const;

private:
    class Decoder;
    /// A picture as decoded: luma, then the two chroma planes, each row after row.
    struct Plane {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> samples;
    };
    using Planes = std::array<Plane, 3>;

    void onLoaded(HttpResponse& response);
    void onFrame();
    void finish(std::string_view status);

    std::unique_ptr<HttpTransfer> _transfer;
    std::unique_ptr<Decoder> _decoder;
    std::shared_ptr<SoundChannel> _soundtrack;
    Planes _planes;
    mutable PixelBuffer _picture;
    mutable bool _pictureMade = true;
    Timer _stall;
    double _startMs = 0;
};

/// Encodes a silent Ogg Theora file. `pictureAt` gives every picture, all of one size.
std::string encodeVideo(int pictureCount, int picturesPerSecond,
                        const std::function<PixelBuffer(int index)>& pictureAt);

} // namespace mirel::platform
