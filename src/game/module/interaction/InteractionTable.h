#pragma once

#include "base/Geometry.h"
#include "engine/place/PropertyStore.h"
#include "foundation/AssetFilter.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "platform/display/Filters.h"

namespace mirel::engine {
struct CursorData;
}

namespace mirel::game {

/// Something that may lie under the pointer: a kind of tile, a kind of object, or free or blocked ground.
struct InteractionTarget {
    static constexpr std::string_view TYPE_TILE = "tile";
    static constexpr std::string_view TYPE_OBJECT = "object";
    static constexpr std::string_view TYPE_PHYSICS = "physics";

    bool isObject() const { return type != TYPE_TILE && type != TYPE_PHYSICS; }

    std::string name;
    std::string type;
    std::vector<AssetFilter> objectFilter;
    /// Style ids. With any in `notTiles`, all the others match.
    std::vector<int> tiles;
    std::vector<int> notTiles;
    std::vector<PhysicsFilter> physicsFilter;
};

/// What the pointer does while it is over the group's targets.
class InteractionGroup {
public:
    /// While the group of this name holds, taps and placement stop.
    static constexpr std::string_view CANNOT_MOVE = "cannot_move";

    bool doesMatch(const engine::CursorData& pointer, bool tileOnly);
    /// Whether one of its object targets passes.
    bool testGroup(const engine::ObjectProperties& properties) const;
    static bool testTile(const InteractionTarget& target, int styleId);
    /// An object that lacks a filtered property fails.
    static bool testObject(const InteractionTarget& target, const engine::ObjectProperties& properties);
    /// Tests the area around the pointer.
    bool testPhysics(const InteractionTarget& target) const;
    static std::vector<CollisionPoint> getCollidingTiles(Point tile, int width, int height);

    std::string name;
    std::vector<InteractionTarget> targets;
    bool matchAllTags = false;
    /// The name of the target that matched last.
    std::string currentTarget = "_none_";

    std::string cursorArt;
    bool cursorAttachObject = false;
    std::string toolTip;

    // The area of the physics test, in tiles. An announced placement size overrides all but the offsets.
    double decalWidth = 2;
    double decalHeight = 2;
    int decalClamp = 1;
    int decalClampYoffset = 0;
    double snapOffsetX = 0;
    double snapOffsetY = 0;

    /// The ghost and its footprint are shown.
    bool cursorObjectRequest = false;
    bool cursorObjectSnap = false;
    double cursorObjectSnapSize = 1;
    double cursorObjectSnapOffsetX = 0;
    double cursorObjectSnapOffsetY = 0;
    std::optional<display::GlowFilter> cursorObjectBorder;
    /// The name of the object property that lists anchors.
    std::string cursorObjectAnchors;
    std::string cursorObjectZProperty;
    bool cursorObjectNoSort = false;
    std::string cursorObjectSpriteId;
    std::string cursorObjectSpriteIdProperty;

    // What the ghost takes on when the pointer is over it.
    std::optional<double> alpha;
    std::optional<std::uint32_t> tint;
};

/// The groups of one play mode, or of placing.
class InteractionState {
public:
    /// Chooses the first group that matches, else the default one.
    void setMouseTarget(const engine::CursorData& pointer, bool tileOnly);
    /// The same choice for an object alone. Null when there is none.
    const InteractionGroup* getGroup(const engine::ObjectProperties& properties) const;

    std::string name;
    std::string method;
    std::vector<std::shared_ptr<InteractionGroup>> groups;
    std::shared_ptr<InteractionGroup> defaultGroup;
    std::shared_ptr<InteractionGroup> currentGroup;
};

} // namespace mirel::game
