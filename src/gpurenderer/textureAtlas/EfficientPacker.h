#pragma once

#include "gpurenderer/textureAtlas/TextureItem.h"

namespace mirel::gpurenderer {

/// One sheet being filled. It grows in powers of two, and tries the free corners nearest its origin first.
class RectContainer {
public:
    struct Corner {
        int x;
        int y;

        bool operator==(const Corner&) const = default;
    };

    RectContainer() { init(); }

    /// Empties the sheet.
    void init(int width = 1, int height = 1);
    /// Leaves a sheet of no size, on which nothing fits.
    void end();
    bool isOK() const { return _width > 0; }

    /// Sets the position of `rect`; false when it does not fit within the limits.
    bool addAtEmptySpotAutoGrow(gpu::PixelRect& rect, int maxWidth, int maxHeight);

    int w() const { return _width; }
    int h() const { return _height; }
    /// The pixels taken, and those of the whole sheet.
    int area() const { return _area; }
    int getTotalArea() const { return _width * _height; }
    const std::vector<Corner>& corners() const { return _corners; }

private:
    bool addAtEmptySpot(gpu::PixelRect& rect, int width, int height);
    void slide(gpu::PixelRect& rect) const;
    void addCorner(Corner corner);

    int _width = 0;
    int _height = 0;
    int _area = 0;
    std::vector<gpu::PixelRect> _placed;
    std::vector<Corner> _corners;
};

class IPacker {
public:
    virtual ~IPacker() = default;

    /// Sets the placement of every item, and answers which sheet holds which.
    virtual std::vector<Sheet> pack(Sheet items) = 0;
};

/// Packs pictures, longest side first, on as few sheets as it can. Throws for one that fits on no sheet.
class EfficientPacker : public IPacker {
public:
    static constexpr int SHEET_LIMIT = 2048;
    /// Left free to the right of and below each picture.
    static constexpr int GAP = 1;

    std::vector<Sheet> pack(Sheet items) override;
};

} // namespace mirel::gpurenderer
