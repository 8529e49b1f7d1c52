#pragma once

#include "base/Events.h"

namespace mirel::game {

/// The running sale and its time left.
class PlayerSaleModel : public EventDispatcher {
public:
    // TODO: keep the time, and add timeLeft, hasTimeLeft and getSaleZone.
    void initTimeLeft(const std::string& /*saleAndSecondsLeft*/) {}
};

} // namespace mirel::game
