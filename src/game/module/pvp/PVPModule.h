#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Contests between players: the HUD button, the actions left, and the contests themselves.
// TODO: all of it.
class PVPModule : public ui::IModule, public Singleton<PVPModule> {
public:
    void setup() override {}
};

} // namespace mirel::game
