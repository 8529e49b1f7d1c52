#pragma once

#include "base/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::platform {

/// Pixels as 0xAARRGGBB, row by row from the top. Alpha is straight, so a transparent pixel keeps its colour.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int columns, int rows, std::uint32_t fill = 0)
        : width(columns), height(rows), pixels(static_cast<std::size_t>(columns) * rows, fill) {}

    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    bool operator==(const PixelBuffer&) const = default;
};

/// Larger images are refused before anything is allocated for them.
inline constexpr int MAX_IMAGE_SIDE = 8192;

/// Decodes a PNG or a JPEG.
Result<PixelBuffer> decodeImage(std::string_view bytes);

/// The image must not be empty.
std::string encodePng(const PixelBuffer& image);
std::string encodeJpeg(const PixelBuffer& image, int quality = 80);

} // namespace mirel::platform
