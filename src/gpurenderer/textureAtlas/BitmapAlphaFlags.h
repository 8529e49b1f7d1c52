#pragma once

#include "platform/gpu/Pixels.h"

#include <string>

namespace mirel::gpurenderer {

/// One bit a pixel, set where a drawing is not fully transparent. Pixels run row after row without padding,
/// and the first of a byte is its highest bit.
class BitmapAlphaFlags {
public:
    BitmapAlphaFlags() = default;
    explicit BitmapAlphaFlags(const gpu::Pixels& bitmap);

    static std::size_t byteCount(int width, int height) {
        return (std::size_t(width) * std::size_t(height) + 7) / 8;
    }

    void setFlags(int width, int height, std::string bytes);
    /// True outside the mask, and where its bytes fall short.
    bool isTransparent(int x, int y) const;

    int w() const { return _w; }
    int h() const { return _h; }
    const std::string& byteArray() const { return _bytes; }

    /// A line a row: "X" for opaque and "0" for transparent.
    std::string dump() const;

private:
    int _w = 0;
    int _h = 0;
    std::string _bytes;
};

} // namespace mirel::gpurenderer
