/*
 * Works out where an object lies in the view and cuts wide ones into slices. Slicing reads
 * `projectionRect` and `sortIndex`, so both must be set first.
 */
#include "legacy/IsoObj.h"

#include "base/Instances.h"

namespace mirel::legacy {
namespace {

struct ShiftCounter : Singleton<ShiftCounter> {
    std::uint8_t next = 0;
};

} // namespace

// The counter is one byte and wraps after 255, so shifts run from 0 to 0.0255 and then repeat.
IsoObj::IsoObj() : _sortShift(ShiftCounter::instance().next++ / 10000.0) {}

bool IsoObj::resolveScreenPosition(const IntRect& view) {
    projectionRect = IntRect::fromRectangle(localRect.rect().translated(projectionPoint));
    const bool wasOnScreen = std::exchange(onScreen, projectionRect.doesInterSect(view));
    // An object that comes into view must be drawn again; one outside it has nothing to draw.
    blitDirty = onScreen && (blitDirty || !wasOnScreen);
    return wasOnScreen && !onScreen;
}

void IsoObj::sliceObjectForSort(int sliceSize) {
    hasSlices = true;
    largeObjectSlices.clear();

    const int width = projectionRect.getWidth();
    const int span = toInt(width * getSortOffset());
    // The first slice takes the remainder, so that a cut falls on the sort point. For a width of
    // 200, an offset of 0.5 and slices of 64, the span is 100: the slices are 36, 64, 64 and 36
    // wide, and sort 1, 0, 0 and 1 rows back.
    int sliceWidth = span % sliceSize > 0 ? span % sliceSize : sliceSize;
    int step = 1 - toInt(static_cast<double>(span) / sliceSize + 0.999);
    bool passedSortPoint = false;

    for (int x = 0; x < width; sliceWidth = std::min(sliceSize, width - x)) {
        addSlice(x, sliceWidth, std::abs(step));
        x += sliceWidth;

        // The slices on both sides of the sort point sort like the object itself.
        if (step == 0 && !passedSortPoint)
            passedSortPoint = true;
        else
            ++step;
    }
}

void IsoObj::addSlice(int x, int width, int rowsBack) {
    auto& slice = *largeObjectSlices.emplace_back(std::make_unique<IsoObj>());
    // The slice shares the owner's bitmap and copies the rest, so later changes to the owner need
    // a new cut.
    slice.owner = this;
    slice.pickable = pickable;
    slice.data = data;
    slice.blendMode = blendMode;
    slice.hasBlendMode = hasBlendMode;
    slice.bitmapOffetX = x;
    slice.projectionRect = {projectionRect.x1 + x, projectionRect.y1, projectionRect.x1 + x + width,
                            projectionRect.y2};
    slice.sortIndex = sortIndex - rowsBack;
    slice.nudgeSortIndex = nudgeSortIndex;
}

} // namespace mirel::legacy
