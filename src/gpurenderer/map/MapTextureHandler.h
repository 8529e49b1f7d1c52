#pragma once

#include "base/Events.h"
#include "platform/gpu/TextureAtlas.h"

namespace mirel::gpurenderer {

/// Builds one terrain atlas from bitmaps of square 64 x 64 cells, for ground that is squished onto its tiles.
/// Dispatches "complete" after each build.
class MapTextureHandler : public EventDispatcher {
public:
    /// The cells are named after their bitmap and numbered from 0.
    void setBitmaps(const std::map<std::string, gpu::Pixels>& bitmaps);
    void setBitmap(const gpu::Pixels& bitmap) { setBitmaps({{"terrainTexture", bitmap}}); }

    /// Empty without cells.
    std::string getRandomTextureName() const;
    gpu::TexturePtr getTexture(std::string_view name) const;
    void clear();

private:
    std::optional<gpu::TextureAtlas> _atlas;
    std::vector<std::string> _cellNames;
};

} // namespace mirel::gpurenderer
