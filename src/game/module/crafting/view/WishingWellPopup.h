#pragma once

#include "game/module/market/Shop.h"
#include "model/content/CraftingType.h"
#include "system/ui/IWindow.h"

namespace mirel::model {
class PlayerScalarItemType;
}
namespace mirel::shell {
struct Reply;
}

namespace mirel::game {

/// Makes a wish as soon as it is created, lowers the bucket, and brings up what the rules have drawn.
class WishingWellPopup : public Tracked, public ui::IWindow {
public:
    /// The market price of the ingredients, whatever the player holds. Empty without ingredients.
    static Strings priceOf(const CraftingRecipeType& recipe);

    /// `purchased` pays for the ingredients that the player lacks. The caller has tested the price.
    explicit WishingWellPopup(const CraftingRecipeType& recipe, bool purchased = false);

    void doOpen() override {}
    void doClose() override { expire(); }
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void wish(bool purchased);
    void onRewardDrawn(const shell::Reply& reply);
    void lowerBucket();
    void animate();
    void showReward();
    void wishAgain();
    void share() const;

    const CraftingRecipeType& _recipe;
    bool _purchased;
    Strings _price;
    std::shared_ptr<display::MovieClip> _skin;
    /// Null until the reply names it.
    const model::PlayerScalarItemType* _reward = nullptr;
    shop::Picture _picture;
};

} // namespace mirel::game
