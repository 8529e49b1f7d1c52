#include "core/localserver/CommandCall.h"
#include "foundation/Upward.h"
#include "support/TestMain.h"

namespace {

/// With nothing above the rules, the rules on the device answer every command.
void connectRules() {
    mirel::Upward::commandCall = [](const mirel::vexlin::ServerApiCall& apiCall) {
        return std::static_pointer_cast<mirel::shell::ICommandCall>(
            mirel::create<mirel::localserver::CommandCall>(apiCall));
    };
}

} // namespace

int main(int argc, char** argv) {
    return mirel::runTests(argc, argv, connectRules);
}
