#pragma once

#include "base/Instances.h"
#include "base/Tracked.h"

#include <string>

namespace mirel::iso {
class BuildableObject;
}
namespace mirel::shell {
class ICommandCall;
struct Reply;
} // namespace mirel::shell

namespace mirel::game {

/// Sends the player's crafting to the rules, and sets the station to work when they agree.
class CraftingService : public Tracked, public Singleton<CraftingService> {
public:
    void craftFromBuildable(const std::string& objectId, const std::string& recipeUid);
    /// The same, paying for the ingredients that the player lacks.
    void purchaseCraftingFromBuildable(const std::string& objectId, const std::string& recipeUid);
    void sellCraftingItem(int quantity, const std::string& recipeUid);

private:
    /// Null when the station is gone, or has been set to work since the player chose the recipe.
    static iso::BuildableObject* findIdleStation(const std::string& objectId);
    std::shared_ptr<shell::ICommandCall> craftCommand(const char* action, iso::BuildableObject& station,
                                                      const std::string& recipeUid);
    void onStarted(shell::ICommandCall& call, const shell::Reply& reply);
};

} // namespace mirel::game
