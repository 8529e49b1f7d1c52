#pragma once

#include "foundation/IntRect.h"
#include "gpurenderer/art/ArtAsset.h"

#include <optional>

namespace mirel::gpurenderer {

/// One object's view of shared art: which frame it shows, and where that frame lies around its anchor.
/// A frame or label asked for while the art is loading takes effect when it has loaded; the label wins.
class ArtAssetInstance : public Tracked {
public:
    ArtAssetInstance() = default;
    explicit ArtAssetInstance(std::shared_ptr<ArtAsset> art) { setArtAsset(std::move(art)); }

    const std::shared_ptr<ArtAsset>& artAsset() const { return _art; }
    /// Starts at frame 1.
    void setArtAsset(std::shared_ptr<ArtAsset> art);
    bool isLoaded() const { return _art && _art->isLoaded(); }
    bool isReady() const { return _art && _art->ready; }

    /// Answers false, and adds nothing, when there is no load to wait for.
    bool addArtLoadedListener(Listener listener);
    void removeArtLoadedListener(const Listener& listener);

    /// Counts from 1. A frame past the end shows the last.
    int currentFrame() const { return _currentFrame; }
    void setCurrentFrame(int frame);
    bool hasFrameLabel(std::string_view label) const { return _art && _art->hasFrameLabel(label); }
    void setCurrentFrameByLabel(std::string_view label);

    /// The signs of the scales do not matter.
    void updateLocalRectWithScale(double scaleX, double scaleY);

    /// Of the current frame; null while the art is loading.
    gpu::TexturePtr getTexture() const;
    /// Null, and 0, unless the current frame is animated.
    const std::vector<gpu::TexturePtr>* getTextures() const;
    int getNumTextures() const;
    /// The index counts only for an animated frame.
    const TextureInfo* getTextureInfo(int animationIndex = -1) const;
    const BitmapAlphaFlags* getBitmapAlphaFlags(int animationIndex = -1) const;

    bool currentFrameAnimated = false;
    /// The current frame's rectangle, measured from the anchor; none until the art has loaded.
    std::optional<IntRect> localRect;

private:
    void onArtLoaded();

    std::shared_ptr<ArtAsset> _art;
    int _currentFrame = 1;
    std::optional<std::string> _pendingLabel;
};

} // namespace mirel::gpurenderer
