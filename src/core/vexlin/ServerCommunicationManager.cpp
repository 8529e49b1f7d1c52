/*
 * Makes the client's server-facing objects on first request and hands back the same ones after
 * that. The queue is built upon the context, the player loader is created directly, and the
 * remaining services come out of hooks in `Upward`. Asking for one part can therefore set off the
 * creation of another.
 */
#include "core/vexlin/ServerCommunicationManager.h"

#include "core/Upward.h"
#include "core/vexlin/CommandQueue.h"
#include "foundation/Properties.h"
#include "model/player/PlayerLoader.h"

namespace mirel::vexlin {

namespace {

template <class Part>
Part& createdOnce(std::shared_ptr<Part>& slot) {
    // The slot is filled only after create() returns, so a part must not ask for itself while it
    // is being made.
    if (!slot)
        slot = create<Part>();
    return *slot;
}

/// For the parts that live above the rules, which the folders above lend.
template <class Part>
Part& lentOnce(std::shared_ptr<Part>& slot, const Hook<std::shared_ptr<Part>()>& hook) {
    // The hook must be in place before the first request; once the slot is filled it is not called
    // again.
    if (!slot)
        slot = hook();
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
    // The queue keeps a reference to the context, which is declared before it and so destroyed
    // after it.
    if (!_commandQueue)
        _commandQueue = create<CommandQueue>(context());
    return *_commandQueue;
}

iso::WorldLoader& ServerCommunicationManager::worldLoader() {
    return lentOnce(_worldLoader, Upward::createWorldLoader);
}

model::PlayerLoader& ServerCommunicationManager::playerLoader() {
    return createdOnce(_playerLoader);
}

iso::BuildableService& ServerCommunicationManager::buildableService() {
    return lentOnce(_buildableService, Upward::createBuildableService);
}

game::StaffingService& ServerCommunicationManager::staffingService() {
    return lentOnce(_staffingService, Upward::createStaffingService);
}

game::LocationService& ServerCommunicationManager::locationService() {
    return lentOnce(_locationService, Upward::createLocationService);
}

} // namespace mirel::vexlin
