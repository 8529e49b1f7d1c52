#include "shell/ServerSyncModule.h"

#include "model/Model.h"
#include "platform/Random.h"
#include "shell/CommandCallManager.h"

namespace mirel::shell {

using model::Model;

void ServerSyncModule::setup() {
    if (Model::instance().ready())
        start();
    else
        Model::instance().once(Model::COMPLETE, this, &ServerSyncModule::start);
}

void ServerSyncModule::start() {
    const double seconds = Model::instance().constantCodec().numberOr("SYNC_INTERVAL", 0);
    if (!(seconds > 0))
        return;
    // The random part keeps players who started together from syncing together.
    _interval = seconds * (1 + platform::Random::next() / 2) * 1s;
    _timer.resetWithTime(_interval);
}

void ServerSyncModule::sync() {
    playerCommand("sync.userdata")->onSuccess(this, [this] { _timer.resetWithTime(_interval); }).call();
}

} // namespace mirel::shell
