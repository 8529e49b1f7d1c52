#pragma once

#include "base/Geometry.h"
#include "platform/gpu/Pixels.h"

#include <memory>

namespace mirel::gpu {

class BaseTexture;
class Texture;
using TexturePtr = std::shared_ptr<const Texture>;

/// A region of a `BaseTexture`, measured in pixels of the scene; a sharp texture has several texels to each.
///
/// A drawing that was trimmed has a frame: the untrimmed rectangle, measured from the drawing's top left.
class Texture {
public:
    /// The whole of `base`.
    explicit Texture(std::shared_ptr<BaseTexture> base, double texelsPerPixel = 1);

    static TexturePtr fromPixels(Pixels pixels);
    static TexturePtr fromColor(int width, int height, std::uint32_t rgb);

    /// `region` counts from this texture's top left. An empty frame means that nothing was trimmed.
    TexturePtr subTexture(const Rectangle& region, const Rectangle& frame = {}) const;

    BaseTexture* base() const { return _base.get(); }
    const Rectangle& region() const { return _region; }
    const Rectangle& frame() const { return _frame; }
    bool isTrimmed() const { return _frame.width != _region.width || _frame.height != _region.height; }
    double width() const { return _frame.width; }
    double height() const { return _frame.height; }

    /// The region as fractions of the base texture.
    Rectangle uvRegion() const;

private:
    std::shared_ptr<BaseTexture> _base;
    Point _uvPerPixel;
    Rectangle _region;
    Rectangle _frame;
};

} // namespace mirel::gpu
