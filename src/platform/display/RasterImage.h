#pragma once

#include "base/Geometry.h"
#include "platform/display/Color.h"
#include "platform/display/DisplayObject.h"
#include "platform/gpu/Pixels.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace mirel::gpu {
class Texture;
}

namespace mirel::display {

class BitmapData;

/// How a drawn picture is mixed with what lies under it.
enum class RasterBlend : std::uint8_t { NORMAL, ADD, SCREEN, SUBTRACT, MULTIPLY, HARDLIGHT };

/// "add", "screen", "subtract", "multiply", "hardlight"; any other name is `NORMAL`.
RasterBlend rasterBlendNamed(std::string_view name);

enum class RasterChannel : std::uint8_t { RED, GREEN, BLUE, ALPHA };

/// A picture that the processor draws into, in the form of `gpu::Pixels` (premultiplied 0xAARRGGBB). Every
/// area is cut to both pictures first, so nothing is read or written outside them. Colours handed in and
/// out by single pixels are straight.
class RasterImage : public gpu::Pixels {
public:
    /// `argb` is straight.
    RasterImage(int width, int height, std::uint32_t argb = 0);
    explicit RasterImage(gpu::Pixels pixels) : gpu::Pixels(std::move(pixels)) {}

    static RasterImage fromBitmap(const BitmapData& bitmap);
    /// Reads a texture back from the GPU at `scale` times its size, mirrored left to right if asked; empty
    /// without a window.
    static std::optional<RasterImage> fromTexture(const gpu::Texture& texture, double scale = 1,
                                                  bool mirrored = false);
    /// A copy with straight colours, for a display bitmap.
    std::shared_ptr<BitmapData> toBitmap() const;

    gpu::PixelRect rect() const { return {0, 0, width, height}; }

    /// 0 outside the picture.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);

    void fillRect(const gpu::PixelRect& area, std::uint32_t argb);
    void clear() { std::fill(data.begin(), data.end(), 0u); }

    /// Replaces the pixels at (`x`, `y`) with those of `area` of `source`, which may be this picture.
    void copyPixels(const gpu::Pixels& source, const gpu::PixelRect& area, int x, int y);
    /// Lays `area` of `source` over the pixels at (`x`, `y`). With a mask, each source pixel's alpha is
    /// multiplied by the mask's alpha, whose pixel at (`maskX`, `maskY`) lines up with the area's corner.
    void mergePixels(const gpu::Pixels& source, const gpu::PixelRect& area, int x, int y,
                     const gpu::Pixels* mask = nullptr, int maskX = 0, int maskY = 0);
    /// Puts one channel of `source` into another of this picture, as straight colours.
    void copyChannel(const gpu::Pixels& source, const gpu::PixelRect& area, int x, int y, RasterChannel from,
                     RasterChannel into);
    /// Moves the content; what it uncovers keeps its old pixels.
    void scroll(int dx, int dy);

    /// Draws `source` through `matrix`: texel (0, 0) is the source's top-left corner. Outside the source
    /// nothing is drawn. `alpha` fades the source.
    void draw(const gpu::Pixels& source, const Matrix& matrix, RasterBlend blend = RasterBlend::NORMAL,
              const std::optional<gpu::PixelRect>& clip = {}, bool smoothing = false, double alpha = 1);

    /// Writes `matrix` applied to the straight colours of `area` of `source` at (`x`, `y`).
    void applyColorMatrix(const gpu::Pixels& source, const gpu::PixelRect& area, int x, int y,
                          const ColorMatrix& matrix);
    /// A 3 by 3 kernel over the colours of `area` of `source`, written at (`x`, `y`); beyond the source's
    /// edges its edge pixels stand in. Alpha stays.
    void applyConvolution(const gpu::Pixels& source, const gpu::PixelRect& area, int x, int y,
                          const std::array<double, 9>& kernel, double divisor = 1, double bias = 0);
    /// Opaque pixels whose red, green and blue are independent values from 0 to 255, the same for a seed.
    void noise(std::int32_t seed);
};

/// Closed paths filled with a colour or a picture, collected and then painted into a `RasterImage` at once.
/// A picture fill keeps its picture alive until `clear`; it paints each pixel P with the texel at the
/// inverse of the fill's matrix applied to P. Paths are drawn without anti-aliasing, so tiles that share
/// an edge meet without a seam.
class RasterPaths {
public:
    RasterPaths();
    ~RasterPaths();
    RasterPaths(RasterPaths&&) noexcept;
    RasterPaths& operator=(RasterPaths&&) noexcept;

    void beginFill(std::uint32_t rgb, double alpha = 1);
    /// Without `repeat` the picture's edge texels go on beyond its edges.
    void beginBitmapFill(std::shared_ptr<const gpu::Pixels> picture, const Matrix& matrix, bool repeat,
                         bool smoothing);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    void endFill();
    void clear();
    bool empty() const;

    /// Paints the paths moved by `offset`, within `clip` of the target.
    void renderInto(RasterImage& target, const gpu::PixelRect& clip, Point offset = {}) const;

private:
    struct Fill;
    std::vector<Fill> _fills;
};

/// Shows a `RasterImage`. Call `refresh` after drawing into it. Taps pass through it.
class RasterView : public DisplayObject {
public:
    explicit RasterView(std::shared_ptr<const RasterImage> image = nullptr) : _image(std::move(image)) {}

    const std::shared_ptr<const RasterImage>& image() const { return _image; }
    void setImage(std::shared_ptr<const RasterImage> image);
    void refresh() { contentChanged(); }

    Rectangle contentBounds() const override;
    void paintContent(cairo_t* cairo) const override;
    bool hitsContent(Point) const override { return false; }

private:
    std::shared_ptr<const RasterImage> _image;
};

} // namespace mirel::display
