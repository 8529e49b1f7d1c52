#pragma once

#include "base/Geometry.h"
#include "platform/gpu/Pixels.h"

#include <cairo.h>

#include <memory>

/// Cairo, as the display code uses it. For .cpp files of the platform only.
namespace mirel::display {

/// A context that draws into pixels, which must outlive it.
class Canvas {
public:
    explicit Canvas(gpu::Pixels& pixels);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    operator cairo_t*() const { return _cairo; }

private:
    cairo_t* _cairo;
};

/// Brings a context's state back at the end of a scope.
class SavedState {
public:
    explicit SavedState(cairo_t* cairo) : _cairo(cairo) { cairo_save(cairo); }
    ~SavedState() { cairo_restore(_cairo); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* _cairo;
};

/// Cairo gives up on a whole context when it meets a transform that fails this.
bool isInvertible(const Matrix& matrix);
void transformBy(cairo_t* cairo, const Matrix& matrix);
void addRectangle(cairo_t* cairo, const Rectangle& rectangle);
void clipTo(cairo_t* cairo, const Rectangle& rectangle);

void setSourceColor(cairo_t* cairo, std::uint32_t rgb, double alpha);
void setSourceColor(cairo_t* cairo, std::uint32_t argb);
/// The pixels lie at the origin and are not copied. Their edges extend outwards, unless they repeat.
void setSourcePixels(cairo_t* cairo, const gpu::Pixels& pixels, bool smooth, bool repeat = false);

/// Fills the path as `cairo_fill` does, to the bit, with the source that was set under the current transform.
/// Cairo composites a transformed picture through a fill's edges a few pixels of a row at a time, and for
/// each the pixel library clears 24 KB of scanlines: a stick figure's limb, a picture along a bone, took some
/// 70 of those. For such a picture drawn over, where the fill's pixels lie inside a clip of whole pixels, the
/// fill's coverage is painted into a mask of just those pixels first, and the picture composited through it
/// at once, as cairo would composite it; any other fill is cairo's. Answers whether it was painted so.
bool fillAtOnce(cairo_t* cairo);

/// The whole pixels that a rectangle touches, and those nearest to its edges.
gpu::PixelRect pixelsCovering(const Rectangle& rectangle);
gpu::PixelRect pixelsNearest(const Rectangle& rectangle);
Rectangle toRectangle(const gpu::PixelRect& pixels);

} // namespace mirel::display
