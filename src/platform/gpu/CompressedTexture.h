#pragma once

#include "base/Result.h"
#include "platform/gpu/BaseTexture.h"
#include "platform/gpu/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace mirel::gpu {

/// The content of a texture file: a transparent sheet with separately compressed patches, so that the baker
/// can arrange pictures anew without compressing them again. Positions and sizes are texels.
struct CompressedTexture {
    struct Patch {
        /// Holds compressed texels of its own.
        Patch(const PixelRect& area, std::string data);
        /// Compressed texels that lie within `file`, which it keeps.
        Patch(const PixelRect& area, std::shared_ptr<const std::string> file, std::string_view data);

        PixelRect area;
        /// The compressed texels, within `held`.
        std::string_view data;
        std::shared_ptr<const std::string> held;
    };

    static constexpr int MAX_SIDE = 4096;

    /// Makes the data of a patch.
    static std::string compress(const Pixels& pixels);
    /// Checks the whole file, but inflates nothing. The patches keep the file and lie within it: a sheet's
    /// file stays loaded for a while, and a copy of its patches beside it would hold it twice meanwhile.
    static Result<CompressedTexture> decode(std::shared_ptr<const std::string> file);
    /// The same from a copy of `bytes`.
    static Result<CompressedTexture> decode(std::string_view bytes);

    std::string encode() const;
    /// Hands each patch over inflated, a batch of them at a time, so that the whole sheet never lies in
    /// memory; or cut to bands of `bandRows` rows, as a `BaseTexture::PatchSource` does, each patch inflated
    /// once and held only while the bands that it overlaps go by.
    void inflate(const BaseTexture::PatchSink& sink, int bandRows = 0) const;
    Pixels inflate() const;
    /// A mipmapped texture, inflated when it is first drawn.
    TexturePtr toTexture() &&;

    int width = 0;
    int height = 0;
    int texelsPerPixel = 1;
    std::vector<Patch> patches;
};

} // namespace mirel::gpu
