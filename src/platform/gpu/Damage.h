#pragma once

#include "platform/gpu/DrawState.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace mirel::gpu {

/// Tells where a frame differs from the frame before, from the calls that draw each, so that a picture kept
/// from frame to frame is painted again only there.
///
/// A pixel counts as unchanged only when every call that may touch it (clears too) is the same as before,
/// comes in the same order among them, and draws from textures with the same content. Painting the damaged
/// areas with every call clipped to them therefore gives exactly the picture that a full drawing would.
///
/// Between a push and a pop of a target the calls draw into that texture, and what they draw becomes the
/// texture's content for the rest of the frame. A target whose calls begin with a clear owns what it shows
/// within that clear: what it held before is not part of its content, so draw from it only there.
class Damage {
public:
    /// Each area costs a pass over the frame's calls, and a draw call or more; as many pixels as this. A
    /// software GPU pays for the world's pixels several textures, layers and a depth test each, so that areas
    /// close around what changed, such as a toon's new picture, paint quicker than one around them all.
    static constexpr std::int64_t AREA_COST = 32 * 32;
    static constexpr std::size_t MAX_AREAS = 24;

    Damage();
    ~Damage();
    Damage(const Damage&) = delete;
    Damage& operator=(const Damage&) = delete;

    /// Answers what of a `width` x `height` screen to paint again: at most `MAX_AREAS` rectangles that do
    /// not overlap, none when nothing changed, the whole screen for the first frame or a new size.
    ///
    /// A frame may begin with calls that the last frame began with: `repeated` of them, as many as that
    /// frame's `keepAt` said, drawing from textures whose content is the same, but for the draws at the
    /// indices `redrawn` (in order), which are made anew. Only those of their part are then looked at again.
    /// `keepAt` is how many first calls of this frame the next may repeat. What lies under the calls, where
    /// they draw over a picture of their own, changed within `beneath`.
    std::vector<PixelRect> next(std::span<const DrawCommand> frame, int width, int height,
                                std::size_t repeated = 0, std::size_t keepAt = 0,
                                const std::vector<PixelRect>& beneath = {},
                                std::span<const std::size_t> redrawn = {});

    /// The next frame is painted whole.
    void forget() { _known = false; }
    /// Whether a frame has been told since the last `forget`.
    bool known() const { return _known; }

    /// The pixels of the screen that a call may touch: its quad's box, or what a clear fills; clipped to
    /// `scissor` and the screen.
    static PixelRect boundsOf(const DrawCommand& command, const std::optional<PixelRect>& scissor, int width,
                              int height);
    /// Within `bounds` (those of `boundsOf`), the pixels that a draw may change: where its texture is
    /// transparent it leaves them as they were, but for the filtering's reach. Answers `bounds` when that is
    /// not known, or when the blend mode changes a pixel even there.
    static PixelRect inkedBoundsOf(const DrawCommand& command, const PixelRect& bounds);
    /// As few rectangles as paint quickly, covering these.
    static std::vector<PixelRect> merged(const std::vector<PixelRect>& rects, int width, int height);
    /// Asked for every call and area of a frame that is painted: inline.
    static PixelRect intersection(const PixelRect& a, const PixelRect& b) {
        const int left = std::max(a.x, b.x);
        const int top = std::max(a.y, b.y);
        const int right = std::min(a.x + a.width, b.x + b.width);
        const int bottom = std::min(a.y + a.height, b.y + b.height);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    static bool intersects(const PixelRect& a, const PixelRect& b) {
        return std::max(a.x, b.x) < std::min(a.x + a.width, b.x + b.width) &&
               std::max(a.y, b.y) < std::min(a.y + a.height, b.y + b.height);
    }

private:
    /// A call that paints the screen.
    struct Item {
        std::uint64_t key;
        PixelRect bounds;
    };

    /// Goes through a frame's calls in order, and turns those that paint the screen into items.
    struct Scan;

    /// Takes up the scan where the last frame's checkpoint left it, when this frame repeats as many of its
    /// calls, and looks at the calls made anew among them, noting where they changed in `changed`; answers
    /// the call that the scan goes on from, 0 when it begins anew.
    std::size_t resume(Scan& scan, std::span<const DrawCommand> frame, int width, int height,
                       std::size_t repeated, std::span<const std::size_t> redrawn,
                       std::vector<PixelRect>& changed);
    /// Scans the frame's calls from `from` on, keeping how the scan stood after the first `keepAt` for the
    /// next frame.
    void scanKeeping(Scan& scan, std::span<const DrawCommand> frame, std::size_t from, int width, int height,
                     std::size_t keepAt);

    std::vector<PixelRect> changedBetween(std::span<const Item> before, std::span<const Item> now);
    /// At most `FEW_AREAS` boxes around the rectangles.
    static std::vector<PixelRect> fewAreas(const std::vector<PixelRect>& rects);
    /// The tiles that the rectangles touch, as rectangles of tiles.
    static std::vector<PixelRect> tiledAreas(const std::vector<PixelRect>& rects, int width, int height);
    static void joinOverlapping(std::vector<PixelRect>& areas);

    static constexpr std::size_t FEW_AREAS = 8;
    static constexpr int TILE = 32;

    std::vector<Item> _previous;
    /// The room of the frame before the last's items, taken by the next frame's.
    std::vector<Item> _spare;
    /// How the last frame's scan stood after its first `_checkpointAt` calls; after all of them, its items
    /// are `_previous`.
    std::unique_ptr<Scan> _checkpoint;
    std::size_t _checkpointAt = 0;
    bool _checkpointAtEnd = false;
    /// Kept from frame to frame, for their room: the last frame's calls by key and position, and how many
    /// of each key are matched.
    std::vector<std::pair<std::uint64_t, std::size_t>> _earlier;
    std::vector<std::size_t> _taken;
    int _width = 0;
    int _height = 0;
    bool _known = false;
};

} // namespace mirel::gpu
