#pragma once

#include "base/Instances.h"
#include "base/Value.h"

#include <memory>
#include <set>

namespace mirel::display {
class Sprite;
}

namespace mirel::shell {

/// What the host page shows by itself around the game on a desktop: the payments service's overlay that the
/// game asks it for, drawn over the stage in the page's plain look and marked as the page's. One shows at a
/// time, and each address once a run, as an advertising page limits how often it shows one; the page keeps
/// every request all the same. Closing it calls the game function that the request named as its "onClose",
/// and nothing when it named none.
class PageOverlay : public Tracked {
public:
    static constexpr const char* POP = "RodirevozuvaZoze.popOverlay";
    static constexpr const char* NAME = "pageOverlay";

    /// The address, the height and the width (texts of pixels), and the options {"htmlClass",
    /// "closeButtonClass", "onClose"}. False when nothing new shows.
    bool pop(const Value::List& arguments);
    bool close();
    bool showing() const { return static_cast<bool>(_overlay); }

private:
    std::shared_ptr<display::Sprite> _overlay;
    std::string _onClose;
    std::set<std::string> _shown;
};

} // namespace mirel::shell
