#include "core/vexlin/ServerCommunicationManager.h"

#include "core/vexlin/CommandQueue.h"
#include "foundation/Properties.h"
#include "game/module/locations/LocationService.h"
#include "game/module/staffing/StaffingService.h"
#include "iso/world/BuildableService.h"
#include "iso/world/WorldLoader.h"
#include "model/player/PlayerLoader.h"

namespace mirel::vexlin {

namespace {

template <class Part>
Part& madeOnce(std::shared_ptr<Part>& slot) {
    if (!slot)
        slot = create<Part>();
    return *slot;
}

} // namespace

ServerCommunicationManager::ServerCommunicationManager() = default;
ServerCommunicationManager::~ServerCommunicationManager() = default;

VexlinContext& ServerCommunicationManager::context() {
    if (!_context)
        _context =
            create<VexlinContext>(shell::Properties::instance().setting("serverUrl") + "/tessark/batch/json");
    return *_context;
}

CommandQueue& ServerCommunicationManager::commandQueue() {
    if (!_commandQueue)
        _commandQueue = create<CommandQueue>(context());
    return *_commandQueue;
}

iso::WorldLoader& ServerCommunicationManager::worldLoader() {
    return madeOnce(_worldLoader);
}

model::PlayerLoader& ServerCommunicationManager::playerLoader() {
    return madeOnce(_playerLoader);
}

iso::BuildableService& ServerCommunicationManager::buildableService() {
    return madeOnce(_buildableService);
}

game::StaffingService& ServerCommunicationManager::staffingService() {
    return madeOnce(_staffingService);
}

game::LocationService& ServerCommunicationManager::locationService() {
    return madeOnce(_locationService);
}

} // namespace mirel::vexlin
