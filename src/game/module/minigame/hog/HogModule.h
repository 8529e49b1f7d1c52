#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game::hog {

/// Joins the hidden-object game to the rest: its tables, server calls and unlocks.
// TODO: all of it.
class HogModule : public ui::IModule, public Singleton<HogModule> {
public:
    void setup() override {}
};

} // namespace mirel::game::hog
