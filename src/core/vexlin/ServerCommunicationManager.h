#pragma once

#include "base/Instances.h"
#include "core/vexlin/VexlinContext.h"

namespace mirel::game {
class LocationService;
class StaffingService;
} // namespace mirel::game
namespace mirel::iso {
class BuildableService;
class WorldLoader;
} // namespace mirel::iso
namespace mirel::loading {
class ITestWebConnection;
}
namespace mirel::model {
class PlayerLoader;
}

namespace mirel::vexlin {

class CommandQueue;

/// The way to the remote game server, and the home of the client's services that send commands.
class ServerCommunicationManager : public Singleton<ServerCommunicationManager> {
public:
    ~ServerCommunicationManager();

    /// The server's address is read from the configuration when this is first asked for.
    VexlinContext& context();
    CommandQueue& commandQueue();

    /// Null until the shell installs one.
    loading::ITestWebConnection* connectionTester() const { return _connectionTester; }
    void setConnectionTester(loading::ITestWebConnection* tester) { _connectionTester = tester; }

    iso::WorldLoader& worldLoader();
    model::PlayerLoader& playerLoader();
    iso::BuildableService& buildableService();
    game::StaffingService& staffingService();
    game::LocationService& locationService();

    /// Switches for building content, all off in play.
    bool cheatMode = false;
    bool buildMode = false;
    bool builderToolActive = false;

private:
    friend class mirel::Factory;
    ServerCommunicationManager();

    // Each is made on first use, because most of them reach back here or into the model.
    std::shared_ptr<VexlinContext> _context;
    std::shared_ptr<CommandQueue> _commandQueue;
    std::shared_ptr<iso::WorldLoader> _worldLoader;
    std::shared_ptr<model::PlayerLoader> _playerLoader;
    std::shared_ptr<iso::BuildableService> _buildableService;
    std::shared_ptr<game::StaffingService> _staffingService;
    std::shared_ptr<game::LocationService> _locationService;
    loading::ITestWebConnection* _connectionTester = nullptr;
};

} // namespace mirel::vexlin
