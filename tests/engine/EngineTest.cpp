/*
 * Gives engine tests a small world: pictures on disk, an engine on the stage, and helpers that
 * write tag lines and feed them in. `queue` only hands the lines over, `run` adds the frames that
 * dispatch them, and `load` goes on until the loading model is gone or the wait gives up.
 */
#include "EngineTest.h"

#include "engine/tags/TagWriter.h"
#include "foundation/Log.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/world/BuildableObject.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "platform/display/Stage.h"

namespace mirel::engine {

EngineTest::EngineTest() {
    // The map has one pixel for each tile, so its 16 pixels a side make 16 tiles.
    const std::pair<const char*, platform::PixelBuffer> pictures[] = {
        {"map.png", {MAP_SIDE, MAP_SIDE, 0xFF000101}},
        {"grass.png", {64, 32, 0xFF00C000}},
        {"house.png", {64, 64, 0xFFC00000}},
    };
    for (const auto& [file, pixels] : pictures)
        EXPECT_TRUE(platform::writeFile(tempDir() + "/" + file, platform::encodePng(pixels)));
    display::Stage::instance().addChild(Command::instance());
}

Strings EngineTest::logged(std::string_view part) {
    Strings messages;
    for (const auto& entry : Log::getAllLogEntries())
        if (contains(entry.message, part))
            messages.emplace_back(entry.message);
    return messages;
}

std::string EngineTest::address(const std::string& file) {
    return "file://" + tempDir() + "/" + file;
}

void EngineTest::queue(const Strings& lines) {
    // All lines travel in one command, so they arrive together and in order.
    Command::instance().sendCommand("$echo " + join(lines, "\n"));
}

void EngineTest::run(const Strings& lines) {
    queue(lines);
    runFrames();
}

std::string EngineTest::house(const std::string& id, double x, double y, const std::string& parentId) {
    // The fields are positional. The parent comes last, and an empty one makes a house that stands
    // by itself.
    return tagLine("O_NEWOBJ", {id, x, y, 0, false, "0:1", 1, "house", address("house.png"), false, true,
                                false, iso::BuildableObject::CLASS_NAME, parentId});
}

Strings EngineTest::placeTags(const std::string& placeId, const std::string& mapFile) {
    // Tests replace or erase the map line by its index, 1, and the player line by its exact text,
    // so keep both as they are.
    return {
        tagLine("W_PLACE", {placeId}),
        tagLine("P_MAP", {address(mapFile)}),
        tagLine("P_TILE", {1, address("grass.png"), 0, "grass_1"}),
        "[P_ASSETSCOMPLETE]",
        "[P_CAMERA]|109|102|0|-48|1",
        "[P_LOCKZOOM]|0",
        "[O_PLAYER]|1008288|10351",
        house("1", 8, 8),
        "[O_OBJECTSCOMPLETE]",
    };
}

bool EngineTest::load(const Strings& lines) {
    queue(lines);
    gpurenderer::ArtDirectory::instance().doPreloading();
    runFrames();
    const bool loaded = runUntil([] { return !Command::instance().worldLoadingModel(); });
    // Runs after a failed load too. The two frames let the new camera position reach the screen
    // before a test measures points.
    gpurenderer::World::instance().camera().move(8, 8);
    runFrames(2);
    return loaded;
}

Point EngineTest::screenPointOf(const GameObject& object) {
    return gpurenderer::CoordinateConvertor::convertFromProjectionToScreenSpace(
        object.projectionRect.rect().center());
}

} // namespace mirel::engine
