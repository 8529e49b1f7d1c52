/*
 * Gives the constant answers of the desktop controller and the description through which the hub
 * builds and injects it. The status helpers and the state queries pass through logCall first, then
 * return a value that depends on neither the arguments nor earlier calls.
 */
#include "kplx/controllers/DefaultController.h"

#include "extensions/central/log/FormattedLogger.h"

namespace mirel::kplx {

extensions::central::Class DefaultController::describeClass() {
    using namespace extensions::central;
    // Static storage is required: the function returns the address of DESCRIPTION, which in turn
    // refers to this array, so both must outlive the call.
    static constexpr MemberDescription MEMBERS[] = {
        injectedField<DefaultController, FormattedLogger, &DefaultController::log>("log"),
        injectedField<DefaultController, extensions::INativeExtensionContext, &DefaultController::context>("context"),
    };
    static constexpr ClassDescription DESCRIPTION{
        .type = TYPE, .instanceMembers = MEMBERS, .make = &makeInstance<DefaultController>};
    return &DESCRIPTION;
}

void DefaultController::logCall(std::string_view operation) const {
    // Before injection the pointer is null; the operation then goes unlogged but still gives its
    // answer.
    if (log)
        log->info(LOG_SOURCE, "%s()", operation);
}

KPLXStatus DefaultController::done(std::string_view operation) const {
    logCall(operation);
    return KPLXStatus(KPLXStatus::SUCCESS);
}

AggregateStatusPtr DefaultController::doneForAll(std::string_view operation) const {
    logCall(operation);
    return std::make_shared<KPLXAggregateStatus>(KPLXSocialNetwork(KPLXSocialNetwork::FACEBOOK),
                                                 KPLXStatus(KPLXStatus::SUCCESS));
}

KPLXSessionState DefaultController::getSessionState(const KPLXSocialNetwork&) {
    logCall("getSessionState");
    // Both flags are set in one value, which agrees with the false from isSNAuthorized and
    // isSNLoggedIn; change the three together.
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
