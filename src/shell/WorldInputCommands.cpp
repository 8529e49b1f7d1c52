#include "shell/WorldInputCommands.h"

#include "foundation/Log.h"
#include "iso/PlaceModel.h"
#include "model/Model.h"

namespace mirel::shell {

namespace {

// TODO: also refuse without an interaction state, in the group "cannot_move" and in build mode.
bool worldTakesTaps() {
    return !model::Model::instance().placeModel().isTravelling;
}

} // namespace

void UseCommand::exec(const std::string& command) {
    if (!worldTakesTaps())
        return;
    // TODO: use a buildable, click an avatar, walk to a decal, or explore.
    Log::debug(command);
}

void ClickTerrainCommand::exec(const std::string& command) {
    if (!worldTakesTaps())
        return;
    // TODO: show the default context menu, then explore or walk.
    Log::debug(command);
}

} // namespace mirel::shell
