/*
 * Turns PNG and JPEG bytes into ARGB pixels and back, with SDL_image doing the compression.
 * Decoding first reads the size out of the raw header and looks for the end marker, so cut-off or
 * oversized input is refused before the decoder sees it. Encoding wraps the caller's pixels in a
 * surface and has the library write into a string. Both directions set the decoders up through one
 * shared function. Decoding reports trouble as a Failure, while encoding throws.
 */
#include "platform/ImageCodec.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

namespace mirel::platform {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct Header {
    const char* format;
    std::uint32_t width;
    std::uint32_t height;
};

// Takes at most four bytes, as more would push the first ones out of the 32 bits. The bytes 0x02
// 0x58 give 2 * 256 + 88 = 600. Reading them as unsigned keeps a byte above 0x7f from filling the
// upper bits with ones.
std::uint32_t bigEndian(std::string_view bytes, std::size_t offset, std::size_t length) {
    std::uint32_t number = 0;
    for (const unsigned char byte : bytes.substr(offset, length))
        number = number << 8 | byte;
    return number;
}

std::optional<Header> pngHeader(std::string_view bytes) {
    // The signature takes 8 bytes, the first chunk's length and type 8 more, and width and height
    // the next 8, hence 24. The size is tested first, so the reads after it stay inside the bytes.
    // A file that was cut off lacks the closing IEND chunk.
    if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.substr(12, 4) != "IHDR" ||
        bytes.rfind("IEND") == bytes.npos)
        return std::nullopt;
    return Header{"PNG", bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

/// The decoder pads a cut-off JPEG with grey and calls it a success, so the end marker is looked for here.
std::optional<Header> jpegHeader(std::string_view bytes) {
    if (!bytes.starts_with("\xff\xd8"))
        return std::nullopt;
    // Walks from segment to segment. A segment's length counts its own two bytes but not the two
    // of the marker: one at 2 with length 16 is followed by one at 20. Nine bytes must be left,
    // since the frame's width ends at `at + 8`. Even a length of 0 moves on by two, so the walk
    // ends.
    for (std::size_t at = 2; at + 9 <= bytes.size() && bytes[at] == '\xff';
         at += 2 + bigEndian(bytes, at + 2, 2)) {
        const auto marker = bigEndian(bytes, at + 1, 1);
        const bool startsFrame = marker >= 0xc0 && marker <= 0xc2;
        // The end marker is sought from the frame onwards, so that of a thumbnail in an earlier
        // segment does not count. A frame stores its height before its width.
        if (startsFrame && bytes.find("\xff\xd9", at) != bytes.npos)
            return Header{"JPG", bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2)};
    }
    return std::nullopt;
}

/// Setting the decoders up is not safe from two threads, and the baker uses several.
void startDecoders() {
    [[maybe_unused]] static const int STARTED = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// `save` gets the surface and the sink, and answers 0 on success.
template <class Save>
std::string encode(const PixelBuffer& image, Save save) {
    startDecoders();
    // The surface borrows the image's pixels and does not free them, so the image must outlive it.
    // The cast only satisfies the library's signature.
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()),
                                                             image.width, image.height, 32, image.width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888),
                          SDL_FreeSurface);
    std::string bytes;
    SDL_RWops sink{};
    sink.hidden.unknown.data1 = &bytes;
    sink.write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    // Nothing is moved: output is only ever appended, so the position is always the size so far.
    sink.seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
        return static_cast<std::string*>(self->hidden.unknown.data1)->size();
    };
    if (image.pixels.empty() || !surface || save(surface.get(), &sink) != 0)
        throw std::runtime_error(fmt::format("cannot encode a {}x{} image", image.width, image.height));
    return bytes;
}

} // namespace

Result<PixelBuffer> decodeImage(std::string_view bytes) {
    const auto header = bytes.starts_with('\x89') ? pngHeader(bytes) : jpegHeader(bytes);
    if (!header)
        return Failure{"not a whole PNG or JPEG image"};
    if (header->width > MAX_IMAGE_SIDE || header->height > MAX_IMAGE_SIDE)
        return Failure{fmt::format("an image of {}x{} is too large", header->width, header->height)};

    startDecoders();
    auto* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // SDL_TRUE has the loader close `source`, also when it fails.
    const Surface decoded(IMG_LoadTyped_RW(source, SDL_TRUE, header->format), SDL_FreeSurface);
    if (!decoded)
        return Failure{SDL_GetError()};
    // Straight into the image, without a converted copy of the whole picture in between, unless a palette or
    // a colour key needs the surface's own conversion, which turns the key into clear pixels.
    if (!SDL_ISPIXELFORMAT_INDEXED(decoded->format->format) && !SDL_HasColorKey(decoded.get())) {
        PixelBuffer image(decoded->w, decoded->h);
        if (SDL_ConvertPixels(image.width, image.height, decoded->format->format, decoded->pixels, decoded->pitch,
                              SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), image.width * 4) != 0)
            return Failure{SDL_GetError()};
        return image;
    }
    const Surface argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!argb)
        return Failure{SDL_GetError()};

    PixelBuffer image(argb->w, argb->h);
    // Copied by rows, because the surface may pad each one beyond `width * 4` bytes.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&image.at(0, y), static_cast<const char*>(argb->pixels) + y * argb->pitch,
                    image.width * 4);
    return image;
}

std::string encodePng(const PixelBuffer& image) {
    // The 0 keeps the library from closing the sink, which lives on the stack of `encode` and has
    // no close function.
    return encode(image,
                  [](SDL_Surface* surface, SDL_RWops* sink) { return IMG_SavePNG_RW(surface, sink, 0); });
}

std::string encodeJpeg(const PixelBuffer& image, int quality) {
    return encode(image, [=](SDL_Surface* surface, SDL_RWops* sink) {
        return IMG_SaveJPG_RW(surface, sink, 0, quality);
    });
}

} // namespace mirel::platform
