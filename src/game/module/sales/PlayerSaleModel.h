#pragma once

#include "base/Events.h"

namespace mirel::game {

/// The running sale and its time left.
class PlayerSaleModel : public EventDispatcher {
    // TODO: initTimeLeft, timeLeft, hasTimeLeft and getSaleZone.
};

} // namespace mirel::game
