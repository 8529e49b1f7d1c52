#pragma once

#include "base/Instances.h"

#include <cstdint>
#include <vector>

namespace mirel::game {

/// The outcome of one blitz challenge.
struct BlitzNewsfeedItem {
    std::uint32_t time = 0;
    std::uint32_t result = 0;
};

/// The outcomes of the player's blitz challenges, newest first.
// TODO: the items' other fields, and adding them.
class BlitzNewsfeedModel : public Singleton<BlitzNewsfeedModel> {
public:
    const std::vector<BlitzNewsfeedItem>& getItems() const { return _items; }

private:
    std::vector<BlitzNewsfeedItem> _items;
};

} // namespace mirel::game
