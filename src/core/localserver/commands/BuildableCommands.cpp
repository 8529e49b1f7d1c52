/*
 * Turns the arguments of the buildable, crafting and mini-market actions into calls on the rule
 * services. Each run() reads its arguments by name and passes them on; none of them calls reply()
 * or fail() itself. Where storeConditions() is called, it comes before the service call.
 */
#include "core/localserver/commands/BuildableCommands.h"

#include "core/localserver/service/rules/BuildableService.h"
#include "core/localserver/service/rules/CraftingService.h"

namespace mirel::localserver {

void UseBuildableCommand::run() {
    storeConditions();
    buildables().useBuildable(objectIdArg("buildableId"));
}

void CollectBuildableCommand::run() {
    storeConditions();
    buildables().collect(objectIdArg("buildableId"));
}

void BoostBuildableCommand::run() {
    storeConditions();
    // Only the exact text "true" turns the last argument on; "1" or "True" leaves it off.
    buildables().boostWithConsumable(objectIdArg("buildableId"), textArg("scalar"),
                                     textArg("tutBoost") == "true");
}

void FfwdTimeCommand::run() {
    // Every object of the place gets the same value; a place without objects makes no call at all.
    for (const auto& [id, record] : place().objects())
        buildables().ffwdTime(*record, toInt(numberArg("value")));
}

void PlaceBuildableNewPurchaseCommand::run() {
    storeConditions();
    buildables().placeNewPurchase(textArg("buildableUid"), numberArg("x"), numberArg("y"));
}

void PlaceBuildableNewStorageCommand::run() {
    storeConditions();
    buildables().placeNewStorage(textArg("buildableUid"), numberArg("x"), numberArg("y"));
}

void PlaceBuildableExistingStorageCommand::run() {
    storeConditions();
    buildables().placeExistingStorage(objectIdArg("buildableId"), numberArg("x"), numberArg("y"));
}

void MoveBuildableCommand::run() {
    // The cheat command further down makes this same call with true as the last argument; keep the
    // two in step when the arguments change.
    buildables().move(objectIdArg("buildableId"), numberArg("x"), numberArg("y"), flagArg("isRotated"),
                      false);
}

void RotateBuildableCommand::run() {
    // A value of 1 gives true and any other number false, whereas a move reads the flag
    // "isRotated" instead.
    buildables().rotate(objectIdArg("buildableId"), arg("value").toNumber() == 1, false);
}

void StoreBuildableCommand::run() {
    buildables().store(objectIdArg("buildableId"), false);
}

void SellBuildableCommand::run() {
    buildables().sell(objectIdArg("buildableId"));
}

void GetBuildableCommand::run() {
    buildables().getBuildableObject(objectIdArg("buildableId"));
}

void CheatBuildableMoveCommand::run() {
    buildables().move(objectIdArg("buildableId"), numberArg("x"), numberArg("y"), flagArg("isRotated"), true);
}

void CheatBuildableRotateCommand::run() {
    buildables().rotate(objectIdArg("buildableId"), arg("value").toNumber() == 1, true);
}

void CheatBuildableStoreCommand::run() {
    buildables().store(objectIdArg("buildableId"), true);
}

void CraftFromBuildableCommand::run() {
    storeConditions();
    CraftingService::instance().craft(objectIdArg("buildableId"), textArg("craftingRecipeUid"));
}

void PurchaseCraftingFromBuildableCommand::run() {
    storeConditions();
    CraftingService::instance().purchaseCrafting(objectIdArg("buildableId"), textArg("craftingRecipeUid"));
}

void SellItemCommand::run() {
    // Quantities are whole: 2.9 becomes 2 and 0.5 becomes 0, and a negative one is cut towards
    // zero as well, so -2.9 gives -2.
    CraftingService::instance().sellCraftingItem(std::trunc(numberArg("quantity")),
                                                 textArg("craftingRecipeUid"));
}

void CraftWithoutBuildableCommand::run() {
    // Takes a recipe alone and, unlike the craft at a buildable, does not call storeConditions()
    // first.
    CraftingService::instance().craftWithoutBuildable(textArg("craftingRecipeUid"));
}

void PurchaseCraftingWithoutBuildableCommand::run() {
    CraftingService::instance().purchaseWithoutBuildable(textArg("craftingRecipeUid"));
}

void StartMiniMarketItemCommand::run() {
    MiniMarketService::instance().startItem(objectIdArg("objectId"), textArg("objectUID"),
                                            textArg("miniMarketItemId"));
}

void FinishMiniMarketItemCommand::run() {
    // Finishing needs "miniMarketId" besides the three arguments that starting takes.
    MiniMarketService::instance().finishItem(objectIdArg("objectId"), textArg("objectUID"),
                                             textArg("miniMarketItemId"), textArg("miniMarketId"));
}

void PurchaseMiniMarketItemsCommand::run() {
    MiniMarketService::instance().purchaseRequiredItems(textArg("miniMarketItemId"));
}

} // namespace mirel::localserver
