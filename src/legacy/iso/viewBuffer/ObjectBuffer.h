#pragma once

#include "foundation/IntRect.h"

#include <vector>

namespace mirel::legacy {

class IsoObj;
class IsoProjection;

/// The blitted objects of one frame of the software view that lie on screen. From their dirty flags it
/// answers the rectangles to redraw, lists the objects of a rectangle in drawing order, and picks the
/// object under a point by the alpha of its pixels. The objects belong to the view's owner.
class ObjectBuffer {
public:
    /// The least alpha, out of 255, that a pick takes.
    static int& alphaCutoff();
    static bool& allowSlicing();

    /// Both are held, not copied.
    void setContext(const IntRect& view, const IsoProjection& projection);
    void setObjects(const std::vector<IsoObj*>& objects);
    std::vector<IntRect>& getDirtyRegions();
    void drawComplete();
    void removeObj(const IsoObj& object);
    void redrawAll();
    /// Slices included, back to front. The list is reused by the next query.
    const std::vector<IsoObj*>& getObjectsInRegion(const IntRect& region);
    /// A view-local rectangle; each whole object once.
    std::vector<IsoObj*> getObjectsInRect(const IntRect& rectangle);
    /// A view-local point; null when nothing opaque enough lies under it.
    IsoObj* getObjectUnderPoint(Point point, bool applyPickable = false);
    void destroy();

    const std::vector<IsoObj*>& objects() const { return _objects; }

protected:
    void collectRegion(const IntRect& region, const std::vector<IsoObj*>& from);
    void addObjectRects();

    const IntRect* _view = nullptr;
    const IsoProjection* _projection = nullptr;
    std::vector<IsoObj*> _objects;
    IntRect _lastView;
    std::vector<IntRect> _dirtyRects;
    std::vector<IsoObj*> _region;
};

/// The lights of one frame: handed over before every update, never sliced nor sorted.
class LightBuffer : public ObjectBuffer {
public:
    void setLights(const std::vector<IsoObj*>& lights);
    const std::vector<IsoObj*>& getObjectsInRegion(const IntRect& region);
    void drawComplete();
};

} // namespace mirel::legacy
