#pragma once

#include "base/Value.h"

#include <memory>

namespace mirel::shell {
class ICommandCall;
}

namespace mirel::iso {
class DooberContainer;
}

namespace mirel::model {

class BaseCodec;

/// The delta that is being applied, and the key whose turn it is.
struct RewardContext {
    bool isPurchase() const;

    const shell::ICommandCall& call;
    /// The whole delta. An entry that applies other keys along with its own removes them.
    Value reward;
    /// The table that holds `uid`; null for a key with a prefix.
    BaseCodec* codec = nullptr;
    std::string uid = {};
    std::int32_t quantity = 0;
    /// Where all fly-out items of this delta come from, once there is one.
    std::shared_ptr<iso::DooberContainer> dooberContainer = {};
};

/// Applies one key of a delta. It throws for a key that it cannot make sense of.
class IProcessReward {
public:
    virtual ~IProcessReward() = default;

    virtual void handleReward(RewardContext& context) = 0;
    /// The key waits until all others have been applied.
    virtual bool isRunLater() const { return false; }
    /// The key starts an effect whose end advances the running sequenced reward.
    virtual bool isAbleToSequence() const { return false; }
};

/// Applies the keys that begin with a prefix: effects that the server announces and does not store.
class IModifyReward : public IProcessReward {
public:
    virtual std::string_view getPrefix() const = 0;
};

} // namespace mirel::model
