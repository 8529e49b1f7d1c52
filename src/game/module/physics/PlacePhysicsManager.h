#pragma once

#include "base/Instances.h"
#include "base/Text.h"

#include <optional>

namespace mirel::engine {
class GameObject;
}

namespace mirel::game {

/// One tile of a collision result.
struct CollisionPoint {
    int x = 0;
    int y = 0;

    bool operator==(const CollisionPoint&) const = default;
};

/// The shape in which the objects of one template block. No query goes by it.
struct MapBlockingData {
    std::string templateId;
    std::uint32_t shape = 0;
    double scaleX = 0;
    double scaleY = 0;
};

/// Answers whether areas of the place are blocked. An area is the tiles from (x1, y1) up to, but not
/// including, (x2, y2). What lies off the map blocks, and before `init` everything does. All layers are
/// alike.
class PlacePhysicsManager : public Tracked, public Singleton<PlacePhysicsManager> {
public:
    enum Query { QUERY_ANY = 1, QUERY_ALL };

    void init();
    /// Takes the size of the current map.
    void resetMap();
    int mapWidth() const { return _width; }

    void dirtyMapLayers() { _lastQuestion.reset(); }
    void dirtyMapObjects() { _lastQuestion.reset(); }
    /// The object was added, removed, shown, hidden or moved.
    void dirtyObject(const engine::GameObject& object);
    void addObjectBlockingData(const std::string& templateId, std::uint32_t shape, double scaleX,
                               double scaleY);

    bool isAreaBlocking(Query query, int layer, int x1, int y1, int x2, int y2);
    bool isAreaBlockingAny(int layer, int x1, int y1, int x2, int y2) {
        return isAreaBlocking(QUERY_ANY, layer, x1, y1, x2, y2);
    }
    bool isAreaBlockingAll(int layer, int x1, int y1, int x2, int y2) {
        return isAreaBlocking(QUERY_ALL, layer, x1, y1, x2, y2);
    }
    /// Column by column.
    std::vector<CollisionPoint> getAllCollidingTiles(int x1, int y1, int x2, int y2) const;
    std::string traceMap() const;

    // The size of what is being placed, or was placed last, and the grid that it snaps to.
    bool placementInitialized = false;
    int placementWidth = 0;
    int placementHeight = 0;
    int placementClamp = 0;
    int placementClampYOffset = 0;

private:
    struct Question {
        Query query;
        int layer;
        int x1;
        int y1;
        int x2;
        int y2;

        bool operator==(const Question&) const = default;
    };

    void onCreated() override;
    bool collides(int x, int y) const;
    bool answer(const Question& question) const;

    bool _initialized = false;
    int _width = 0;
    int _height = 0;
    StringMap<MapBlockingData> _objectBlockingData;
    /// The pointer asks the same every frame.
    std::optional<Question> _lastQuestion;
    bool _lastAnswer = false;
};

/// One test of the interaction table on an area of the ground.
struct PhysicsFilter {
    static constexpr std::string_view COLLISION_NONE = "none";
    static constexpr std::string_view COLLISION_ANY = "any";
    static constexpr std::string_view COLLISION_FULL = "full";
    static constexpr int DEFAULT_LAYER = 0;

    /// An unknown type tests like "full".
    static bool test(std::string_view type, int layer, int x1, int y1, int x2, int y2);
    /// Whether there are filters, and all of them hold.
    static bool pass(const std::vector<PhysicsFilter>& filters, int x1, int y1, int x2, int y2);
    static std::vector<CollisionPoint> getCollidingTiles(int x1, int y1, int x2, int y2);

    std::string collisionType;
    int layer = DEFAULT_LAYER;
};

} // namespace mirel::game
