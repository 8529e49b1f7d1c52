#pragma once

#include "base/Instances.h"

namespace mirel::game {

/// Watches for hidden-object scenes that become unlocked.
// TODO: the watching, and the popup.
class HogUnlockManager : public Singleton<HogUnlockManager> {};

} // namespace mirel::game
