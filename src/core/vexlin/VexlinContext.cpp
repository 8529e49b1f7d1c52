#include "core/vexlin/VexlinContext.h"

#include "foundation/Log.h"
#include "foundation/Quiesce.h"
#include "loading/WebResponse.h"
#include "model/reward/RewardHandler.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::vexlin {

using shell::NetParameter;

namespace {

struct AuthParameters : Singleton<AuthParameters> {
    NetParameter id{"AUTHID"};
    NetParameter key{"AUTHKEY"};
    NetParameter secret{"AUTHSECRET"};
};

/// Warns when a reply shows that the clocks have drifted apart. It never fails a reply.
class VexlinValidator : public loading::IValidateResults {
public:
    explicit VexlinValidator(const ServerTimeManager& clock) : _clock(clock) {}

    void validate(loading::WebResponse& response) override {
        // The guess before the first reply is a minute behind on purpose, and the clock stays behind by the
        // slosh: neither is drift. Both ends count whole seconds, so less than a second apart is none either.
        const auto drift = _clock.driftOf(response.data["serverTimestamp"].toNumber(NOT_A_NUMBER));
        if (drift && std::abs(*drift) > 1) {
            Log::warn(
                fmt::format("handleCommandSuccess() : Client time is more than one second apart from server "
                            "time reported.  Time difference: {} seconds",
                            toText(std::round(-*drift))));
        }
    }

private:
    const ServerTimeManager& _clock;
};

} // namespace

VexlinContext::VexlinContext(std::string batchServiceUrl)
    : _batchServiceUrl(std::move(batchServiceUrl)), _serverTimeManager(create<ServerTimeManager>()),
      _validator(std::make_unique<VexlinValidator>(*_serverTimeManager)) {}

VexlinContext::~VexlinContext() = default;

NetParameter& VexlinContext::AUTHID() {
    return AuthParameters::instance().id;
}

NetParameter& VexlinContext::AUTHKEY() {
    return AuthParameters::instance().key;
}

NetParameter& VexlinContext::AUTHSECRET() {
    return AuthParameters::instance().secret;
}

IRewardHandler& VexlinContext::rewardHandler() {
    if (!_rewardHandler)
        _rewardHandler = create<model::RewardHandler>();
    return *_rewardHandler;
}

void VexlinContext::desync(std::string_view message) {
    Log::error(fmt::format("Client has desynced with server: {}", message));
    _desynced = true;
}

} // namespace mirel::vexlin
