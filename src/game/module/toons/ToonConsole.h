#pragma once

#include <string>

namespace mirel::game {

/// The developer console's `toon` command: adds, moves, sets to work and removes toons by the manager's own
/// operations, and lists them. Answers what it did, or how to use it.
std::string toonConsole(const std::string& line);

} // namespace mirel::game
