/*
 * Keeps the alpha of a bitmap as a mask of one bit a pixel, so that transparency can be asked for
 * without the pixels.
 */
#include "gpurenderer/textureAtlas/BitmapAlphaFlags.h"

namespace mirel::gpurenderer {

BitmapAlphaFlags::BitmapAlphaFlags(const gpu::Pixels& bitmap)
    : _w(bitmap.width), _h(bitmap.height), _bytes(byteCount(_w, _h), '\0') {
    // Alpha is the top eight bits of a pixel, so even an alpha of 1 sets the flag. Pixel 10 goes
    // to byte 1, with the bit 0x80 >> 2 = 0x20.
    for (std::size_t index = 0; index < bitmap.data.size(); ++index)
        if (bitmap.data[index] >> 24)
            _bytes[index / 8] |= char(0x80 >> index % 8);
}

void BitmapAlphaFlags::setFlags(int width, int height, std::string bytes) {
    _w = width;
    _h = height;
    _bytes = std::move(bytes);
}

bool BitmapAlphaFlags::isTransparent(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h)
        return true;
    const auto index = std::size_t(y) * std::size_t(_w) + std::size_t(x);
    return index / 8 >= _bytes.size() || !(_bytes[index / 8] & 0x80 >> index % 8);
}

std::string BitmapAlphaFlags::dump() const {
    std::string text;
    for (int y = 0; y < _h; ++y) {
        for (int x = 0; x < _w; ++x)
            text += isTransparent(x, y) ? '0' : 'X';
        text += '\n';
    }
    return text;
}

} // namespace mirel::gpurenderer
