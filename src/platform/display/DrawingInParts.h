#pragma once

#include "platform/display/BitmapData.h"
#include "platform/gpu/Pixels.h"

#include <memory>

namespace mirel::display {

class Canvas;
class TreeParts;

/// `BitmapData::drawing`, painted a part at a time: the drawings in the tree one after another, onto the same
/// pixels, so that the bitmap comes out exactly as one painting makes it. The source must live, and its tree
/// must not change, until the bitmap is taken.
class DrawingInParts {
public:
    DrawingInParts(const DisplayObject& source, int width, int height, const DrawOptions& options = {});
    ~DrawingInParts();
    DrawingInParts(const DrawingInParts&) = delete;
    DrawingInParts& operator=(const DrawingInParts&) = delete;

    bool done() const;
    /// How many pixels the next part may touch; 0 once all are painted.
    double nextPixels() const;
    void paintNext();
    /// Paints what is left, and gives the bitmap.
    std::shared_ptr<BitmapData> finish();

private:
    int _width;
    int _height;
    gpu::PixelRect _area;
    gpu::Pixels _painted;
    std::unique_ptr<Canvas> _canvas;
    std::unique_ptr<TreeParts> _parts;
    std::size_t _next = 0;
};

} // namespace mirel::display
