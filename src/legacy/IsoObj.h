#pragma once

#include "base/Numbers.h"
#include "base/Tracked.h"
#include "foundation/IntRect.h"
#include "foundation/Vector3.h"
#include <vector>

namespace mirel::display {
class BitmapData;
}

namespace mirel::legacy {

/// One drawable object of the software view: a bitmap at a rectangle of projection space, with its place in
/// the drawing order. A wide one can be cut into upright slices that sort by themselves.
class IsoObj : public Tracked {
public:
    IsoObj();
    IsoObj(const IsoObj&) = delete;

    /// Works out `projectionRect` and `onScreen`. Answers true when the object has just left the view.
    bool resolveScreenPosition(const IntRect& view);

    /// Cuts slices of at most that many pixels, with a cut at the sort point. They sort a row further back
    /// for each step away from it.
    void sliceObjectForSort(int sliceSize);

    virtual void calcTopViewModeIdx() {}
    virtual void calcSideViewModeIdx() {}
    /// Rebuilds `data`.
    virtual void compileDraw() {}
    /// Where the sort point lies, as a fraction of the width.
    virtual double getSortOffset() const { return 0.5; }
    virtual bool showSlices() const { return false; }

    bool isLight = false;
    double sortIndex = NOT_A_NUMBER;
    /// The part of `sortIndex` that comes from height.
    double nudgeSortIndex = NOT_A_NUMBER;
    bool onScreen = false;
    bool blitDirty = true;
    bool isPlacement = false;
    std::shared_ptr<display::BitmapData> data;
    bool isScenery = false;
    bool hasBlendMode = false;
    std::string blendMode;
    /// Itself, or the object that it is a slice of.
    IsoObj* owner = this;
    bool canSlice = false;
    bool pickable = false;
    bool noSort = false;
    bool bitmapDirty = false;
    bool hasSlices = false;
    std::vector<std::unique_ptr<IsoObj>> largeObjectSlices;
    /// The column of `data` at which a slice begins.
    int bitmapOffetX = 0;
    Vector3 worldLoc;
    IntRect localRect;
    IntRect projectionRect;
    Point projectionPoint;
    IntRect lastDrawRect;

protected:
    /// Keeps objects on one spot apart in the drawing order.
    const double _sortShift;

private:
    void addSlice(int x, int width, int rowsBack);
};

} // namespace mirel::legacy
