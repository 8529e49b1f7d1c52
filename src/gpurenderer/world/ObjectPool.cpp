/*
 * Recycles display objects in three stores: movies, still images, and particle systems grouped by
 * art id. Each request takes an object from its store and refits it, or builds a new one if the
 * store is empty. `toPool` detaches an object and files it by its type, and one count across all
 * stores is held to the maximum.
 */
#include "gpurenderer/world/ObjectPool.h"

#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/PoolableImages.h"
#include "platform/Xml.h"
#include "platform/gpu/ParticleSystem.h"

namespace mirel::gpurenderer {

namespace {

/// One particle that has no size and no life. Every number left out is 0.
constexpr std::string_view EMPTY_PARTICLE_CONFIG_XML = R"(<particleEmitterConfig>
    <startColor red="0" green="0" blue="0" alpha="1"/>
    <finishColor red="1" green="0" blue="0" alpha="0"/>
    <maxParticles value="1"/>
    <duration value="0"/>
    <blendFuncSource value="770"/>
    <blendFuncDestination value="1"/>
</particleEmitterConfig>)";

} // namespace

template <class T>
std::shared_ptr<T> ObjectPool::take(std::vector<std::shared_ptr<T>>& held) {
    // Null tells the caller to build a new object; the count drops only when something is really
    // taken.
    if (held.empty())
        return nullptr;
    auto object = std::move(held.back());
    held.pop_back();
    --_curSize;
    return object;
}

std::shared_ptr<PoolableAnimatedImage>
ObjectPool::movieFromPool(const std::vector<gpu::TexturePtr>& textures) {
    auto movie = take(_movies);
    if (!movie)
        return std::make_shared<PoolableAnimatedImage>(textures);
    movie->reset(textures);
    return movie;
}

std::shared_ptr<ScalableImage> ObjectPool::imageFromPool(gpu::TexturePtr texture) {
    auto image = take(_images);
    if (!image)
        return std::make_shared<ScalableImage>(std::move(texture));
    image->setTexture(std::move(texture));
    // The image still has the size of the texture it showed before.
    image->readjustSize();
    return image;
}

std::shared_ptr<gpu::ParticleSystem> ObjectPool::particleSystemFromPool(const ArtAssetInstance& art) {
    // A system keeps its configuration, so it is reused only for the same art; just the texture
    // and the running state are renewed.
    if (auto system = take(_particles[art.artAsset()->artAssetId()])) {
        system->setTexture(art.getTexture());
        system->reset();
        return system;
    }
    if (const auto* info = art.getTextureInfo(); info && info->extraData)
        return std::make_shared<gpu::ParticleSystem>(*info->extraData, art.getTexture());
    return std::make_shared<gpu::ParticleSystem>(*platform::parseXml(EMPTY_PARTICLE_CONFIG_XML),
                                                 art.getTexture());
}

void ObjectPool::toPool(std::shared_ptr<gpu::DisplayObject> object, const std::string& key) {
    // Comes before the size test, so that an object the full pool drops also loses its parent and
    // listeners. `object` must not be null.
    object->removeAllEventListeners();
    object->removeFromParent();
    if (_curSize >= _maxSize)
        return;

    if (auto image = std::dynamic_pointer_cast<ScalableImage>(object)) {
        image->setFilter(nullptr);
        // A movie is a `ScalableImage` too. Without this test it would be filed with the still
        // images and handed out as one.
        if (auto movie = std::dynamic_pointer_cast<PoolableAnimatedImage>(image))
            _movies.push_back(std::move(movie));
        else
            _images.push_back(std::move(image));
    } else if (auto system = std::dynamic_pointer_cast<gpu::ParticleSystem>(object)) {
        _particles[key].push_back(std::move(system));
    } else {
        // Other types are not kept, and returning here leaves them out of the count.
        return;
    }
    ++_curSize;
}

// Assigning a fresh pool empties the stores and the count together and keeps the maximum.
void ObjectPool::clear() {
    *this = ObjectPool(_maxSize);
}

} // namespace mirel::gpurenderer
