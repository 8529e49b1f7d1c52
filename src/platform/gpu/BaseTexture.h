#pragma once

#include "platform/gpu/Pixels.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirel::gpu {

class Renderer;

/// One picture on the GPU: something to draw from, or with `renderTarget()` something to draw into.
///
/// Making one needs no GPU context: its pixels go up when it is first drawn, and are then released.
class BaseTexture {
public:
    /// Makes the pixels, which must have the texture's size, at the moment they are needed.
    using PixelSource = std::function<Pixels()>;
    /// Takes a rectangle of the texture: `area.width` times `area.height` pixels, row by row.
    using PatchSink = std::function<void(const PixelRect& area, const std::uint32_t* pixels)>;
    /// Hands the pixels over a rectangle at a time, at the moment they are needed; what no rectangle covers
    /// stays transparent. So a large picture never lies in memory whole beside its copy on the GPU. With
    /// `bandRows` above 0 the rectangles come cut to bands of that many rows, band after band from the top,
    /// so that a band is whole once a rectangle of a later one comes; within a band they come in the order
    /// they would whole, a later one over an earlier.
    using PatchSource = std::function<void(const PatchSink& sink, int bandRows)>;

    /// A source of rectangles that `patches` hands over whole, in their order, each time it is called: asked
    /// for bands, it is called once a band. For rectangles that lie in memory already.
    static PatchSource patchesInTurn(int height, std::function<void(const PatchSink&)> patches);
    /// Hands over the rows of a rectangle that fall within the band of `rows` rows from `top`, if any.
    static void cutToBand(const PixelRect& area, const std::uint32_t* pixels, int top, int rows,
                          const PatchSink& sink);

    explicit BaseTexture(Pixels pixels, bool mipmapped = false);
    BaseTexture(int width, int height, PixelSource source, bool mipmapped);
    BaseTexture(int width, int height, PatchSource patches, bool mipmapped);
    ~BaseTexture();
    BaseTexture(const BaseTexture&) = delete;
    BaseTexture& operator=(const BaseTexture&) = delete;

