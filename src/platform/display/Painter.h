#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/gpu/Pixels.h"

#include <functional>
#include <optional>
#include <vector>

/// Draws the tree in software: into bitmaps, and wherever a filter needs the pixels of a whole subtree.
namespace mirel::display {

/// Draws an object's own space through `matrix`, with its filters and clip rectangle. The colour and blend
/// mode stand in for the object's own. The context must have no transform.
void paintTree(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix,
               const ColorTransform& color = {}, BlendMode blendMode = BlendMode::NORMAL);

/// What `paintTree` paints, taken apart into the drawings that it makes one after another: the content of each
/// object, or an object that is put together by itself first (filtered, recoloured or blended as a group), each
/// with the clip that it is painted under. Painted in order onto the same pixels, the parts leave them exactly
/// as `paintTree` would, so that a large painting can be spread over several frames. The parts point into the
/// tree, which must not change while they are painted.
class TreeParts {
public:
    struct Part {
        const DisplayObject* object = nullptr;
        Matrix matrix;
        /// Within the context's pixels: every clip on the way is a rectangle of whole pixels.
        Rectangle clip;
        /// The object's own content with that alpha, or a group painted into that area.
        double alpha = 1;
        std::optional<gpu::PixelRect> group;
        ColorTransform color;
        BlendMode blendMode = BlendMode::NORMAL;
        /// The object's content revision, or for a group its tree's: a part that compares equal paints the same.
        Revision revision = 0;

        bool operator==(const Part&) const = default;
    };

    /// Takes the tree apart as `paintTree` would paint it onto that context, which must have no transform
    /// or clip. Nothing is painted.
    TreeParts(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix, const ColorTransform& color = {},
              BlendMode blendMode = BlendMode::NORMAL);

    std::size_t size() const { return _parts.size(); }
    const Part& operator[](std::size_t index) const { return _parts.at(index); }
    /// Paints a part, or only what it paints within those pixels.
    void paint(cairo_t* cairo, std::size_t index, const std::optional<gpu::PixelRect>& within = {}) const;
    /// The pixels of the context that a part may touch, as the tree was when it was taken apart.
    gpu::PixelRect reach(std::size_t index) const;

private:
    static gpu::PixelRect reachOf(const Part& part);

    std::vector<Part> _parts;
    std::vector<gpu::PixelRect> _reaches;
};

/// What `paintTree` would put on an empty area, and the same for the object without its children and filters.
gpu::Pixels rasterizeTree(const DisplayObject& object, const Matrix& matrix, const gpu::PixelRect& area);
gpu::Pixels rasterizeContent(const DisplayObject& object, const Matrix& matrix, const gpu::PixelRect& area);
/// The same pixels as `rasterizeContent`, as work that another thread can do while this one goes on: it
/// shares nothing with the tree. None for an object that cannot be painted apart from it: all but a drawing
/// of art without text and without a slice.
std::function<gpu::Pixels()> rasterizingContentApart(const DisplayObject& object, const Matrix& matrix,
                                                     const gpu::PixelRect& area);
/// What the work of `rasterizingContentApart` paints from, as text: the same wherever it paints the same
/// pixels. Empty where there is no such work.
std::string paintingApartSource(const DisplayObject& object, const Matrix& matrix,
                                const gpu::PixelRect& area);
/// From now on a block of 256 KB or more gets pages of its own, which leave the process with it: a picture's
/// pixels, and under a software GPU its texture. By default the allocator soon keeps such blocks on its heap,
/// where their pages stay resident after they are freed.
void giveLargeBlocksPagesOfTheirOwn();

/// While one lives, the heap keeps more of its free pages, which the SVG renderer's scratch takes again
/// through a painting into those pixels; `trimAfterPainting` gives them back after a large one. Its large
/// surfaces get pages of their own all the same, as every thread's large blocks do: taken from the heaps
/// meanwhile, a block of another thread (a kept picture read, a texture's storage going up aside) stayed
/// resident in its heap's free top once freed, which the allocator keeps and a trim does not give back.
class PaintingScratch {
public:
    explicit PaintingScratch(const gpu::PixelRect& surface);
    ~PaintingScratch();
    PaintingScratch(const PaintingScratch&) = delete;
    PaintingScratch& operator=(const PaintingScratch&) = delete;
};

/// Gives back the pages of the scratch that frames took since the last call for a painting into a surface of
/// its own pages; once a frame. In the first frame after one that did so with `roomy` (it has time left),
/// those of the GPU driver's storage for that frame's draws too, which the driver lets go of only as the next
/// frame draws. A smaller painting's scratch stays on the heap for the next: a trim after each picture of a
/// toon gave back the driver's pages too, which its next frame faulted in again. Answers whether it trimmed.
bool trimAfterPainting(bool roomy);

/// Whether an object must be put together by itself before it is drawn with that alpha.
bool needsGroup(const DisplayObject& object, BlendMode blendMode, double alpha);

} // namespace mirel::display
