/*
 * Renders one frame of a vector clip into bitmaps, and records where each lies within the frame.
 * The subject is the clip itself or its lone animated child, which is stepped through its frames
 * while an Easel measures and then draws it. The frame geometry needs a second pass, because it
 * depends on the union of all the measured areas. Clip and child stay on the frames last shown.
 */
#include "base/Numbers.h"
#include "foundation/IntRect.h"
#include "gpurenderer/textureAtlas/BundleDynamicAtlas.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"

namespace mirel::gpurenderer {

namespace {

using display::MovieClip;

/// How a clip is drawn into pictures.
struct Easel {
    MovieClip& subject;
    double scale;
    int margin;
    bool preserveColor;

    Matrix matrix() const { return subject.matrix().then(Matrix::scaling(scale, scale)); }

    /// Whole pixels around the current frame, measured from the art's anchor.
    IntRect measure() const {
        const auto bounds = matrix().apply(subject.localBounds().united(subject.treeInk()));
        const auto side = [this](double length) {
            // Art without extent still gets one pixel, and the largest image side caps the rest. A
            // length of 20.2 with margin 2 gives 21 + 4 = 25.
            return toInt(std::clamp<double>(std::ceil(length) + 2 * margin, 1, platform::MAX_IMAGE_SIDE));
        };
        return IntRect::fromRectangle(
            Rectangle(std::floor(bounds.x), std::floor(bounds.y), side(bounds.width), side(bounds.height)));
    }

    gpu::Pixels draw(const IntRect& area) const {
        display::BitmapData bitmap(area.getWidth(), area.getHeight(), true, 0);
        // Moves the area's corner to (margin, margin) in the bitmap: with x1 at -11 and margin 2,
        // art at -11 lands in column 2.
        bitmap.draw(subject,
                    {.matrix = matrix().then(Matrix::translation(margin - area.x1, margin - area.y1)),
                     .colorTransform = preserveColor ? subject.colorTransform() : display::ColorTransform()});
        return bitmap.premultiplied();
    }
};

MovieClip* animatedChildOf(MovieClip& clip) {
    auto* child = clip.numChildren() == 1 ? dynamic_cast<MovieClip*>(clip.getChildAt(0)) : nullptr;
    return child && child->totalFrames() > 1 ? child : nullptr;
}

/// An animation that would overflow a sheet is cut to its first picture.
int pictureCount(MovieClip& animation, double scale) {
    constexpr double SHEET_AREA =
        BundleDynamicAtlas::STATIC_SHEET_DIMENSION * BundleDynamicAtlas::STATIC_SHEET_DIMENSION;
    // The first frame's size stands for all. At 300 x 300, 46 frames take 4,140,000 of the
    // 4,194,304 pixels; with 47 the answer is 1.
    animation.gotoAndStop(1);
    const double area = animation.width() * animation.height() * scale * scale;
    return area * animation.totalFrames() > SHEET_AREA ? 1 : animation.totalFrames();
}

} // namespace

TextureItems BundleDynamicAtlas::makeTextureItems(MovieClip& clip, int frame, double scale, int margin,
                                                  bool preserveColor) {
    clip.gotoAndStop(frame);
    const auto key = frameKey(clip.name(), clip.currentFrame());
    auto* animation = animatedChildOf(clip);
    // The easel refers to the clip, so a later gotoAndStop changes what it measures and draws.
    const Easel easel{animation ? *animation : clip, scale, margin, preserveColor};

    TextureItems items;
    std::vector<IntRect> areas;
    auto whole = IntRect::getNewEmptyRect();
    const int count = animation ? pictureCount(*animation, scale) : 1;
    for (int index = 0; index < count; ++index) {
        if (animation)
            animation->gotoAndStop(index + 1);
        whole.includeRect(areas.emplace_back(easel.measure()));
        items.emplace_back(easel.draw(areas.back()), textureNameOf(key, index));
    }

    for (std::size_t index = 0; index < items.size(); ++index) {
        auto& info = items[index].textureInfo;
        info.frameName = clip.currentLabel();
        // If two pictures start at -10 and -4, the whole starts at -10 and the second gets frameX
        // -6: its frame begins 6 pixels to the left of the drawing.
        info.frameX = whole.x1 - areas[index].x1;
        info.frameY = whole.y1 - areas[index].y1;
        info.frameWidth = whole.getWidth();
        info.frameHeight = whole.getHeight();
        info.offsetX = whole.x1;
        info.offsetY = whole.y1;
    }
    return items;
}

} // namespace mirel::gpurenderer
