#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/gpu/Pixels.h"

#include <memory>

namespace mirel::display {

class Canvas;
class TreeParts;

/// `BitmapData::drawing`, painted a part at a time: the drawings in the tree one after another, onto the same
/// pixels, so that the bitmap comes out exactly as one painting makes it. The source must live until the
/// bitmap is taken; where it changes meanwhile, `update` brings the painting up to it.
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
    /// Whether the source is as it was when its parts were last taken.
    bool current() const;
    /// Takes the source's parts again. Where only some of those painted so far changed, what lies under
    /// them (as they were and as they are) is painted again, from the first part on; otherwise it starts
    /// over. Answers whether that threw away what had been painted.
    bool update();
    /// Brings it up to the source, paints what is left, and gives the bitmap; once.
    std::shared_ptr<BitmapData> finish();

private:
    void start();
    /// Paints again what lies within those pixels.
    void repaint(const gpu::PixelRect& area);

    const DisplayObject& _source;
    int _width;
    int _height;
    DrawOptions _options;
    Revision _revision = 0;
    gpu::PixelRect _area;
    gpu::Pixels _painted;
    std::unique_ptr<Canvas> _canvas;
    std::unique_ptr<TreeParts> _parts;
    std::size_t _next = 0;
};

} // namespace mirel::display
