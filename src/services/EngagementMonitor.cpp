#include "services/EngagementMonitor.h"

#include "services/InGameBITracking.h"
#include "shell/FrontController.h"

namespace mirel::services {

void EngagementMonitor::setUserEngaged() {
    _engaged = true;
    if (_idleTimeout != 0 && _maxNumIdlePopups != 0)
        _idleTimer.resetWithTime(std::chrono::seconds(_idleTimeout));
}

void EngagementMonitor::report() {
    InGameBITracking::trackGameAction("main", "EngagementUpdate",
                                      shell::FrontController::instance().scalarStorage(), {}, _engaged);
    _reportTimer.reset();
}

} // namespace mirel::services
