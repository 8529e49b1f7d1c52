#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The newspaper notice, which the top bar opens while the player is at home.
// TODO: all of it.
class NewspaperModule : public ui::IModule, public Singleton<NewspaperModule> {
public:
    void setup() override {}
};

} // namespace mirel::game
