#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/gpu/Pixels.h"

/// Draws the tree in software: into bitmaps, and wherever a filter needs the pixels of a whole subtree.
namespace mirel::display {

/// Draws an object's own space through `matrix`, with its filters and clip rectangle. The colour and blend
/// mode stand in for the object's own. The context must have no transform.
void paintTree(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix,
               const ColorTransform& color = {}, BlendMode blendMode = BlendMode::NORMAL);

/// What `paintTree` would put on an empty area, and the same for the object without its children and filters.
gpu::Pixels rasterizeTree(const DisplayObject& object, const Matrix& matrix, const gpu::PixelRect& area);
gpu::Pixels rasterizeContent(const DisplayObject& object, const Matrix& matrix, const gpu::PixelRect& area);

/// Whether an object must be put together by itself before it is drawn with that alpha.
bool needsGroup(const DisplayObject& object, BlendMode blendMode, double alpha);

} // namespace mirel::display
