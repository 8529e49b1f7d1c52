#include "shell/ServerSyncModule.h"

#include "core/CommandCallManager.h"
#include "core/vexlin/VexlinContext.h"
#include "model/Model.h"

namespace mirel::shell {

using model::Model;

namespace {

/// From 0 up to 1, the same for a player on every start and spread over players. Not from the game's
/// random source, whose sequence a run must not change.
double playersShare(std::string_view userId) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : userId)
        hash = (hash ^ c) * 16777619u;
    return static_cast<double>(hash % 1000) / 1000;
}

} // namespace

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
    const auto& userId = vexlin::VexlinContext::AUTHID();
    _interval = seconds * (1 + playersShare(userId.value().toText()) / 2) * 1s;
    _timer.resetWithTime(_interval);
}

void ServerSyncModule::sync() {
    playerCommand("sync.userdata")->onSuccess(this, [this] { _timer.resetWithTime(_interval); }).call();
}

} // namespace mirel::shell
