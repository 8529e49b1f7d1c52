/*
 * Builds the names that tie pictures to frames, and the items that carry a picture, its
 * description and its placement through the layout.
 */
#include "gpurenderer/textureAtlas/TextureItem.h"

#include <fmt/format.h>

namespace mirel::gpurenderer {

std::string frameKey(std::string_view artId, int frame) {
    return fmt::format("{}_{}", artId, frame);
}

// The padding keeps names in index order when they are sorted as text; without it, 10 would come
// before 2.
std::string textureNameOf(std::string_view frameKey, int animationIndex) {
    return fmt::format("{}_{:05}", frameKey, animationIndex);
}

std::string animationPrefix(std::string_view frameKey) {
    return fmt::format("{}_00", frameKey);
}

std::string frameKeyOfTexture(std::string_view textureName) {
    // The name tree_3_00002 gives tree_3. A name without an underscore, or with its only one in
    // front, comes back whole.
    const auto key = textureName.substr(0, textureName.rfind('_'));
    return std::string(key.empty() ? textureName : key);
}

TextureItem::TextureItem(gpu::Pixels bitmap, TextureInfo info)
    : TextureItem(bitmap.width, bitmap.height, std::move(info)) {
    // The mask is read from graphic, so the pixels have to be moved in first.
    graphic = std::move(bitmap);
    textureInfo.flags = std::make_shared<BitmapAlphaFlags>(graphic);
}

TextureItem::TextureItem(gpu::Pixels bitmap, std::string textureName)
    : TextureItem(std::move(bitmap), TextureInfo{.textureName = std::move(textureName)}) {
    textureInfo.frameWidth = graphic.width;
    textureInfo.frameHeight = graphic.height;
}

TextureItem::TextureItem(int width, int height, TextureInfo info)
    : textureInfo(std::move(info)), placement{0, 0, width, height} {}

// The pointers go stale once the list reallocates.
Sheet pointersTo(TextureItems& items) {
    Sheet pointers;
    for (auto& item : items)
        pointers.push_back(&item);
    return pointers;
}

} // namespace mirel::gpurenderer
