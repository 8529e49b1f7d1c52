/*
 * Tracks which blitted objects are on screen and which parts of the view they make stale.
 * setContext comes first; then, for each frame, setObjects updates and filters the objects,
 * getDirtyRegions gives the rectangles, the region queries list what to draw in them, and
 * drawComplete settles the flags. Dirty rectangles gather from several methods until drawComplete
 * clears them. LightBuffer follows the same course with simpler rules and forgets its objects
 * after each frame.
 */
#include "legacy/iso/viewBuffer/ObjectBuffer.h"

#include "base/Instances.h"
#include "engine/display/ViewModeEnum.h"
#include "legacy/IsoObj.h"
#include "legacy/IsoView.h"
#include "legacy/iso/projection/IsoProjection.h"
#include "platform/display/BitmapData.h"

#include <cmath>
#include <unordered_set>

namespace mirel::legacy {

using engine::ViewModeEnum;

namespace {

/// Shared by every object buffer.
struct PickingSettings : Singleton<PickingSettings> {
    int alphaCutoff = 48;
    bool allowSlicing = false;
};

} // namespace

// Returns a reference into the shared settings, so a write through it changes picking for every
// buffer.
int& ObjectBuffer::alphaCutoff() {
    return PickingSettings::instance().alphaCutoff;
}

bool& ObjectBuffer::allowSlicing() {
    return PickingSettings::instance().allowSlicing;
}

void ObjectBuffer::setContext(const IntRect& view, const IsoProjection& projection) {
    // The caller's rectangle is read live, so it must outlive its use here; setObjects notices a
    // moved view by comparing it with its own copy in _lastView.
    _view = &view;
    _projection = &projection;
}

void ObjectBuffer::setObjects(const std::vector<IsoObj*>& objects) {
    _objects.clear();
    if (!_view || !_projection)
        return;
    const bool viewChanged = *_view != _lastView;
    for (IsoObj* object : objects) {
        // An unmoved, unchanged object keeps the position and onScreen flag from an earlier call.
        if (viewChanged || object->blitDirty || object->isPlacement) {
            // The old place is queued here because an object that has just left the screen is
            // skipped below and never reaches addObjectRects.
            if (object->resolveScreenPosition(*_view))
                removeObj(*object);
        }
        if (!object->onScreen)
            continue;
        if (object->bitmapDirty)
            object->compileDraw();
        // Slices cut for a diamond layout would lie wrong in a square one, so they go when the layout is not.
        if (object->blitDirty) {
            if (_projection->isIso && allowSlicing() && object->canSlice && !object->isScenery) {
                // Slices are half a tile wide: 32 pixels for a tile width of 64, and never less
                // than 1.
                object->sliceObjectForSort(std::max(1, _projection->tileWidth / 2));
            } else if (object->hasSlices) {
                object->hasSlices = false;
                object->largeObjectSlices.clear();
            }
        }
        _objects.push_back(object);
    }
    const ViewModeEnum& mode = IsoView::VIEW_MODE();
    for (IsoObj* object : _objects) {
        if (mode == ViewModeEnum::TOP)
            object->calcTopViewModeIdx();
        else if (mode == ViewModeEnum::SIDE)
            object->calcSideViewModeIdx();
    }
    if (viewChanged)
        _lastView = *_view;
}

void ObjectBuffer::addObjectRects() {
    for (IsoObj* object : _objects) {
        if (object->blitDirty) {
            // A moved object spoils two places: where it now stands and where it was last drawn.
            _dirtyRects.push_back(object->projectionRect);
            _dirtyRects.push_back(object->lastDrawRect);
        }
    }
}

// Appends the rectangles of dirty objects on each call, so a second call before drawComplete lists
// them again.
std::vector<IntRect>& ObjectBuffer::getDirtyRegions() {
    addObjectRects();
    return _dirtyRects;
}

// Call it only once the frame is drawn: lastDrawRect is what later erases the object from its old
// place, and clearing blitDirty ends its redraws.
void ObjectBuffer::drawComplete() {
    for (IsoObj* object : _objects) {
        if (object->blitDirty) {
            object->lastDrawRect = object->projectionRect;
            object->blitDirty = false;
        }
    }
    _dirtyRects.clear();
}

void ObjectBuffer::removeObj(const IsoObj& object) {
    _dirtyRects.push_back(object.lastDrawRect);
}

void ObjectBuffer::redrawAll() {
    if (_view)
        _dirtyRects.push_back(*_view);
}

void ObjectBuffer::collectRegion(const IntRect& region, const std::vector<IsoObj*>& from) {
    _region.clear();
    for (IsoObj* object : from) {
        if (!object->projectionRect.doesInterSect(region))
            continue;
        if (!object->hasSlices) {
            _region.push_back(object);
            continue;
        }
        for (const auto& slice : object->largeObjectSlices) {
            // The owner's rectangle has already met the region, so slices are compared along x
            // alone. Edges that merely touch do not count: a slice ending at 32 is left out of a
            // region starting at 32. The list holds raw pointers, which last only until the
            // owner's slices are cut again or cleared.
            if (region.x1 < slice->projectionRect.x2 && region.x2 > slice->projectionRect.x1)
                _region.push_back(slice.get());
        }
    }
}

const std::vector<IsoObj*>& ObjectBuffer::getObjectsInRegion(const IntRect& region) {
    collectRegion(region, _objects);
    // Equal indexes keep the order in which the objects were handed over.
    if (_region.size() > 1)
        std::ranges::stable_sort(_region, {}, &IsoObj::sortIndex);
    return _region;
}

// Several slices of one object collapse into their owner, which takes the place of its rearmost
// slice. The query overwrites the list that getObjectsInRegion returned earlier.
std::vector<IsoObj*> ObjectBuffer::getObjectsInRect(const IntRect& rectangle) {
    IntRect shifted = rectangle;
    if (_view)
        shifted.pan(Point(_view->x1, _view->y1));
    std::vector<IsoObj*> owners;
    std::unordered_set<IsoObj*> seen;
    for (IsoObj* entry : getObjectsInRegion(shifted)) {
        if (seen.insert(entry->owner).second)
            owners.push_back(entry->owner);
    }
    return owners;
}

IsoObj* ObjectBuffer::getObjectUnderPoint(Point point, bool applyPickable) {
    if (!_view)
        return nullptr;
    const int px = int(std::trunc(point.x + _view->x1));
    const int py = int(std::trunc(point.y + _view->y1));
    // The view's origin is taken off again because getObjectsInRect adds it: with the view at 100,
    // point 10.7 becomes pixel 110 and the query covers 10 to 11.
    const auto candidates = getObjectsInRect({px - _view->x1, py - _view->y1, px - _view->x1 + 1, py - _view->y1 + 1});
    // The list runs back to front, so walking it in reverse meets the frontmost object first.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        IsoObj* object = *it;
        if (!object->data || (applyPickable && !object->pickable) || object->isLight || object->isScenery ||
            object->isPlacement)
            continue;
        const int x = px - object->projectionRect.x1 - object->bitmapOffetX;
        const int y = py - object->projectionRect.y1;
        // The top byte is alpha; at the default cutoff of 48, 0x30 is picked and 0x2F falls
        // through to the object behind.
        if (int(object->data->getPixel32(x, y) >> 24) >= alphaCutoff())
            return object;
    }
    return nullptr;
}

