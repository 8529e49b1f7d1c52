#pragma once

#include "base/Geometry.h"
#include "platform/ImageCodec.h"
#include "platform/display/Filters.h"

#include <memory>
#include <optional>

namespace mirel::display {

class DisplayObject;

enum class Channel : unsigned { RED = 1, GREEN = 2, BLUE = 4, ALPHA = 8 };

struct DrawOptions {
    Matrix matrix;
    ColorTransform colorTransform;
    BlendMode blendMode = BlendMode::NORMAL;
    /// In the pixels of the bitmap that is drawn into.
    std::optional<Rectangle> clipRect;
    /// For a source that is a `BitmapData`.
    bool smoothing = false;
};

/// A picture in memory, as straight (not premultiplied) 0xAARRGGBB: a pixel reads back exactly as it was set.
/// Whatever lies outside the picture is ignored, and reads as 0.
class BitmapData {
public:
    /// Throws for a side below 1 or above `platform::MAX_IMAGE_SIDE`.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fill = 0xFFFFFFFF);
    explicit BitmapData(platform::PixelBuffer image, bool transparent = true);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    /// From the bytes of a PNG or JPEG file.
    static Result<std::shared_ptr<BitmapData>> decode(std::string_view bytes);
    std::shared_ptr<BitmapData> clone() const;
    /// Frees the pixels, leaving a picture of no size.
    void dispose();

    int width() const { return _image.width; }
    int height() const { return _image.height; }
    Rectangle rect() const { return {0, 0, double(width()), double(height())}; }
    bool transparent() const { return _transparent; }

    /// The forms without "32" deal in 0xRRGGBB and leave the alpha alone.
    std::uint32_t getPixel32(int x, int y) const;
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    void setPixel32(int x, int y, std::uint32_t argb);

    /// All pixels, and those of an area, row by row.
    const platform::PixelBuffer& image() const { return _image; }
    std::vector<std::uint32_t> getVector(const Rectangle& area) const;
    /// The form that software painting draws from, kept until the pixels change or it goes unused.
    const gpu::Pixels& premultiplied() const;
    /// Lets go of the forms for software painting that were not asked for since then; answers how many went.
    static std::size_t forgetPremultipliedUnusedSince(double uptimeMs);
    /// The same for a texture, which keeps its own copy: the kept one leaves with it, so that the pixels do
    /// not lie in memory three times.
    gpu::Pixels premultipliedForTexture() const;

    void fillRect(const Rectangle& area, std::uint32_t argb);
    /// Moves the picture; what it uncovers keeps its old pixels.
    void scroll(int dx, int dy);

    /// The source may be this bitmap. The alpha of `alphaSource`, from `alphaPoint` on, is multiplied in.
    /// With `mergeAlpha` the pixels are laid over the old ones instead of replacing them.
    void copyPixels(const BitmapData& source, const Rectangle& area, Point to,
                    const BitmapData* alphaSource = nullptr, Point alphaPoint = {}, bool mergeAlpha = false);
    void copyChannel(const BitmapData& source, const Rectangle& area, Point to, Channel from, Channel into);
    void applyFilter(const BitmapData& source, const Rectangle& area, Point to, const Filter& filter);
    void colorTransform(const Rectangle& area, const ColorTransform& transform);

    /// Random channel values from `low` to `high`, the same for the same seed. `channels` is a sum of
    /// `Channel`s.
    void noise(int seed, int low = 0, int high = 255, unsigned channels = 7, bool grayScale = false);

    /// The box around the pixels that equal `color` under `mask`, or with `findColor` false, that differ.
    Rectangle getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor = true) const;

    /// Draws an object's own space: its position, scale, alpha and visibility do not count, its filters do.
    void draw(const DisplayObject& source, const DrawOptions& options = {});
    void draw(const BitmapData& source, const DrawOptions& options = {});
    /// A transparent bitmap with the object drawn on it: exactly what `draw` makes of an empty one, in a
    /// fraction of the work, and with its form for textures made on the way.
    static std::shared_ptr<BitmapData> drawing(const DisplayObject& source, int width, int height,
                                               const DrawOptions& options = {});

    /// Changes whenever a pixel may have.
    std::uint64_t revision() const { return _revision; }

private:
    friend class Bitmap;
    friend class DrawingInParts;
    friend class Graphics;

    void changed();
    void keepPremultiplied(std::unique_ptr<gpu::Pixels> pixels) const;
    void dropPremultiplied() const;
    /// An object that shows this bitmap, and is redrawn when it changes. Additions and removals pair up.
    void addViewer(DisplayObject& viewer);
    void removeViewer(DisplayObject& viewer);

    std::uint32_t stored(std::uint32_t argb) const { return _transparent ? argb : argb | 0xFF000000; }
    template <class Combine>
    void transfer(const BitmapData& source, const Rectangle& area, Point to, Combine combine);

    platform::PixelBuffer _image;
    bool _transparent;
    std::uint64_t _revision;
    mutable std::unique_ptr<gpu::Pixels> _premultiplied;
    mutable double _premultipliedUsed = 0;
    std::vector<DisplayObject*> _viewers;
};

} // namespace mirel::display
