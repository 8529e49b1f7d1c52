#pragma once

#include "base/Text.h"
#include "platform/gpu/Texture.h"

namespace mirel::gpu {
class DisplayObject;
class ParticleSystem;
} // namespace mirel::gpu

namespace mirel::gpurenderer {

class ArtAssetInstance;
class PoolableAnimatedImage;
class ScalableImage;

/// Keeps the display objects of visuals that left the screen, for those that enter it.
class ObjectPool {
public:
    static constexpr int DEFAULT_SIZE = 5000;

    explicit ObjectPool(int maxSize = DEFAULT_SIZE) : _maxSize(maxSize) {}

    std::shared_ptr<PoolableAnimatedImage> movieFromPool(const std::vector<gpu::TexturePtr>& textures);
    std::shared_ptr<ScalableImage> imageFromPool(gpu::TexturePtr texture);
    /// Art without a particle configuration gets a system that emits nothing.
    std::shared_ptr<gpu::ParticleSystem> particleSystemFromPool(const ArtAssetInstance& art);

    /// `key` is the art id of a particle system. A full pool drops the object.
    void toPool(std::shared_ptr<gpu::DisplayObject> object, const std::string& key = {});

    int size() const { return _curSize; }
    /// Lets go of everything, and so of the textures that it shows.
    void clear();

private:
    template <class T>
    std::shared_ptr<T> take(std::vector<std::shared_ptr<T>>& held);

    int _maxSize;
    int _curSize = 0;
    std::vector<std::shared_ptr<PoolableAnimatedImage>> _movies;
    std::vector<std::shared_ptr<ScalableImage>> _images;
    StringMap<std::vector<std::shared_ptr<gpu::ParticleSystem>>> _particles;
};

} // namespace mirel::gpurenderer
