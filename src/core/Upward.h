#pragma once

#include <memory>
#include <string>

namespace mirel::game {
class LocationService;
class StaffingService;
} // namespace mirel::game
namespace mirel::iso {
class BuildableService;
class WorldLoader;
} // namespace mirel::iso

/// What the rules, the save and the remote queue ask of the folders above them, which they may not include,
/// beside what `foundation/Upward.h` lends to every folder at the bottom. The folders above lend each of
/// these at start-up, in `shell::connectLowerFolders` (shell/LowerFolders.cpp). Before that, and in a test of
/// the rules alone, a call finds nobody: a notice is not shown and nothing is tracked.
namespace mirel::Upward {

/// A notice that the rules take down themselves.
class Notice {
public:
    virtual ~Notice() = default;
    /// Closes it, or takes it out of the queue of alerts that it waits in.
    virtual void dismiss() = 0;
};

/// Tells the player that client and rules disagree, so that the game cannot go on.
inline void (*showDesync)() = nullptr;

/// Tells the player that the save cannot be written, in the database's or the system's own words. At the
/// start the game cannot go on, and the notice quits it.
inline void (*showUnsavedProgress)(const std::string& reason, bool atStart) = nullptr;

/// Tells the player that the game waits for a connection; it stays until it is dismissed.
inline std::shared_ptr<Notice> (*showWaitingForConnection)() = nullptr;

/// Analytics of the commands: a command's data began or ended loading, a command failed with a code, and the
/// player has made enough of them to count as engaged.
inline void (*trackDataLoadingStart)(const std::string& action) = nullptr;
inline void (*trackDataLoadingEnd)(const std::string& action) = nullptr;
inline void (*trackCommandError)(const std::string& code, const std::string& action) = nullptr;
inline void (*setUserEngaged)() = nullptr;

/// Make the services of the client that send commands, which `vexlin::ServerCommunicationManager` keeps.
inline std::shared_ptr<iso::WorldLoader> (*makeWorldLoader)() = nullptr;
inline std::shared_ptr<iso::BuildableService> (*makeBuildableService)() = nullptr;
inline std::shared_ptr<game::StaffingService> (*makeStaffingService)() = nullptr;
inline std::shared_ptr<game::LocationService> (*makeLocationService)() = nullptr;

} // namespace mirel::Upward
