#pragma once

#include "base/Hook.h"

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
/// the rules alone, a call does nothing: a notice is not shown and nothing is tracked.
namespace mirel::Upward {

/// A notice that the rules take down themselves.
class Notice {
public:
    virtual ~Notice() = default;
    /// Closes it, or takes it out of the queue of alerts that it waits in.
    virtual void dismiss() = 0;
};

/// Tells the player that client and rules disagree, so that the game cannot go on.
inline Hook<void()> showDesync{"showDesync"};

/// Tells the player that the save cannot be written, in the database's or the system's own words. At the
/// start the game cannot go on, and the notice quits it.
inline Hook<void(const std::string& reason, bool atStart)> showUnsavedProgress{"showUnsavedProgress"};

/// Tells the player that the game waits for a connection; it stays until it is dismissed.
inline Hook<std::shared_ptr<Notice>()> showWaitingForConnection{"showWaitingForConnection"};

/// Analytics of the commands: a command's data began or ended loading, a command failed with a code, and the
/// player has made enough of them to count as engaged.
inline Hook<void(const std::string& action)> trackDataLoadingStart{"trackDataLoadingStart"};
inline Hook<void(const std::string& action)> trackDataLoadingEnd{"trackDataLoadingEnd"};
inline Hook<void(const std::string& code, const std::string& action)> trackCommandError{"trackCommandError"};
inline Hook<void()> setUserEngaged{"setUserEngaged"};

/// Create the services of the client that send commands, which `vexlin::ServerCommunicationManager` keeps
/// and cannot do without.
inline Hook<std::shared_ptr<iso::WorldLoader>()> createWorldLoader{"createWorldLoader", AnyHook::REQUIRED};
inline Hook<std::shared_ptr<iso::BuildableService>()> createBuildableService{"createBuildableService",
                                                                             AnyHook::REQUIRED};
inline Hook<std::shared_ptr<game::StaffingService>()> createStaffingService{"createStaffingService",
                                                                            AnyHook::REQUIRED};
inline Hook<std::shared_ptr<game::LocationService>()> createLocationService{"createLocationService",
                                                                            AnyHook::REQUIRED};

} // namespace mirel::Upward
