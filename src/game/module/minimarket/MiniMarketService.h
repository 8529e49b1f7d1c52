#pragma once

#include "base/Instances.h"
#include "base/Tracked.h"

#include <string>

namespace mirel::shell {
class ICommandCall;
struct Reply;
} // namespace mirel::shell

namespace mirel::game {

/// Sends deliveries to the rules. `x` and `y` are the tile from which rewards spring.
class MiniMarketService : public Tracked, public Singleton<MiniMarketService> {
public:
    /// Hands the order's items to a building, which pays when its work is collected.
    void startMiniMarketItem(const std::string& objectUid, const std::string& objectId,
                             const std::string& orderUid, double x = -1, double y = -1);
    /// Hands them over and is paid at once.
    void finishMiniMarketItem(const std::string& objectUid, const std::string& objectId,
                              const std::string& orderUid, const std::string& marketUid = {}, double x = -1,
                              double y = -1);
    /// Buys what the order still lacks.
    void purchaseMiniMarketItme(const std::string& orderUid);

private:
    std::shared_ptr<shell::ICommandCall> delivery(const char* action, const std::string& objectUid,
                                                  const std::string& objectId, const std::string& orderUid);
    void logFailure(shell::ICommandCall& call, const char* complaint);
    void onStarted(shell::ICommandCall& call, const shell::Reply& reply);
    void onFinished(shell::ICommandCall& call);
};

} // namespace mirel::game
