/*
 * Adds one to a count for each minute without a press, while a press clears the count and starts
 * the minute again.
 */
#include "services/PlayerIdleMonitor.h"

#include "model/player/IStoreScalars.h"
#include "shell/FrontController.h"

namespace mirel::services {

void PlayerIdleMonitor::init(EventDispatcher& stage) {
    _stage = &stage;
    stage.addEventListener("mouseDown", this, &PlayerIdleMonitor::onPress);
    _tick.reset();
}

void PlayerIdleMonitor::destroy() {
    if (_stage)
        _stage->removeEventListeners(this);
    _tick.stop();
}

double PlayerIdleMonitor::idleMinutes() const {
    // With a scalar of 5 and three ticks the result is 8; a press brings it back to 5.
    return shell::FrontController::instance().scalarStorage().getScalar("IDLE_MINUTES") + _ticks;
}

void PlayerIdleMonitor::onTick() {
    ++_ticks;
    _tick.reset();
}

void PlayerIdleMonitor::onPress() {
    _ticks = 0;
    _tick.reset();
}

} // namespace mirel::services
