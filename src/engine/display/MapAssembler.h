#pragma once

#include "base/Result.h"

#include <map>
#include <memory>

namespace mirel::display {
class BitmapData;
}

namespace mirel::engine {

/// Puts together a map that arrives as Base64 blocks: one image ("ht"), or a tile image ("t") and a height
/// image
/// ("h") in either order. The blocks of one image may come in any order, but all before those of the next.
class MapAssembler {
public:
    static constexpr int MAX_BLOCKS = 4096;

    struct Outcome {
        bool accepted = true;
        /// The finished map, or the default map in place of an image that could not be read.
        std::shared_ptr<display::BitmapData> map;
        bool isDefaultMap = false;
    };

    /// Blocks are numbered from 1. One whose number or count makes no sense is refused.
    Outcome addBlock(std::string_view type, int number, int count, std::string base64);

private:
    using Image = std::shared_ptr<display::BitmapData>;

    Result<Image> takeImage();
    Image addTileImage(Image tiles);
    Image addHeightImage(Image heights);

    int _blockCount = 0;
    std::map<int, std::string> _blocks;
    Image _pendingTiles;
    Image _pendingHeights;
};

} // namespace mirel::engine
