#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::game {

/// Sends the commands that start a craft.
// TODO: its commands.
class CraftingService : public Tracked, public Singleton<CraftingService> {
public:
    void purchaseCraftingFromBuildable(const std::string& /*objectId*/, const std::string& /*recipeUid*/) {}
};

} // namespace mirel::game
