#pragma once

#include "base/Instances.h"
#include "gpurenderer/textureAtlas/BundleDynamicAtlas.h"

namespace mirel::gpurenderer {

using Textures = std::vector<gpu::TexturePtr>;

/// Finds textures by art id and frame. Frames count from 1.
class ITextureManager {
public:
    virtual ~ITextureManager() = default;

    /// Replaces what the frame had.
    virtual gpu::TexturePtr setTextureFromBitmapData(std::string_view artId, int frame,
                                                     gpu::Pixels bitmap) = 0;
    /// The frame's first picture, or null.
    virtual gpu::TexturePtr getTextureById(std::string_view artId, int frame) = 0;
    virtual void clearTexture(const std::string& frameKey) = 0;
    virtual void addBundledAssets(const BundledAtlasContext& atlases) = 0;
};

/// Holds the textures of all the art of the current place.
class SimpleTextureManager : public ITextureManager, public Singleton<SimpleTextureManager> {
public:
    gpu::TexturePtr setTextureFromBitmapData(std::string_view artId, int frame, gpu::Pixels bitmap) override;
    gpu::TexturePtr getTextureById(std::string_view artId, int frame) override;
    void clearTexture(const std::string& frameKey) override { _cache.erase(frameKey); }
    void addBundledAssets(const BundledAtlasContext& atlases) override { _atlases.add(atlases); }

    /// Throws when the frame has an atlas already.
    void setTexturesFromAtlas(std::string_view artId, int frame, AtlasPtr atlas);
    /// All the pictures of the frame; null when nothing holds it.
    const Textures* getAnimatedTexturesById(std::string_view artId, int frame);
    AtlasPtr getTextureAtlasByArtId(std::string_view artId, int frame) const;
    void clear();

private:
    StringMap<Textures> _cache;
    BundledAtlasContext _atlases;
};

} // namespace mirel::gpurenderer
