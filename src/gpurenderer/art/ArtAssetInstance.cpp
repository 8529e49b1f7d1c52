/*
 * Keeps one object's frame number and rectangle in step with art that may still be loading.
 * `setArtAsset` either applies the frame at once or waits for the art's "complete"; both ways lead
 * through `onArtLoaded` to `setCurrentFrame`, where the frame is capped and the rectangle worked
 * out. The getters then look up whatever the current frame is.
 */
#include "gpurenderer/art/ArtAssetInstance.h"

#include "base/Numbers.h"
#include "gpurenderer/art/SimpleTextureManager.h"

namespace mirel::gpurenderer {

void ArtAssetInstance::setArtAsset(std::shared_ptr<ArtAsset> art) {
    const Listener onLoaded{this, &ArtAssetInstance::onArtLoaded};
    // Must come before `_art` changes. Otherwise the old art, completing later, would call
    // `onArtLoaded` for the new one.
    removeArtLoadedListener(onLoaded);
    _art = std::move(art);
    _currentFrame = 1;
    if (isLoaded())
        onArtLoaded();
    else
        addArtLoadedListener(onLoaded);
}

bool ArtAssetInstance::addArtLoadedListener(Listener listener) {
    // Loaded art has already sent its one event, so a listener added now would wait for ever.
    if (!_art || _art->isLoaded())
        return false;
    _art->events().addEventListener(Event::COMPLETE, std::move(listener));
    return true;
}

void ArtAssetInstance::removeArtLoadedListener(const Listener& listener) {
    if (_art)
        _art->events().removeEventListener(Event::COMPLETE, listener);
}

void ArtAssetInstance::onArtLoaded() {
    // Taken out as it is read, so the label is applied once and does not override frames set
    // later.
    const auto label = std::exchange(_pendingLabel, std::nullopt);
    setCurrentFrame(label ? _art->getFrameNumberByLabel(*label) : _currentFrame);
}

void ArtAssetInstance::setCurrentFrame(int frame) {
    // While the art loads, the number is kept as asked, since `numFrames` is not known yet.
    // `onArtLoaded` passes it in again to be capped: 9 becomes 4 for art of four frames.
    _currentFrame = frame;
    if (!isLoaded())
        return;
    _currentFrame = std::min(frame, _art->numFrames);
    currentFrameAnimated = _art->isFrameAnimated(_currentFrame);
    updateLocalRectWithScale(1, 1);
}

void ArtAssetInstance::setCurrentFrameByLabel(std::string_view label) {
    if (isLoaded())
        setCurrentFrame(_art->getFrameNumberByLabel(label));
    else
        _pendingLabel = label;
}

void ArtAssetInstance::updateLocalRectWithScale(double scaleX, double scaleY) {
    const auto* info = getTextureInfo();
    // A frame without infos leaves `localRect` as it was.
    if (!info)
        return;
    const double across = std::abs(scaleX);
    const double down = std::abs(scaleY);
    // One offset other than 0 is enough to use both. A picture 40 wide with offset -10 at scale 2
    // spans -20 to 60. With both offsets 0 the picture is centred on the anchor instead: 40 wide
    // at scale 1 spans -20 to 20.
    if (info->offsetX != 0 || info->offsetY != 0) {
        localRect = {toInt(info->offsetX * across), toInt(info->offsetY * down),
                     toInt((info->frameWidth + info->offsetX) * across),
                     toInt((info->frameHeight + info->offsetY) * down)};
    } else {
        const int halfWidth = toInt(info->frameWidth * across / 2);
        const int halfHeight = toInt(info->frameHeight * down / 2);
        localRect = {-halfWidth, -halfHeight, halfWidth, halfHeight};
    }
}

gpu::TexturePtr ArtAssetInstance::getTexture() const {
    return isLoaded() ? SimpleTextureManager::instance().getTextureById(_art->artAssetId(), _currentFrame)
                      : nullptr;
}

const std::vector<gpu::TexturePtr>* ArtAssetInstance::getTextures() const {
    return isLoaded() ? _art->getFrameAnimation(_currentFrame) : nullptr;
}

int ArtAssetInstance::getNumTextures() const {
    const auto* textures = getTextures();
    return textures ? int(textures->size()) : 0;
}

const TextureInfo* ArtAssetInstance::getTextureInfo(int animationIndex) const {
    return _art ? _art->getTextureInfo(_currentFrame, currentFrameAnimated ? animationIndex : -1) : nullptr;
}

const BitmapAlphaFlags* ArtAssetInstance::getBitmapAlphaFlags(int animationIndex) const {
    const auto* info = getTextureInfo(animationIndex);
    return info ? info->flags.get() : nullptr;
}

} // namespace mirel::gpurenderer
