/*
 * Plays Ogg files with Theora pictures and Vorbis sound, and encodes pictures into silent Theora
 * files. A download is handed whole to the decoder, which splits it into a video stream and a
 * soundtrack; from then on each frame decodes up to the present time by the uptime clock. Decoded
 * samples are kept as planes and become colours when the picture is asked for. Every way a
 * playback ends by itself goes through `finish`, which closes before it tells the listeners.
 */
#include "platform/Video.h"

#include "platform/Audio.h"
#include "platform/FrameLoop.h"
#include "platform/Http.h"

#include <theora/theoradec.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace mirel::platform {
namespace {

constexpr Millis STALL_LIMIT = 15s;
constexpr unsigned MAX_VIDEO_SIDE = 4096;
constexpr int HEADER_PACKETS = 3;
constexpr int ENCODING_QUALITY = 52;

std::uint32_t toByte(int value) {
    return std::clamp(value, 0, 255);
}

/// BT.601, as Theora has it, in both directions.
std::uint32_t toArgb(int luma, int blue, int red) {
    // Fixed point with 8 fractional bits; the 128 rounds. Luma 16 with both chromas at 128 gives
    // 128 >> 8 = 0, black, and luma 235 gives 65390 >> 8 = 255, white. Other mixtures can leave
    // the range, hence the clamping.
    const int base = 298 * (luma - 16) + 128;
    return 0xff000000 | toByte((base + 409 * (red - 128)) >> 8) << 16 |
           toByte((base - 100 * (blue - 128) - 208 * (red - 128)) >> 8) << 8 |
           toByte((base + 516 * (blue - 128)) >> 8);
}

// White comes out as (56228 >> 8) + 16 = 235 for luma. The factors of each chroma row add up to 0,
// so any grey gets exactly 128 there.
std::array<int, 3> toYCbCr(std::uint32_t argb) {
    const int r = argb >> 16 & 0xff;
    const int g = argb >> 8 & 0xff;
    const int b = argb & 0xff;
    return {((66 * r + 129 * g + 25 * b + 128) >> 8) + 16, ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128,
            ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128};
}

std::string_view view(const unsigned char* bytes, long size) {
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

void appendPage(std::string& file, const ogg_page& page) {
    file.append(view(page.header, page.header_len)).append(view(page.body, page.body_len));
}

} // namespace

/// Takes an Ogg file apart, and decodes its pictures one after the other.
class VideoStream::Decoder {
public:
    // The order matters: `split` fills the stream that `readHeaders` takes packets from. Without a
    // Theora track the stream stays zeroed and yields no packet, so no decoder is made and `valid`
    // is false.
    explicit Decoder(const std::string& file) {
        th_info_init(&_info);
        split(file);
        readHeaders();
    }
    ~Decoder() {
        th_decode_free(_theora);
        th_info_clear(&_info);
        ogg_stream_clear(&_video);
    }

    bool valid() const { return _theora != nullptr; }
    int width() const { return _info.pic_width; }
    int height() const { return _info.pic_height; }
    std::string takeSoundtrack() { return std::move(_soundtrack); }

    /// When the next picture is due, in milliseconds from the start.
    double nextPictureMs() const {
        // The first picture is due at 0. At 25 pictures a second, after two have been taken, the
        // next is due at 1000 * 2 / 25 = 80 ms.
        return 1000.0 * _pictureCount * _info.fps_denominator / _info.fps_numerator;
    }

    /// False at the end, and at damage.
    bool decodeNext() {
        ogg_packet packet;
        ++_pictureCount;
        return ogg_stream_packetout(&_video, &packet) == 1 &&
               th_decode_packetin(_theora, &packet, nullptr) >= 0;
    }

    /// Keeps the picture just decoded, to be turned into colours only if somebody looks at it.
    void keepPicture(Planes& kept) const {
        // The buffers belong to the decoder and the next picture may overwrite them, so the
        // samples are copied. The stride can be wider than the row, or negative, so the copy goes
        // row by row.
        th_ycbcr_buffer planes;
        th_decode_ycbcr_out(_theora, planes);
        for (int index = 0; index < 3; ++index) {
            const th_img_plane& plane = planes[index];
            auto& [width, height, samples] = kept[index];
            width = plane.width;
            height = plane.height;
            samples.resize(std::size_t(width) * height);
            for (int row = 0; row < height; ++row)
                std::copy_n(plane.data + std::ptrdiff_t(row) * plane.stride, width, &samples[std::size_t(row) * width]);
        }
    }

