/*
 * Decides which group of a state applies to what lies under the pointer. A state asks its groups
 * in order; a group tests its targets by tile style, object properties or the ground around the
 * mouse, and the default group steps in when none matches. The choice for the pointer is stored in
 * the state, and the matched target's name in the group.
 */
#include "game/module/interaction/InteractionTable.h"

#include "engine/display/CursorData.h"
#include "engine/display/LayerManager.h"
#include "engine/place/GameObject.h"
#include "gpurenderer/world/CoordinateConvertor.h"

#include <cmath>

namespace mirel::game {

// With no targets, matchAllTags makes the group match and its absence makes it fail. currentTarget
// is written for each target that holds, even if the group as a whole then fails.
bool InteractionGroup::doesMatch(const engine::CursorData& pointer, bool tileOnly) {
    const engine::GameObject* object = tileOnly ? nullptr : pointer.playGob.get();
    const auto holds = [&](const InteractionTarget& target) {
        const bool result = target.type == InteractionTarget::TYPE_TILE ? testTile(target, pointer.index)
                            : target.isObject() ? object && testObject(target, object->getPropertyObject())
                                                : testPhysics(target);
        if (result)
            currentTarget = target.name;
        return result;
    };
    return matchAllTags ? std::ranges::all_of(targets, holds) : std::ranges::any_of(targets, holds);
}

// Tile and physics targets are skipped and matchAllTags plays no part, as only the object's
// properties are known here.
bool InteractionGroup::testGroup(const engine::ObjectProperties& properties) const {
    return std::ranges::any_of(targets, [&](const InteractionTarget& target) {
        return target.isObject() && testObject(target, properties);
    });
}

bool InteractionGroup::testTile(const InteractionTarget& target, int styleId) {
    return contains(target.tiles, styleId) ||
           (!target.notTiles.empty() && !contains(target.notTiles, styleId));
}

bool InteractionGroup::testObject(const InteractionTarget& target,
                                  const engine::ObjectProperties& properties) {
    const auto read = [&](const std::string& field) {
        const auto found = properties.find(field);
        return found == properties.end() ? std::nullopt : std::optional<Value>(found->second);
    };
    return AssetFilter::pass(read, target.objectFilter, true);
}

bool InteractionGroup::testPhysics(const InteractionTarget& target) const {
    const auto& physics = PlacePhysicsManager::instance();
    const bool announced = physics.placementInitialized;
    const double width = announced ? physics.placementWidth : decalWidth;
    const double height = announced ? physics.placementHeight : decalHeight;
    const int step = announced ? physics.placementClamp : decalClamp;

    const Point pointer = engine::LayerManager::WORLD().mousePosition();
    const Point tile = gpurenderer::CoordinateConvertor::convertFromScreenToTile(
        {std::trunc(pointer.x), std::trunc(pointer.y)});
    // For a tile x of 10.2, a width of 2 and no offset, x is 10.2 - 1 + 0.5 = 9.7. A step of 1
    // makes that 9, a step of 4 makes it 8.
    double x = tile.x - width / 2 + 0.5 + snapOffsetX;
    double y = tile.y - height / 2 + 0.5 + snapOffsetY;
    // A step of 0 would divide by zero; it turns off the clamping and the extra y offset with it.
    if (step != 0) {
        x = std::trunc(x / step) * step;
        y = std::trunc(y / step) * step + (announced ? physics.placementClampYOffset : decalClampYoffset);
    }
    return PhysicsFilter::pass(target.physicsFilter, toInt(x), toInt(y), toInt(x + width), toInt(y + height));
}

// The corner is made whole before the size is added: tile (5, 8) with 2 by 3 gives the corners (5,
// 8) and (7, 11).
std::vector<CollisionPoint> InteractionGroup::getCollidingTiles(Point tile, int width, int height) {
    const double x = toInt(tile.x);
    const double y = toInt(tile.y);
    return PhysicsFilter::getCollidingTiles(toInt(x), toInt(y), toInt(x + width), toInt(y + height));
}

void InteractionState::setMouseTarget(const engine::CursorData& pointer, bool tileOnly) {
    const auto found =
        std::ranges::find_if(groups, [&](const auto& group) { return group->doesMatch(pointer, tileOnly); });
    currentGroup = found == groups.end() ? defaultGroup : *found;
}

// Leaves currentGroup alone, so a question about an object does not disturb the pointer's choice.
const InteractionGroup* InteractionState::getGroup(const engine::ObjectProperties& properties) const {
    const auto found =
        std::ranges::find_if(groups, [&](const auto& group) { return group->testGroup(properties); });
    return (found == groups.end() ? defaultGroup : *found).get();
}

} // namespace mirel::game
