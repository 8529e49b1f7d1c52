#include "core/CommandCallManager.h"
#include "foundation/Upward.h"
#include "support/TestMain.h"

namespace {

/// With nothing above the rules, commands are routed as in the game, and nothing else is lent: no notice is
/// shown and nothing is tracked.
void connectRules() {
    mirel::Upward::commandCall.lend([](const mirel::vexlin::ServerApiCall& apiCall) {
        return mirel::shell::CommandCallManager::instance().init(apiCall);
    });
}

} // namespace

int main(int argc, char** argv) {
    return mirel::runTests(argc, argv, connectRules);
}