    // The planes cover the whole coded frame, and the picture is a window in it that starts at
    // `pic_x`, `pic_y`. Chroma may be halved in either direction: with a shift of 1, columns 4 and
    // 5 both read chroma column 2.
    void copyPicture(const Planes& planes, PixelBuffer& picture) const {
        const auto& [lumaWidth, lumaHeight, luma] = planes[0];
        const auto& [chromaWidth, chromaHeight, blue] = planes[1];
        const auto& red = planes[2].samples;
        const int shiftX = chromaWidth < lumaWidth;
        const int shiftY = chromaHeight < lumaHeight;
        for (int y = 0; y < picture.height; ++y) {
            const int row = y + _info.pic_y;
            const auto* lumaRow = &luma[std::size_t(row) * lumaWidth];
            const auto* blueRow = &blue[std::size_t(row >> shiftY) * chromaWidth];
            const auto* redRow = &red[std::size_t(row >> shiftY) * chromaWidth];
            for (int x = 0; x < picture.width; ++x) {
                const int column = x + _info.pic_x;
                picture.at(x, y) = toArgb(lumaRow[column], blueRow[column >> shiftX], redRow[column >> shiftX]);
            }
        }
    }

private:
    /// The pages of the Vorbis track are an audio file in their own right.
    void split(const std::string& file) {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        file.copy(ogg_sync_buffer(&sync, file.size()), file.size());
        ogg_sync_wrote(&sync, file.size());

        std::optional<int> videoSerial;
        std::optional<int> audioSerial;
        // The first track of each kind wins, and pages of other tracks are dropped. Anything but 1
        // ends the loop, so after a gap in the data the rest of the file is ignored.
        for (ogg_page page; ogg_sync_pageout(&sync, &page) == 1;) {
            const int serial = ogg_page_serialno(&page);
            const auto opening = ogg_page_bos(&page) ? view(page.body, page.body_len) : "";
            if (!videoSerial && opening.starts_with("\x80theora"))
                ogg_stream_init(&_video, videoSerial.emplace(serial));
            if (!audioSerial && opening.starts_with("\x01vorbis"))
                audioSerial = serial;

            if (serial == videoSerial)
                ogg_stream_pagein(&_video, &page);
            else if (serial == audioSerial)
                appendPage(_soundtrack, page);
        }
        // The stream and the soundtrack hold copies of their pages by now, so the buffer can go.
        ogg_sync_clear(&sync);
    }

    void readHeaders() {
        th_comment comment;
        th_comment_init(&comment);
        th_setup_info* setup = nullptr;
        int count = 0;
        // The count is tested before a packet is taken out. The other way round, the first
        // picture's packet would be removed here and lost.
        for (ogg_packet packet; count < HEADER_PACKETS && ogg_stream_packetout(&_video, &packet) == 1;
             ++count) {
            if (th_decode_headerin(&_info, &comment, &setup, &packet) <= 0)
                break;
        }
        // This bounds the memory a file can ask for, and demands at least one picture a second:
        // 25/1 passes, 1/2 does not.
        const bool sane = _info.frame_width <= MAX_VIDEO_SIDE && _info.frame_height <= MAX_VIDEO_SIDE &&
                          _info.fps_numerator >= _info.fps_denominator;
        if (count == HEADER_PACKETS && sane)
            _theora = th_decode_alloc(&_info, setup);
        th_setup_free(setup);
        th_comment_clear(&comment);
    }

