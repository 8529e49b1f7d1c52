/*
 * Answers texture lookups from a cache of picture lists by frame key, and falls back on the
 * atlases when the cache has no entry. Pictures found in a frame's atlas are copied into the
 * cache, so a change of atlas must also drop the cached entry.
 */
#include "gpurenderer/art/SimpleTextureManager.h"

namespace mirel::gpurenderer {

gpu::TexturePtr SimpleTextureManager::setTextureFromBitmapData(std::string_view artId, int frame,
                                                               gpu::Pixels bitmap) {
    auto texture = gpu::Texture::fromPixels(std::move(bitmap));
    // The cache is asked first, so this bitmap also hides an atlas that the frame may have.
    _cache[frameKey(artId, frame)] = {texture};
    return texture;
}

void SimpleTextureManager::setTexturesFromAtlas(std::string_view artId, int frame, AtlasPtr atlas) {
    const auto key = frameKey(artId, frame);
    if (_atlases.hasTextureAtlas(key))
        throw std::runtime_error("Asset " + key + " already defined for textureAtlas.");
    _atlases.setTextureAtlas(key, std::move(atlas));
    _cache.erase(key);
}

gpu::TexturePtr SimpleTextureManager::getTextureById(std::string_view artId, int frame) {
    if (const auto* textures = getAnimatedTexturesById(artId, frame))
        return textures->empty() ? nullptr : textures->front();
    // Reached only when the frame has neither cache entry nor atlas of its own; this atlas is
    // filed under the bare art id.
    const auto atlas = _atlases.getTextureAtlas(artId);
    return atlas ? atlas->getTexture(frameKey(artId, frame)) : nullptr;
}

const Textures* SimpleTextureManager::getAnimatedTexturesById(std::string_view artId, int frame) {
    const auto key = frameKey(artId, frame);
    if (const auto cached = _cache.find(key); cached != _cache.end())
        return &cached->second;
    const auto atlas = _atlases.getTextureAtlas(key);
    // An empty list is cached too, and is not null.
    return atlas ? &(_cache[key] = atlas->getTextures(animationPrefix(key))) : nullptr;
}

AtlasPtr SimpleTextureManager::getTextureAtlasByArtId(std::string_view artId, int frame) const {
    auto atlas = _atlases.getTextureAtlas(frameKey(artId, frame));
    return atlas ? atlas : _atlases.getTextureAtlas(artId);
}

void SimpleTextureManager::clear() {
    _cache.clear();
    _atlases.dispose();
}

} // namespace mirel::gpurenderer
