#include "core/vexlin/ServerCommunicationManager.h"

#include "core/Upward.h"
#include "core/vexlin/CommandQueue.h"
#include "foundation/Properties.h"
#include "model/player/PlayerLoader.h"

#include <fmt/format.h>

namespace mirel::vexlin {

namespace {

template <class Part>
Part& madeOnce(std::shared_ptr<Part>& slot) {
    if (!slot)
        slot = create<Part>();
    return *slot;
}

/// For the parts that live above the rules, which the folders above make.
template <class Part>
Part& madeOnce(std::shared_ptr<Part>& slot, std::shared_ptr<Part> (*make)(), const char* name) {
    if (!slot && !make)
        throw std::logic_error(fmt::format("nothing above the rules makes the {}", name));
    if (!slot)
        slot = make();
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
    return madeOnce(_worldLoader, Upward::makeWorldLoader, "world loader");
}

model::PlayerLoader& ServerCommunicationManager::playerLoader() {
    return madeOnce(_playerLoader);
}

iso::BuildableService& ServerCommunicationManager::buildableService() {
    return madeOnce(_buildableService, Upward::makeBuildableService, "buildable service");
}

game::StaffingService& ServerCommunicationManager::staffingService() {
    return madeOnce(_staffingService, Upward::makeStaffingService, "staffing service");
}

game::LocationService& ServerCommunicationManager::locationService() {
    return madeOnce(_locationService, Upward::makeLocationService, "location service");
}

} // namespace mirel::vexlin
