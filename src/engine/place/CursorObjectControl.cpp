/*
 * Records where and how the placement ghost should stand and applies it in `update`. A pointer
 * step goes through `updateInteraction`, which derives position, border, height, sorting and
 * sprite from the interaction group and stores them as pending values. `update` passes on only
 * position, height and rotation; the other values are there to be read through the getters.
 * Pending values stay when the ghost is cleared, and the next ghost takes them over.
 */
#include "engine/place/CursorObjectControl.h"

#include "engine/place/GameObject.h"
#include "engine/ui/UIMovieRef.h"
#include "foundation/Log.h"
#include "game/module/interaction/InteractionGuide.h"
#include "gpurenderer/art/ArtAsset.h"
#include "gpurenderer/art/ArtDirectory.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::engine {
namespace {

/// Sorts in front of every object of a place.
constexpr int ABOVE_EVERYTHING = 10'000;
// Keeps `snap` from dividing by a size of zero.
constexpr double MIN_SNAP_SIZE = 0.1;
/// A snapped value stays just below its grid line, and so in the tile before it.
constexpr double BELOW_THE_LINE = 0.001;

// With size 1 and offset 0, 3.4 becomes 2.999. With offset 0.5, 3.9 rounds to 4 and the result is
// 3.499. Only the fraction of the offset is taken off again, so an offset of 1 moves the result a
// whole tile on, to 3.999.
double snap(double value, double size, double offset) {
    return roundHalfUp((value + offset) * (1 / size)) * size - BELOW_THE_LINE - std::fmod(offset, 1);
}

Point snapped(Point tile, const game::InteractionGroup& group) {
    if (!group.cursorObjectSnap)
        return tile;
    const double size = std::max(MIN_SNAP_SIZE, group.cursorObjectSnapSize);
    return {snap(tile.x, size, group.cursorObjectSnapOffsetX),
            snap(tile.y, size, group.cursorObjectSnapOffsetY)};
}

// The target's own value wins if the group names a property and the target has text there;
// otherwise the group's sprite is used.
std::string spriteOf(const GameObject* target, const game::InteractionGroup& group) {
    const auto& property = group.cursorObjectSpriteIdProperty;
    const auto targetsOwn = target && !property.empty() ? target->getData(property).value_or("") : "";
    return targetsOwn.empty() ? group.cursorObjectSpriteId : targetsOwn;
}

} // namespace

std::shared_ptr<GameObject> CursorObjectControl::addGameObject(double x, double y, const Border& glow) {
    const auto art = gpurenderer::ArtDirectory::instance().getArtAsset(artIndex);
    // Leaves the present ghost as it is and announces nothing.
    if (artIndex.empty() || artIndex == "0" || !art)
        return nullptr;

    const auto ghost = create<GameObject>(GameObject::Setup{
        .objectId = GHOST_ID, .blocking = 1, .assetName = artIndex, .assetURL = art->artAssetURL()});
    ghost->isPlacement = true;
    _ghost = ghost;

    setPos(x, y);
    if (glow)
        setBorder(glow);
    // `setPos` marks a change only if the position differs. A new ghost at the old spot would
    // otherwise miss the pending height and rotation.
    _needsUpdate = true;
    eventDispatcher.dispatchEvent(ADDED);
    return ghost;
}

void CursorObjectControl::clearGob() {
    // Sent before the ghost is let go, so that `getGob` still returns it to a listener.
    eventDispatcher.dispatchEvent(REMOVED);
    _ghost = nullptr;
    _element = nullptr;
    isTouchingGob = false;
}

void CursorObjectControl::attachUIElement(UIElement& element) {
    _element = &element;
}

const std::string& CursorObjectControl::wantedArt() const {
    return _pendingForceSpriteId.empty() ? defaultArtIndex : _pendingForceSpriteId;
}

// Unlike the other requests, this marks an update even when the value is the same.
void CursorObjectControl::setBorder(const Border& glow) {
    _pendingBorder = glow;
    _needsUpdate = true;
}

void CursorObjectControl::update() {
    // The mark is cleared even without a ghost; the values stay pending, and `addGameObject` sets
    // the mark again.
    if (!std::exchange(_needsUpdate, false) || !_ghost)
        return;
    _ghost->moveTo(_pendingPos.x, _pendingPos.y, _pendingZOffset);
    _ghost->setIsRotated(_pendingRotation);
}

void CursorObjectControl::updateInteraction(GameObject* target, const game::InteractionGroup& group,
                                            Point screen, Point tile) {
    request(_pendingPos, snapped(tile, group));
    setBorder(group.cursorObjectBorder);
    chooseHeight(target, group.cursorObjectAnchors, screen);
    setNoSort(group.cursorObjectNoSort);
    setForceSpriteId(spriteOf(target, group));

    if (auto* movie = dynamic_cast<UIMovieRef*>(_element.get()); movie && !movie->disposed())
        movie->sendDataToMovie("updateInteraction", "");
}

void CursorObjectControl::chooseHeight(GameObject* target, const std::string& anchorProperty, Point screen) {
    if (anchorProperty.empty())
        return setZOffset(ABOVE_EVERYTHING);

    // Pointer steps repeat over the same object, so its anchors are read only when the target
    // changes.
    if (target && target != _lastAnchorObject)
        readAnchors(*target, anchorProperty);
    if (target && _anchors)
        setClosestAnchorPoint(*target, screen, *_anchors);
    else
        setZOffset(0);
}

void CursorObjectControl::readAnchors(GameObject& target, const std::string& anchorProperty) {
    // Remembered before the text is read, so that an object with missing or malformed anchors is
    // not parsed, and logged, again at each step.
    _lastAnchorObject = &target;
    _anchors.reset();
    const auto text = target.getData(anchorProperty).value_or("");
    if (text.empty())
        return;

    if (const auto parsed = parseJson(text))
        _anchors = parsed->isList() ? parsed->items() : Value::List(1, *parsed);
    else
        Log::error(
            fmt::format("Object [{}] JSON parse error: {}, {}", target.objectId(), text, parsed.error()));
}

} // namespace mirel::engine
