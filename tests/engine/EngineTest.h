#pragma once

#include "engine/Command.h"
#include "engine/place/GameObject.h"
#include "engine/place/SPlace.h"
#include "support/GameTest.h"

namespace mirel::engine {

/// An engine on the stage, with a small place's art on disk.
class EngineTest : public GameTest {
protected:
    static constexpr int MAP_SIDE = 16;

    EngineTest();

    static SPlace& place() { return Command::instance().sPlace(); }
    static GameObject* object(std::string_view id) { return place().getGOBByID(id); }

    /// The messages logged so far that contain `part`.
    static Strings logged(std::string_view part);

    /// "map.png", "grass.png" and "house.png" exist.
    std::string address(const std::string& file);

    /// Queues lines; `run` also dispatches them.
    static void queue(const Strings& lines);
    void run(const Strings& lines);

    /// The line that makes a house, a square of 64 pixels.
    std::string house(const std::string& id, double x, double y, const std::string& parentId = {});

    /// The lines of a place of grass, with a house "1" on the tile (8, 8).
    Strings placeTags(const std::string& placeId, const std::string& mapFile = "map.png");

    /// Queues the lines, and answers whether the place loads. The camera then looks at the tile (8, 8).
    [[nodiscard]] bool load(const Strings& lines);

    /// The middle of an object's art on the screen.
    static Point screenPointOf(const GameObject& object);
};

} // namespace mirel::engine