    /// A transparent texture for `Renderer::pushTarget`.
    static std::unique_ptr<BaseTexture> renderTarget(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    bool mipmapped() const { return _mipmapped; }

    /// Takes new content, of any size.
    void replace(Pixels pixels);

    /// Differs for every texture ever made and for each new content of one, so that a kept picture knows
    /// what to paint again.
    std::uint64_t contentKey() const { return _serial << 20 ^ _version; }
    /// Counts every new content of any texture, and every texture let go from the GPU: while it stands
    /// still, what was drawn from textures would look the same drawn again.
    static std::uint64_t changeCount() { return _changeCount; }

    /// Texels are told apart from transparent ones in cells of this many a side.
    static constexpr int INK_CELL = 16;
    /// The cells of `texels` (a rectangle of the texture) that hold a texel other than transparent, as the
    /// rectangle of texels that they cover; empty when there are none. None while that is not known: before
    /// the texture is uploaded, for patches, for a render target and once something was drawn into it.
    std::optional<PixelRect> inkWithin(const PixelRect& texels) const;
    /// Within `texels`, the box of the texels other than transparent, to a texel; empty when there are
    /// none, and none while that is not known, as for `inkWithin`.
    std::optional<PixelRect> exactInkWithin(const PixelRect& texels) const;
    /// Whether every texel of the cells of `texels` is known to be wholly opaque; false while the ink is not
    /// known.
    bool opaqueWithin(const PixelRect& texels) const;
    /// The wholly opaque cells among those of `texels`, as rectangles of texels that do not overlap, within
    /// the texture; none while the ink is not known.
    const std::vector<PixelRect>& opaqueAreasWithin(const PixelRect& texels) const;
    /// Whether every texel of `texels` is known to be wholly opaque, to a texel: for a picture opaque but for
    /// a rim of a texel or two, as a drawing's margin leaves, whose cells at the edge are not wholly opaque.
    /// False while the ink is not known.
    bool opaqueToTheTexel(const PixelRect& texels) const;
    /// The part of `texels` that `opaqueToTheTexel` knows to be wholly opaque: all of them but those in the
    /// rim. Empty while the ink is not known, or where the rim is deeper.
    PixelRect opaqueToTheTexelWithin(const PixelRect& texels) const;

private:
    friend class Renderer;

    void release();
    /// Notes which cells of the pixels, the texture's content, have ink, and which are wholly opaque.
    void findInk(const Pixels& pixels);
    /// Notes the ink of a row of a cell's texels, from `begin` to `end` of `row`, its `rowInCell`th; answers
    /// whether all of them are wholly opaque.
    bool noteRowOfCell(const std::uint32_t* row, int begin, int end, int rowInCell, std::size_t cell);
    /// Of the texels from `begin` to `end` of row `y` that are not wholly opaque, takes the depth from the
    /// nearest edge into `deepest`, and answers whether all of them lie within the rim, up to the first that
    /// does not.
    bool withinRim(const std::uint32_t* row, int begin, int end, int y, int& deepest) const;
    /// The columns and rows of cells, from the first to past the last, that hold `texels`.
    std::array<int, 4> cellsOf(const PixelRect& texels) const;

    static inline std::uint64_t _changeCount = 0;

    int _width;
    int _height;
    bool _mipmapped;
    /// Both empty for a render target, and once uploaded.
    PixelSource _source;
    PatchSource _patches;
    /// On a software GPU, whose textures lie in the process's memory, a mipmapped sheet that is drawn only
    /// small holds its levels from the second on, and its source to make the first when a draw needs it.
    PatchSource _firstLevelLater;
    /// On a software GPU too, a mipmapped sheet whose draws sample only its first level holds that level
    /// alone, until a draw shrinks it further.
    bool _levelsLater = false;
    /// Set while a GPU context holds this texture.
    Renderer* _renderer = nullptr;
    unsigned _handle = 0;
    unsigned _framebuffer = 0;
    std::uint64_t _serial;
    std::uint64_t _version = 0;
    /// One flag a cell, by rows; empty while unknown.
    std::vector<bool> _ink;
    /// One flag a cell, as `_ink`: every texel of the cell wholly opaque.
    std::vector<bool> _opaque;
    /// For each cell with ink, the box of its texels other than transparent, from its top left: left, top,
    /// right and bottom.
    std::vector<std::array<std::uint8_t, 4>> _inkBoxes;
    int _inkColumns = 0;
    /// How many texels from each edge inwards every texel is wholly opaque, when that is at most `RIM`, else
    /// none; none while the ink is not known.
    static constexpr int RIM = 2;
    std::optional<int> _opaqueInset;
    /// The last few questions of a kind and their answers: a picture is drawn the same way frame after
    /// frame, and an atlas's quads draw few parts of it, such as the mist's clouds.
    template <class Answer>
    class Answers {
    public:
        static constexpr std::size_t KEPT = 8;
        const Answer* find(const PixelRect& asked) const {
            const auto found = std::ranges::find(_kept, asked, &std::pair<PixelRect, Answer>::first);
            return found != _kept.end() ? &found->second : nullptr;
        }
        /// Where to put the answer to `asked`, in place of the oldest once there are `KEPT`.
        Answer& keep(const PixelRect& asked) {
            auto& kept = _kept.size() < KEPT ? _kept.emplace_back() : _kept[_next++ % KEPT];
            kept.first = asked;
            return kept.second;
        }
        void clear() { _kept.clear(); }

    private:
        std::vector<std::pair<PixelRect, Answer>> _kept;
        std::size_t _next = 0;
    };
    mutable Answers<PixelRect> _inkAnswers;
    mutable Answers<PixelRect> _exactInkAnswers;
    mutable Answers<std::vector<PixelRect>> _opaqueAnswers;
};

} // namespace mirel::gpu
