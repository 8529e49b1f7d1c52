#pragma once

#include "game/module/market/Shop.h"
#include "hud/popups/BasePopupInfo.h"
#include "model/content/CollectionType.h"
#include "system/ui/gesture/CachedGestureItem.h"

#include <array>

namespace mirel::game {

/// The card of one collection: its items, which of them the player has, and a way to buy the rest.
class CollectionItemView : public ui::CachedGestureItem {
public:
    static constexpr std::size_t SLOTS = 5;

    /// The price of the missing items. None when nothing can be bought, or when the rules would refuse one.
    static std::optional<shop::Amount> priceOfMissing(const CollectionType& collection);

    void setData(const CollectionType* collection);
    void reset() override;

private:
    void onCreated() override;
    display::MovieClip& slot(std::size_t index) const;
    void showItem(std::size_t index);
    void buyMissing();

    const CollectionType* _collection = nullptr;
    std::array<shop::Picture, SLOTS> _icons;
    shop::Picture _rewardIcon;
};

class CollectionGestureItemFactory : public ui::PooledItemFactory<CollectionType*, CollectionItemView> {
    std::shared_ptr<CollectionItemView> makeItem() override { return create<CollectionItemView>(); }
};

/// All collections, the fullest first.
class CollectionGestureCarousel : public ui::GestureCarousel {
public:
    static constexpr char COLLECTIONS[] = "@WHITE";

    void init(display::Sprite& footprint) { setup(footprint, _factory); }
    /// Any tag but COLLECTIONS changes nothing.
    void setTab(std::string_view tag);
    void applySet(std::vector<CollectionType*> collections);

private:
    std::shared_ptr<CollectionGestureItemFactory> _factory = std::make_shared<CollectionGestureItemFactory>();
};

/// Describes an item that a collection lacks, and sells it or leads to where it is found.
class CollectionPopupInfo : public hud::BasePopupInfo {
public:
    explicit CollectionPopupInfo(std::string itemUid) : BasePopupInfo(std::move(itemUid)) {}

private:
    std::string skinMC() const override { return "CollectionPopupInfo_mc"; }
    void _init() override;
    void _handleClose() override;
};

} // namespace mirel::game