    ogg_stream_state _video{};
    th_info _info;
    th_dec_ctx* _theora = nullptr;
    std::string _soundtrack;
    int _pictureCount = 0;
};

VideoStream::VideoStream() : _stall({this, [this] { finish(NOT_FOUND); }}, STALL_LIMIT, 1) {}

VideoStream::~VideoStream() {
    if (_soundtrack)
        _soundtrack->stop();
}

void VideoStream::play(const std::string& url) {
    close();
    _transfer = Http::instance().start(url, {this, &VideoStream::onLoaded});
    // Each sign of progress begins the 15 seconds anew, so a slow download goes on as long as it
    // keeps moving.
    _transfer->setProgressCallback({this, [this] { _stall.setDelay(STALL_LIMIT); }});
    _stall.start();
}

void VideoStream::close() {
    // The last picture stays to be seen.
    picture();
    FrameLoop::instance().remove(Phase::Poll, {this, &VideoStream::onFrame});
    _stall.reset();
    _transfer.reset();
    // The decoder can go only after `picture()` above, which needs its offsets to convert the last
    // planes.
    _decoder.reset();
    if (_soundtrack)
        std::exchange(_soundtrack, nullptr)->stop();
}

void VideoStream::onLoaded(HttpResponse& response) {
    _stall.reset();
    _decoder = std::make_unique<Decoder>(response.body);
    if (!response.ok() || !_decoder->valid())
        return finish(NOT_FOUND);

    // A soundtrack that does not load is left out, and the pictures play without it.
    if (const auto sound = std::make_shared<Sound>(response.url); sound->load(_decoder->takeSoundtrack()))
        _soundtrack = sound->play();
    _picture = PixelBuffer(_decoder->width(), _decoder->height(), 0xff000000);
    // The black picture counts as made, so that `picture()` does not convert planes that are still
    // empty or left from an earlier video.
    _pictureMade = true;
    _startMs = Time::uptimeMs();
    FrameLoop::instance().add(Phase::Poll, {this, &VideoStream::onFrame});
    dispatchEvent(META_DATA);
}

void VideoStream::onFrame() {
    if (!_decoder)
        return;
    bool advanced = false;
    // After a slow frame this catches up. 100 ms into a video of 25 pictures a second, those due
    // at 0, 40 and 80 ms are all decoded, since each may build on the one before, but only the
    // last is kept.
    while (_decoder->nextPictureMs() <= Time::uptimeMs() - _startMs) {
        // The end shows only when one more picture falls due, so the last one stands for its full
        // time: 50 pictures at 25 a second stop at 2000 ms.
        if (!_decoder->decodeNext())
            return finish(STOPPED);
        advanced = true;
    }
    if (advanced) {
        _decoder->keepPicture(_planes);
        _pictureMade = false;
        dispatchEvent(PICTURE);
    }
}

const PixelBuffer& VideoStream::picture() const {
    // The exchange makes the conversion happen at most once for each kept picture, however often
    // it is asked for.
    if (!std::exchange(_pictureMade, true) && _decoder)
        _decoder->copyPicture(_planes, _picture);
    return _picture;
}

void VideoStream::finish(std::string_view status) {
    // Closing comes first, so that a listener can call `play` at once without having its new
    // transfer closed.
    close();
    dispatchEvent(status);
}

namespace {

/// Writes one Theora stream, with colour at full resolution.
class Encoder {
public:
    // Theora codes frames in blocks of 16 by 16, so the sides are rounded up: 100 becomes 112. The
    // true size goes into the picture fields, and players crop to it.
    Encoder(int width, int height, int picturesPerSecond)
        : _width((width + 15) & ~15), _height((height + 15) & ~15) {
        th_info info;
        th_info_init(&info);
        info.frame_width = _width;
        info.frame_height = _height;
        info.pic_width = width;
        info.pic_height = height;
        info.fps_numerator = picturesPerSecond;
        info.fps_denominator = 1;
        info.pixel_fmt = TH_PF_444;
        info.quality = ENCODING_QUALITY;
        _theora = th_encode_alloc(&info);
        if (!_theora)
            throw std::invalid_argument("cannot encode a video of that size or rate");

        ogg_stream_init(&_stream, 1);
        th_comment comment;
        th_comment_init(&comment);
        // The headers have to precede every picture in the file, so they are written before `add`
        // can be called.
        for (ogg_packet packet; th_encode_flushheader(_theora, &comment, &packet) > 0;)
            write(packet);
    }
    ~Encoder() {
        ogg_stream_clear(&_stream);
        th_encode_free(_theora);
    }

    void add(const PixelBuffer& picture, bool last) {
        std::array<std::vector<unsigned char>, 3> samples;
        th_ycbcr_buffer planes;
        for (int plane = 0; plane < 3; ++plane) {
            samples[plane].resize(_width * _height);
            planes[plane] = {_width, _height, _width, samples[plane].data()};
        }
        // Cut to the size of the frame, so that a picture larger than the first one cannot write
        // past the planes.
        for (int y = 0; y < std::min(picture.height, _height); ++y) {
            for (int x = 0; x < std::min(picture.width, _width); ++x) {
                const auto colour = toYCbCr(picture.at(x, y));
                for (int plane = 0; plane < 3; ++plane)
                    samples[plane][y * _width + x] = colour[plane];
            }
        }
        th_encode_ycbcr_in(_theora, planes);
        // `last` marks the final packet as the end of the stream, so it must be true for the last
        // picture alone.
        for (ogg_packet packet; th_encode_packetout(_theora, last, &packet) > 0;)
            write(packet);
    }

    const std::string& file() const { return _file; }

private:
    void write(ogg_packet& packet) {
        ogg_stream_packetin(&_stream, &packet);
        // Flushing gives each packet pages of its own. Ogg needs this for the first header, which
        // must stand alone on the opening page.
        for (ogg_page page; ogg_stream_flush(&_stream, &page) != 0;)
            appendPage(_file, page);
    }

    int _width;
    int _height;
    th_enc_ctx* _theora;
    ogg_stream_state _stream;
    std::string _file;
};

} // namespace

std::string encodeVideo(int pictureCount, int picturesPerSecond,
                        const std::function<PixelBuffer(int)>& pictureAt) {
    // The first picture sets the size of the video and is reused in the loop, so `pictureAt` is
    // called once for each index. It is asked for even when `pictureCount` is 0, and the file then
    // holds only headers.
    const auto first = pictureAt(0);
    Encoder encoder(first.width, first.height, picturesPerSecond);
    for (int index = 0; index < pictureCount; ++index)
        encoder.add(index == 0 ? first : pictureAt(index), index + 1 == pictureCount);
    return encoder.file();
}

} // namespace mirel::platform
