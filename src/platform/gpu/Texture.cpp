/*
 * Cuts textures out of shared base images. A texture pairs its base with a region and a frame, and
 * a sub-texture is a changed copy of its parent.
 */
#include "platform/gpu/Texture.h"

#include "platform/gpu/BaseTexture.h"

namespace mirel::gpu {

// With 2 texels per pixel, a base 512 texels wide gives a region 256 wide and 1/256 of the base
// per pixel.
Texture::Texture(std::shared_ptr<BaseTexture> base, double texelsPerPixel)
    : _base(std::move(base)), _uvPerPixel{texelsPerPixel / _base->width(), texelsPerPixel / _base->height()},
      _region{0, 0, _base->width() / texelsPerPixel, _base->height() / texelsPerPixel}, _frame(_region) {}

TexturePtr Texture::fromPixels(Pixels pixels) {
    // Without data a single pixel stands in, as the constructor divides by the size of the base.
    if (pixels.data.empty())
        pixels = Pixels(1, 1);
    return std::make_shared<Texture>(std::make_shared<BaseTexture>(std::move(pixels)));
}

TexturePtr Texture::fromColor(int width, int height, std::uint32_t rgb) {
    return fromPixels(Pixels(width, height, 0xFF000000 | rgb));
}

TexturePtr Texture::subTexture(const Rectangle& region, const Rectangle& frame) const {
    auto part = std::make_shared<Texture>(*this);
    // Offsets add up: x 10 within a parent at 100 gives 110.
    part->_region = {_region.x + region.x, _region.y + region.y, region.width, region.height};
    part->_frame = frame.width > 0 && frame.height > 0 ? frame : Rectangle{0, 0, region.width, region.height};
    return part;
}

Rectangle Texture::uvRegion() const {
    return {_region.x * _uvPerPixel.x, _region.y * _uvPerPixel.y, _region.width * _uvPerPixel.x,
            _region.height * _uvPerPixel.y};
}

} // namespace mirel::gpu
