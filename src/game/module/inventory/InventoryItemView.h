#pragma once

#include "game/module/market/Shop.h"
#include "model/content/PlayerScalarItemType.h"
#include "model/player/BasePlayerData.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::game {

/// The card of one kind of item that the player holds.
class InventoryItemView : public ui::CachedGestureItem {
public:
    void setData(const model::PlayerItem& item);
    void reset() override;

private:
    void onCreated() override;
    void use();

    const model::PlayerScalarItemType* _type = nullptr;
    shop::Picture _picture;
};

class InventoryGestureItemFactory : public ui::PooledItemFactory<model::PlayerItem, InventoryItemView> {
    std::shared_ptr<InventoryItemView> makeItem() override { return create<InventoryItemView>(); }
};

/// The items of one inventory tab.
class InventoryGestureCarousel : public ui::GestureCarousel {
public:
    static constexpr char CONSUMABLES[] = "@CONSUMABLE";
    static constexpr char BUILDING[] = "@BUILDING";

    void init(display::Sprite& footprint) { setup(footprint, _factory); }
    /// Lists what the player holds under that tag, and points at `itemUid` if it is among it.
    void setTab(const std::string& tag, const std::string& itemUid = {});
    void applySet(std::vector<model::PlayerItem> items);
    void hidePointer();
    int itemCount() const { return _factory->itemCount(); }

private:
    void pointAt(int index);

    std::shared_ptr<InventoryGestureItemFactory> _factory = std::make_shared<InventoryGestureItemFactory>();
    bool _isPointing = false;
};

} // namespace mirel::game
