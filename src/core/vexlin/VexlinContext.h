#pragma once

#include "core/vexlin/ServerTimeManager.h"
#include "foundation/NetParameter.h"

namespace mirel {
class Quiesce;
}
namespace mirel::loading {
class IValidateResults;
}

namespace mirel::vexlin {

class IRewardHandler;

/// What every exchange with the remote server needs.
class VexlinContext {
public:
    explicit VexlinContext(std::string batchServiceUrl);
    ~VexlinContext();

    /// The device user's id, the key that goes with every batch, and the secret of a user made in this run.
    static shell::NetParameter& AUTHID();
    static shell::NetParameter& AUTHKEY();
    static shell::NetParameter& AUTHSECRET();

    const std::string& batchServiceUrl() const { return _batchServiceUrl; }
    ServerTimeManager& serverTimeManager() { return *_serverTimeManager; }
    loading::IValidateResults& validator() { return *_validator; }
    IRewardHandler& rewardHandler();

    /// Final for the run: no further call is sent.
    void desync(std::string_view message);
    bool isDesynced() const { return _desynced; }

    std::uint32_t nextTokenId() { return _nextTokenId++; }
    std::uint32_t nextBatchId() { return _nextBatchId++; }

    /// Runs out when the session needs a keep-alive login. Null until the first of those has succeeded.
    std::unique_ptr<Quiesce> livenessQuiesce;

private:
    std::string _batchServiceUrl;
    std::shared_ptr<ServerTimeManager> _serverTimeManager;
    std::unique_ptr<loading::IValidateResults> _validator;
    std::shared_ptr<IRewardHandler> _rewardHandler;
    std::uint32_t _nextTokenId = 0;
    std::uint32_t _nextBatchId = 100;
    bool _desynced = false;
};

} // namespace mirel::vexlin