// Drops the pointers without deleting the objects. setObjects then keeps nothing until setContext
// is called again.
void ObjectBuffer::destroy() {
    _objects.clear();
    _region.clear();
    _view = nullptr;
    _projection = nullptr;
}

void LightBuffer::setLights(const std::vector<IsoObj*>& lights) {
    _objects.clear();
    if (!_view)
        return;
    for (IsoObj* light : lights) {
        // Every light is resolved on every call, with no check for a moved view as in setObjects.
        if (light->resolveScreenPosition(*_view))
            removeObj(*light);
        if (!light->onScreen)
            continue;
        if (light->bitmapDirty)
            light->compileDraw();
        _objects.push_back(light);
    }
}

// Hides the base method rather than overriding it, as neither is virtual: a call through an
// ObjectBuffer reference still sorts.
const std::vector<IsoObj*>& LightBuffer::getObjectsInRegion(const IntRect& region) {
    _region.clear();
    for (IsoObj* light : _objects) {
        if (light->projectionRect.doesInterSect(region))
            _region.push_back(light);
    }
    return _region;
}

void LightBuffer::drawComplete() {
    // The base needs the list to settle each light's flags, so the list is emptied afterwards.
    ObjectBuffer::drawComplete();
    _objects.clear();
}

} // namespace mirel::legacy
