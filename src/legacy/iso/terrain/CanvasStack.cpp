/*
 * Builds a tile's picture step by step, each step reading or replacing `active`. `sharedMap` tells
 * whether `active` is borrowed or is the pool picture at `_index`, and `clone` and `claim` both
 * rely on that pairing. Merging steps reuse the current scratch picture, while the matrix and
 * transform steps take another one, so that source and target differ.
 */
#include "legacy/iso/terrain/CanvasStack.h"

#include "platform/display/RasterImage.h"

namespace mirel::legacy {

using display::RasterImage;

CanvasStack::CanvasStack(int width, int height) : _width(std::max(width, 1)), _height(std::max(height, 1)) {}

void CanvasStack::clean() {
    _index = -1;
    active = nullptr;
}

void CanvasStack::setActive(Picture image) {
    active = std::move(image);
    sharedMap = true;
}

// The picture may still hold old pixels. The reference points into `_pool` and is lost when the
// pool grows.
const Picture& CanvasStack::next() {
    ++_index;
    if (_index >= std::ssize(_pool))
        _pool.push_back(std::make_shared<RasterImage>(_width, _height));
    return _pool[std::size_t(_index)];
}

const Picture& CanvasStack::clone() {
    if (sharedMap || !active) {
        const Picture& scratch = next();
        if (active)
            scratch->copyPixels(*active, {0, 0, _width, _height}, 0, 0);
        else
            scratch->clear();
        active = scratch;
        sharedMap = false;
    }
    return active;
}

void CanvasStack::copyPixels(const RasterImage& source, const gpu::PixelRect& area) {
    clone()->mergePixels(source, area, 0, 0);
}

void CanvasStack::repeatBottomPixels(const RasterImage& source, const gpu::PixelRect& area) {
    const Picture& target = clone();
    const gpu::PixelRect row{area.x, area.y + area.height - 1, area.width, 1};
    for (int y = 0; y < area.height; ++y)
        target->mergePixels(source, row, 0, y);
}

void CanvasStack::applyColorMatrix(const display::ColorMatrix& matrix) {
    const Picture source = active;
    const Picture& target = next();
    if (source)
        target->applyColorMatrix(*source, {0, 0, _width, _height}, 0, 0, matrix);
    active = target;
    sharedMap = false;
}

void CanvasStack::applyTransform(const Matrix& transform) {
    const Picture source = active;
    const Picture& target = next();
    // A transformed picture may leave parts of the target uncovered, where old pixels would show.
    target->clear();
    if (source)
        target->draw(*source, transform);
    active = target;
    sharedMap = false;
}

void CanvasStack::copyTo(RasterImage& target) const {
    if (active)
        target.copyPixels(*active, {0, 0, _width, _height}, 0, 0);
}

Picture CanvasStack::claim() {
    Picture image = active;
    // Only a scratch picture leaves the pool; otherwise a later `next` would overwrite what the
    // caller keeps. With three pooled and `_index` 0, the last moves into slot 0 and two remain.
    if (!sharedMap && _index >= 0) {
        const auto last = std::ssize(_pool) - 1;
        if (_index < last)
            _pool[std::size_t(_index)] = std::move(_pool.back());
        _pool.pop_back();
    }
    clean();
    return image;
}

} // namespace mirel::legacy
