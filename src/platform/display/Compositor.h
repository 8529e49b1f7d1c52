#pragma once

#include "base/SpareRoom.h"
#include "platform/display/RasterCache.h"
#include "platform/gpu/DrawState.h"

#include <cmath>
#include <unordered_map>

namespace mirel::gpu {
class Renderer;
}

namespace mirel::display {

/// Draws the tree on the GPU: one quad for each object with content, or for each filtered subtree.
///
/// A container whose subtree and place on the screen are as they were in the last drawing is not walked
/// again: the calls that it made then are made again, and its pictures count as shown.
class Compositor {
public:
    void draw(gpu::Renderer& renderer, const DisplayObject& root);
    /// Rasterises ahead, until the deadline, what drawing the object would need if it stood under `parent`
    /// as that is now, within `screen`. Answers whether all of it is ready.
    bool prepare(const DisplayObject& object, const DisplayObject& parent, const Rectangle& screen,
                 const std::function<double()>& msLeft);

    std::uint64_t rasterCount() const { return _cache.rasterCount(); }
    std::uint64_t paintedApartCount() const { return _cache.paintedApartCount(); }
    /// In place of a drawing that would be the last one again.
    void keepShown() { _cache.keepShown(); }
    /// See `RasterCache::forget`.
    void forgetPictures(const DisplayObject& tree) { _cache.forget(tree); }
    /// See `RasterCache::forgetUnshown`.
    void forgetUnshownPictures() { _cache.forgetUnshown(); }
    /// Whether drawing the same tree again would make the same calls.
    bool settled() const { return _cache.settled(); }
    /// Of the last drawing: the containers walked, and those whose calls were taken from the drawing before.
    std::size_t walked() const { return _walked; }
    std::size_t repeated() const { return _repeated; }

private:
    /// How and where an object is drawn, all its ancestors taken into account.
    struct Context {
        Matrix matrix;
        ColorTransform color;
        Rectangle clip;

        bool operator==(const Context&) const = default;
    };
    /// How far a subtree may move on the screen, from where it was drawn, and still make the same calls: while
    /// all its pictures lie on whole pixels and would round to the same ones, none is cut by a clip that moves
    /// with it, and none comes to the edge of what is shown.
    struct Shift {
        double left = -INFINITY;
        double right = INFINITY;
        double up = -INFINITY;
        double down = INFINITY;

        bool allows(Point by) const { return by.x >= left && by.x < right && by.y >= up && by.y < down; }
        void forbid() { left = up = INFINITY; }
        void limit(const Shift& other);
        Shift moved(Point by) const { return {left - by.x, right - by.x, up - by.y, down - by.y}; }
    };
    /// What a container drew in a drawing: its calls, the objects whose pictures they show, and what the
    /// containers inside it drew, which come just before it among the drawing's containers.
    struct Kept {
        const DisplayObject* container = nullptr;
        Revision tree = 0;
        Context context;
        BlendMode blendMode = BlendMode::NORMAL;
        /// Groups nested around it, which choose the targets that it draws into.
        std::size_t groupDepth = 0;
        std::size_t firstCall = 0;
        std::size_t endCall = 0;
        std::size_t firstShown = 0;
        std::size_t endShown = 0;
        std::size_t firstInside = 0;
        Shift shift;
    };
    /// The calls of a drawing, and all that they show.
    struct Calls {
        std::vector<gpu::DrawCommand> calls;
        std::vector<const DisplayObject*> shown;
        /// Each container when its drawing ended, and where it stands among them.
        std::vector<Kept> kept;
        /// Each container and where it stands in `kept`, sorted by `sort` once the drawing ends: a map's
        /// nodes, made and freed for every container of every frame, cost more than the searches.
        std::vector<std::pair<const DisplayObject*, std::size_t>> index;
        /// Where the calls of an object that fades over those before it begin.
        std::optional<std::size_t> shadedAt;

        void clear();
        void add(const Kept& kept);
        void sort();
        /// Where the container stands in `kept`, its last drawing if it was drawn twice.
        std::optional<std::size_t> find(const DisplayObject* container) const;
    };

    void drawObject(const DisplayObject& object, const Context& parent);
    /// Makes the calls of the container's last drawing again, when it would make the same now.
    bool repeat(const DisplayObject& container, const Context& context);
    void drawParts(const DisplayObject& object, const Context& context);
    void drawGroup(const DisplayObject& object, const Context& context, const Rectangle& area);
    void drawRaster(const DisplayObject& object, RasterCache::Subject subject, const Context& context,
                    BlendMode blendMode);
    void submit(gpu::BaseTexture* texture, gpu::Quad quad, std::uint32_t argb, const Context& context,
                gpu::DrawState state);
    gpu::BaseTexture& groupTarget();
    /// Lets go of the targets of the depths at which the last drawing drew no group.
    void letGoOfUnusedGroupTargets();
    /// The calls wait for the end of the drawing, so that a later one may take them again.
    void call(gpu::DrawCommand command) { _now.calls.push_back(std::move(command)); }

    gpu::Renderer* _renderer = nullptr;
    RasterCache _cache;
    /// As large as the screen; one for each depth at which the last drawing nested groups.
    std::vector<std::unique_ptr<gpu::BaseTexture>> _groupTargets;
    std::size_t _groupDepth = 0;
    /// While preparing, nothing is drawn: the pictures are only made, in the time that this tells.
    const std::function<double()>* _msLeft = nullptr;
    bool _prepared = true;
    /// The frame has no room for more of them.
    bool _outOfRoom = false;
    Calls _now;
    Calls _last;
    /// The room of both drawings' calls, shown objects and containers, which a frame with a large window
    /// open would otherwise leave to them for good; by the clock, as pictures unseen are forgotten.
    SpareRoom<3> _room{30'000};
    /// Of the container being walked.
    Shift _shift;
    std::size_t _walked = 0;
    std::size_t _repeated = 0;
};

} // namespace mirel::display
