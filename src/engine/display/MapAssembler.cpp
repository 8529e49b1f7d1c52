/*
 * Collects numbered Base64 blocks until an image is complete, decodes it, and pairs tile and
 * height images into one map. addBlock drives it all; half of a pair waits in a pending field
 * until its partner arrives.
 */
#include "engine/display/MapAssembler.h"

#include "platform/Codecs.h"
#include "platform/display/BitmapData.h"

namespace mirel::engine {

using display::BitmapData;
using display::Channel;

MapAssembler::Outcome MapAssembler::addBlock(std::string_view type, int number, int count,
                                             std::string base64) {
    const bool fitsEarlierBlocks = _blocks.empty() || count == _blockCount;
    if (number < 1 || number > count || count > MAX_BLOCKS || !fitsEarlierBlocks)
        return {.accepted = false};

    _blockCount = count;
    // A repeated number overwrites its block and is not counted twice.
    _blocks[number] = std::move(base64);
    if (std::ssize(_blocks) < count || (type != "ht" && type != "t" && type != "h"))
        return {};

    const auto image = takeImage();
    if (!image)
        return {.map = std::make_shared<BitmapData>(32, 32, true, 0x80808080), .isDefaultMap = true};
    return {.map = type == "t" ? addTileImage(*image) : type == "h" ? addHeightImage(*image) : *image};
}

Result<MapAssembler::Image> MapAssembler::takeImage() {
    std::string base64;
    // The map is ordered by number, so blocks that arrive as 3, 1, 2 are joined as 1, 2, 3. The
    // exchange empties the store even if decoding then fails.
    for (const auto& [number, block] : std::exchange(_blocks, {}))
        base64 += block;

    const auto bytes = platform::base64Decode(base64);
    if (!bytes)
        return bytes.failure();
    return BitmapData::decode(*bytes);
}

MapAssembler::Image MapAssembler::addTileImage(Image tiles) {
    if (const auto heights = std::exchange(_pendingHeights, nullptr)) {
        // Blue keeps the tiles, and green receives the heights.
        tiles->copyChannel(*heights, heights->rect(), {}, Channel::BLUE, Channel::GREEN);
        return tiles;
    }
    _pendingTiles = std::move(tiles);
    return nullptr;
}

MapAssembler::Image MapAssembler::addHeightImage(Image heights) {
    if (const auto tiles = std::exchange(_pendingTiles, nullptr)) {
        // The height image is the base here, so the tiles go into its blue and its own green
        // stays.
        heights->copyChannel(*tiles, tiles->rect(), {}, Channel::BLUE, Channel::BLUE);
        return heights;
    }
    _pendingHeights = std::move(heights);
    return nullptr;
}

} // namespace mirel::engine
