#pragma once

#include "platform/display/RasterCache.h"
#include "platform/gpu/DrawState.h"

namespace mirel::gpu {
class Renderer;
}

namespace mirel::display {

/// Draws the tree on the GPU: one quad for each object with content, or for each filtered subtree.
class Compositor {
public:
    void draw(gpu::Renderer& renderer, const DisplayObject& root);
    /// Rasterises ahead, until the deadline, what drawing the object would need if it stood under `parent`
    /// as that is now, within `screen`. Answers whether all of it is ready.
    bool prepare(const DisplayObject& object, const DisplayObject& parent, const Rectangle& screen,
                 const std::function<double()>& msLeft);

    std::uint64_t rasterCount() const { return _cache.rasterCount(); }
    /// In place of a drawing that would be the last one again.
    void keepShown() { _cache.keepShown(); }
    /// Whether drawing the same tree again would make the same calls.
    bool settled() const { return _cache.settled(); }

private:
    /// How and where an object is drawn, all its ancestors taken into account.
    struct Context {
        Matrix matrix;
        ColorTransform color;
        Rectangle clip;
    };

    void drawObject(const DisplayObject& object, const Context& parent);
    void drawParts(const DisplayObject& object, const Context& context);
    void drawGroup(const DisplayObject& object, const Context& context, const Rectangle& area);
    void drawRaster(const DisplayObject& object, RasterCache::Subject subject, const Context& context,
                    BlendMode blendMode);
    void submit(gpu::BaseTexture* texture, gpu::Quad quad, std::uint32_t argb, const Context& context,
                gpu::DrawState state);
    gpu::BaseTexture& groupTarget();

    gpu::Renderer* _renderer = nullptr;
    RasterCache _cache;
    /// As large as the screen; one for each depth at which groups have been nested.
    std::vector<std::unique_ptr<gpu::BaseTexture>> _groupTargets;
    std::size_t _groupDepth = 0;
    /// While preparing, nothing is drawn: the pictures are only made, in the time that this tells.
    const std::function<double()>* _msLeft = nullptr;
    bool _prepared = true;
};

} // namespace mirel::display
