#pragma once

#include "base/Tracked.h"

namespace mirel::game {

/// Sends the commands that staff a building.
// TODO: its commands.
class StaffingService : public Tracked {};

} // namespace mirel::game
