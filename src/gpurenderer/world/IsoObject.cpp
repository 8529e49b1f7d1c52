/*
 * Shows a visual through a single image that is null while the visual is off screen. The setters
 * store a value in the base class, which hands it on to attached visuals, and then write it to the
 * image if there is one. The sync methods write the stored values again to whatever image is set
 * by then. `disposeVisual` clears the colouring and gives the image back to the world's pool.
 */
#include "gpurenderer/world/IsoObject.h"

#include "base/Numbers.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/PoolableImages.h"
#include "gpurenderer/world/World.h"

namespace mirel::gpurenderer {

std::shared_ptr<gpu::DisplayObject> IsoObject::visual() const {
    return image;
}

void IsoObject::setVisual(std::shared_ptr<gpu::DisplayObject> visual) {
    image = std::dynamic_pointer_cast<ScalableImage>(visual);
}

gpu::TexturePtr IsoObject::texture() const {
    return image ? image->texture() : nullptr;
}

void IsoObject::setScaleX(double scale) {
    IsoVisual::setScaleX(scale);
    rescaleImage();
}

void IsoObject::setScaleY(double scale) {
    IsoVisual::setScaleY(scale);
    rescaleImage();
}

void IsoObject::rescaleImage() {
    if (!image)
        return;
    updateVisualScale();
    needsSorting = true;
    setNeedsUpdate();
}

void IsoObject::setTint(std::uint32_t rgb) {
    IsoVisual::setTint(rgb);
    if (image)
        image->setColor(rgb);
}

void IsoObject::setAlpha(double alpha) {
    IsoVisual::setAlpha(alpha);
    if (image)
        image->setVertexAlphas(alpha);
}

bool IsoObject::isAnimating() const {
    return artAssetInstance && artAssetInstance->currentFrameAnimated && enableAnimation();
}

void IsoObject::setState(int stateFrame) {
    if (!artAssetInstance)
        return;
    auto& juggler = World::instance().worldAnimJuggler();
    // Leaves the juggler before the frame changes and joins again only if the new frame is
    // animated, as `isAnimating` looks at the current frame.
    juggler.removeObject(*this);
    artAssetInstance->setCurrentFrame(stateFrame <= artAssetInstance->artAsset()->numFrames ? stateFrame : 1);
    if (isAnimating())
        juggler.addObject(*this);
    markStateChanged();
}

void IsoObject::flip() {
    setScaleX(-scaleX());
    _isFlipped = !_isFlipped;
    // Without an image `rescaleImage` raises no update, so a flip off screen depends on this one.
    setNeedsUpdate();
}

void IsoObject::updateFlipOffset() {
    if (!image || !artAssetInstance || !artAssetInstance->localRect)
        return;
    const double shift = 2.0 * std::abs(artAssetInstance->localRect->x1);
    // The move is relative: with `x1` at -30 each call shifts the image by 60, so a second call
    // without a flip in between shifts it again.
    image->setX(image->x() + (image->scaleX() < 0 ? shift : -shift));
}

bool IsoObject::isOpaqueAt(Point worldPixel) const {
    if (!artAssetInstance)
        return false;
    const auto* movie = isAnimating() ? dynamic_cast<PoolableAnimatedImage*>(image.get()) : nullptr;
    const auto* info = artAssetInstance->getTextureInfo(movie ? movie->currentFrame() : -1);
    if (!info || !info->flags)
        return false;

    // With the rectangle at x 100 and a scale of -2, a tap at x 130 is 30 in and 15 unscaled;
    // flipped in a frame 40 wide it becomes 25, and a `frameX` of -4 makes it 21 in the mask.
    const auto local = worldPixel - projectionRect.getPoint();
    Point inFrame(local.x / std::abs(scaleX()), local.y / std::abs(scaleY()));
    if (_isFlipped)
        inFrame.x = info->frameWidth - inFrame.x;
    // The mask covers only the trimmed drawing.
    const auto inMask = inFrame + Point(info->frameX, info->frameY);
    return inMask.x >= 0 && inMask.y >= 0 && !info->flags->isTransparent(toInt(inMask.x), toInt(inMask.y));
}

void IsoObject::disposeVisual() {
    if (!image)
        return;
    // The pool does not reset colour or alpha, so the next visual to get this image would inherit
    // them. It must run before the move below, which empties `image`.
    _resetTintAndAlpha();
    auto released = std::move(image);
    if (auto* world = World::existing())
        world->objectPool().toPool(std::move(released));
}

void IsoObject::updateVisualScale() {
    if (!image)
        return;
    image->setScaleX(scaleX());
    image->setScaleY(scaleY());
}

void IsoObject::syncTintAndAlpha() {
    if (!image)
        return;
    image->setColor(tint());
    image->setVertexAlphas(alpha());
}

void IsoObject::syncDepth() {
    if (image)
        image->setDepth(depth());
}

void IsoObject::_resetTintAndAlpha() {
    if (!image)
        return;
    image->setColor(NO_TINT);
    image->setVertexAlphas(1);
}

} // namespace mirel::gpurenderer
