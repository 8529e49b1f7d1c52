#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::display {
class MovieClip;
}

namespace mirel::game {

/// Shows an item's details while the pointer is over its card.
// TODO: all of it.
class MarketToolTips : public Singleton<MarketToolTips> {
public:
    void registerToolTip(display::MovieClip& /*card*/, const std::string& /*uid*/,
                         display::MovieClip& /*toolTip*/) {}
};

} // namespace mirel::game
