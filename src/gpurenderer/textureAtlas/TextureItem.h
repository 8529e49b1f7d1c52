#pragma once

#include "gpurenderer/textureAtlas/BitmapAlphaFlags.h"

#include <memory>
#include <string_view>

namespace mirel::platform {
struct XmlNode;
}

namespace mirel::gpurenderer {

/// The name of one frame of an art id, counted from 1: "tree_3".
std::string frameKey(std::string_view artId, int frame);
/// The name of one picture of a frame, counted from 0: "tree_3_00000".
std::string textureNameOf(std::string_view frameKey, int animationIndex);
/// What the names of a frame's pictures, and no others, begin with.
std::string animationPrefix(std::string_view frameKey);
std::string frameKeyOfTexture(std::string_view textureName);

/// What is kept of a picture once its pixels have gone to the GPU.
struct TextureInfo {
    std::string textureName;
    /// The frame's label, if it has one.
    std::string frameName;
    /// The untrimmed frame, measured from the drawing's top left.
    int frameX = 0;
    int frameY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    /// The frame's top left, measured from the art's anchor.
    double offsetX = 0;
    double offsetY = 0;
    int frameNumber = 1;
    /// The mask of the trimmed drawing.
    std::shared_ptr<const BitmapAlphaFlags> flags;
    /// The particle configuration of an effect.
    std::shared_ptr<const platform::XmlNode> extraData;
};

/// A picture on its way into an atlas.
struct TextureItem {
    /// Takes the mask from the bitmap.
    TextureItem(gpu::Pixels bitmap, TextureInfo info);
    /// An untrimmed picture whose anchor is its top left.
    TextureItem(gpu::Pixels bitmap, std::string textureName);
    /// A picture whose pixels are kept elsewhere; it can only be laid out.
    TextureItem(int width, int height, TextureInfo info);

    const std::string& textureName() const { return textureInfo.textureName; }

    gpu::Pixels graphic;
    TextureInfo textureInfo;
    /// Where the drawing lies on its sheet.
    gpu::PixelRect placement;
};

using TextureItems = std::vector<TextureItem>;
/// The items that were placed on one texture.
using Sheet = std::vector<TextureItem*>;

/// Lets the packers, which place items without owning them, work on a list.
Sheet pointersTo(TextureItems& items);

} // namespace mirel::gpurenderer
