#include "kplx/controllers/DefaultController.h"

#include "foundation/Log.h"

namespace mirel::kplx {

void DefaultController::logCall(std::string_view operation) {
    Log::info(fmt::format("{}: {}()", LOG_SOURCE, operation));
}

KPLXStatus DefaultController::done(std::string_view operation) {
    logCall(operation);
    return KPLXStatus(KPLXStatus::SUCCESS);
}

AggregateStatusPtr DefaultController::doneForAll(std::string_view operation) {
    logCall(operation);
    return std::make_shared<KPLXAggregateStatus>(KPLXSocialNetwork(KPLXSocialNetwork::FACEBOOK),
                                                 KPLXStatus(KPLXStatus::SUCCESS));
}

KPLXSessionState DefaultController::getSessionState(const KPLXSocialNetwork&) {
    logCall("getSessionState");
    return KPLXSessionState(KPLXSessionState::NOT_LOGGED_IN | KPLXSessionState::APP_NOT_AUTHORIZED);
}

bool DefaultController::isSNAuthorized(const KPLXSocialNetwork&) {
    logCall("isSNAuthorized");
    return false;
}

bool DefaultController::isSNLoggedIn(const KPLXSocialNetwork&) {
    logCall("isSNLoggedIn");
    return false;
}

std::string DefaultController::getPlayerHandle() {
    logCall("getPlayerHandle");
    return "DUMMY_PLAYER_HANDLE";
}

} // namespace mirel::kplx
