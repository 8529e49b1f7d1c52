#pragma once

#include "base/Numbers.h"
#include "model/content/StringList.h"

namespace mirel::game {

class Consumable;

/// A row of the table "Collection": a set of items that the player gathers and trades in.
class CollectionType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// What the player holds of each item, as "count*uid".
    Strings getInventoryList() const;
    /// The share of the items that the player holds, from 0 to 1; NaN without items.
    double percentComplete() const;
    bool isComplete() const { return percentComplete() == 1; }
    /// The number of whole sets, not counting the latest unit of `itemUid`.
    int getNumberCompleted(std::string_view itemUid = {}) const;
    /// Whether the latest unit of the item made a set whole, or its first would.
    bool isNewComplete(std::string_view itemUid) const;
    void updateSortScore();

    const model::StringValue* label = model::NO_VALUE;
    const model::StringValue* desc = model::NO_VALUE;
    Strings items;
    Strings reward;
    double sortOrder = 0;
    Consumable* rewardDisplayed = nullptr;
    /// Fuller collections score higher. NaN before `updateSortScore`, and for a collection without items.
    double sortScore = NOT_A_NUMBER;
};

/// The table "Collection".
class CollectionCodec : public model::Codec<CollectionType> {
public:
    CollectionType& getCollectionType(std::string_view uid) { return getItem(uid); }
    /// The first collection that holds the item, or null.
    CollectionType* getByScalar(std::string_view itemUid) const;
    /// The first collection with an item that the buildable yields, or null.
    CollectionType* getByScalarSource(std::string_view buildableUid) const;
};

} // namespace mirel::game
