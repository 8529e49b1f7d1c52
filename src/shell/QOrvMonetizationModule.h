#pragma once

#include "base/Instances.h"
#include "foundation/ICommandCall.h"

namespace mirel::shell {

/// Fetches the item grants and offer-wall credits that the remote server holds for the player, and has the
/// rules credit those that are new.
class QOrvMonetizationModule : public Tracked, public Singleton<QOrvMonetizationModule> {
public:
    /// `onFinish` runs after the first attempt, whether it failed or not. With `intervalChecking` an attempt
    /// that credits nothing is repeated a few times, since an offer takes a while to reach the server.
    void syncQOrvAndMonetization(Callback<> onFinish = {}, bool intervalChecking = false);

private:
    struct Sync {
        Callback<> onFinish;
        bool intervalChecking;
        int attempt;
    };

    friend class mirel::Factory;
    QOrvMonetizationModule() = default;

    void fetch(const Sync& sync);
    void credit(const Sync& sync, const Value& records);
    void onCredited(const Sync& sync, const Value& outcome);
    ICommandCall::FailureCallback finishOnFailure(const Sync& sync);
};

} // namespace mirel::shell
