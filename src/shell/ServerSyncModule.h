#pragma once

#include "base/Instances.h"
#include "foundation/Quiesce.h"
#include "system/ui/IModule.h"

namespace mirel::shell {

/// Has the rules send the remote server a snapshot of the player from time to time, when the content has the
/// constant "SYNC_INTERVAL".
class ServerSyncModule : public ui::IModule, public Tracked, public Singleton<ServerSyncModule> {
public:
    void setup() override;

private:
    void start();
    void sync();

    Quiesce _timer{this, &ServerSyncModule::sync, 0s};
    Millis _interval{};
};

} // namespace mirel::shell
