/*
 * Turns changes to a world object into a picture in two steps: a change leaves a mark, `updateGob`
 * turns that mark into a new local rectangle and dirty flags, and `compileDraw` then builds the
 * picture from the art. Moves take a shorter way, since they project the position at once and
 * raise only `blitDirty`. `onCreated` makes the art instance that moving, measuring and drawing
 * all use, so it has to run before them.
 */
#include "engine/place/GameObjectOld.h"

#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "legacy/Art.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"

#include <fmt/format.h>

namespace mirel::engine {
namespace {

// Limits each side of a picture that `compileDraw` composes; what lies beyond is cut off, not
// scaled down.
constexpr int MAX_BITMAP_SIDE = 2800;
constexpr std::uint32_t EXTENTS_COLOR = 0xFFFF00;
// Keeps the outline inside the bitmap: a picture of 100 by 60 gets a frame of 92 by 52.
constexpr double EXTENTS_INSET = 4;
/// Objects stand this many pixels below their projected point.
constexpr double FOOT_DROP = 2;

// Numbers the objects from 0 in order of construction; `flatSortIndex` uses the number to break
// ties.
struct ObjectCounter : Singleton<ObjectCounter> {
    int next = 0;
};

Point project(const Vector3& location) {
    Point point;
    Command::layout().worldToProjection(location, point);
    return point + Point(0, FOOT_DROP);
}

void drawExtents(display::BitmapData& bitmap) {
    const auto outline = create<display::Shape>();
    outline->graphics()
        .lineStyle(1, EXTENTS_COLOR)
        .drawRect(bitmap.rect().inflated(-EXTENTS_INSET, -EXTENTS_INSET));
    bitmap.draw(*outline);
}

} // namespace

GameObjectOld::GameObjectOld(std::string objectId, std::string artId, double, std::string name,
                             std::string templateId, int blocking)
    : name(std::move(name)), templateId(std::move(templateId)), _objectId(std::move(objectId)),
      _initialArtId(std::move(artId)), _blocking(blocking), _uniqueNumber(ObjectCounter::instance().next++) {}

void GameObjectOld::onCreated() {
    _artInstance = create<legacy::MediaArtInstance>(this);
    // The id is moved out, so from here on only the art instance knows the current art.
    _artInstance->setArtIndex(std::move(_initialArtId));
    buildLocalRect();
}

std::string GameObjectOld::toString() const {
    return fmt::format("[GOB {} {} | {} | {},{},{} ]", _objectId, name, _artInstance->artIndex(), worldLoc.x,
                       worldLoc.y, worldLoc.z);
}

void GameObjectOld::move(double column, double row, double tileDepth, double previewZ, bool updatePhysics) {
    if (updatePhysics && isBlocking() && column != worldLoc.x && row != worldLoc.y)
        game::PlacePhysicsManager::instance().dirtyMapObjects();

    _baseZ = tileDepth;
    worldLoc = {column, row, tileDepth + previewZ};
    // Stores the new point and keeps the old one for the comparison below. There `|=` preserves a
    // flag that an earlier change has already raised.
    const Point before = std::exchange(projectionPoint, project(worldLoc));
    _baseProjectionPoint = project({column, row, _baseZ});
    calcSortIndex();
    blitDirty |= projectionPoint != before;
}

void GameObjectOld::calcSortIndex() {
    // Such an object skips the formula and gets an index far above what tile coordinates produce.
    if (isPlacement && noSort) {
        sortIndex = std::numeric_limits<std::int32_t>::max();
        return;
    }

    // At column 10, row 5 and height 16 the nudge is 1, and the index is 16 plus `_sortShift`.
    nudgeSortIndex = worldLoc.z * 0.0625;
    sortIndex = worldLoc.x + worldLoc.y + _sortShift + nudgeSortIndex;
    // Art without a preset origin is shifted by its anchor: an offset of -0.5 at scale 1 adds 2,
    // and an offset of -1 adds nothing.
    if (const auto* art = _artInstance->src(); art && !art->originMode.preset)
        sortIndex += (1 + art->originMode.offset.y) * 4 * art->scaleY;
}

void GameObjectOld::regenerateGameObject(std::string artId, int blocking, const std::string&) {
    _artInstance->setArtIndex(std::move(artId));
    _blocking = blocking;
}

void GameObjectOld::rescale(double scale) {
    setScale(scale);
    _artInstance->getLocalRect(_drawRect);
    setDirty();
}

void GameObjectOld::setFilters(display::Filters filters, Point expansion) {
    _filters = std::move(filters);
    _filterExpansion = {std::max(_filterExpansion.x, expansion.x), std::max(_filterExpansion.y, expansion.y)};
    setDirty();
}

void GameObjectOld::showExtents(bool shown) {
    _showsExtents = shown;
    setDirty();
}

void GameObjectOld::setBlendMode(std::string mode) {
    blendMode = std::move(mode);
    hasBlendMode = !blendMode.empty();
    setDirty();
}

void GameObjectOld::setDirty(bool shape) {
    // The null test allows a call before `onCreated`. The index is computed again because it
    // depends on the art's origin and scale.
    if (shape && _artInstance) {
        canSlice = _artInstance->getLocalRect(_drawRect);
        calcSortIndex();
    }
    _drawNextFrame = true;
}

void GameObjectOld::updateGob(double) {
    // Taking the mark also clears it, so several changes between two updates cost one rebuild.
    if (!std::exchange(_drawNextFrame, false))
        return;
    buildLocalRect();
    bitmapDirty = true;
    blitDirty = true;
}

void GameObjectOld::buildLocalRect() {
    // The room outlives the filters in `_filterExpansion`, but counts only while there are
    // filters.
    const Point room = _filters.empty() ? Point() : _filterExpansion;
    localRect = IntRect::fromRectangle(_drawRect.inflated(room.x, room.y));
}

void GameObjectOld::compileDraw() {
    bitmapDirty = false;
    data = _artInstance->bitmapdata();
    // With nothing to draw over it, the art's own bitmap is the picture. Otherwise a copy is
    // composed, so that filters and outline leave the art's bitmap unchanged.
    if (!data || (_filters.empty() && !_showsExtents && !hasAnimationEffect))
        return;

    // An empty rectangle still gives a bitmap of 1 by 1.
    const auto side = [](int pixels) { return std::clamp(pixels, 1, MAX_BITMAP_SIDE); };
    auto picture = std::make_shared<display::BitmapData>(side(localRect.getWidth()),
                                                         side(localRect.getHeight()), true, 0);
    // Art of 64 by 64 with room of 8 on each side gives a picture of 80 by 80, with the art at 8,
    // 8.
    picture->copyPixels(*data, data->rect(), _filters.empty() ? Point() : _filterExpansion);
    // Each filter works on the result of the one before. The outline comes after them and so stays
    // unfiltered.
    for (const auto& filter : _filters)
        picture->applyFilter(*picture, picture->rect(), {}, filter);
    if (_showsExtents)
        drawExtents(*picture);
    data = std::move(picture);
}

void GameObjectOld::dispose() {
    if (std::exchange(_disposed, true))
        return;
    _artInstance->destroy();
    data = nullptr;
    localRect = projectionRect = lastDrawRect = {};
}

} // namespace mirel::engine
