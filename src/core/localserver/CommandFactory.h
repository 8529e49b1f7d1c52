#pragma once

#include "core/localserver/AbstractCommand.h"

/// The table of the actions that the device can run.
namespace mirel::localserver::CommandFactory {

/// A new command for the action. Throws when the table has no such action.
std::unique_ptr<ICommand> getInstance(std::string_view action);

/// Whether the action is refused unless the game was started with `--developer`.
bool isDeveloperOnly(std::string_view action);

Strings actions();

} // namespace mirel::localserver::CommandFactory
