#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

/// One of the things on offer: a row of the table "RewardSelectionItem".
class RewardSelectionItemType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Empty, with an error in the log, for a row without an icon.
    std::string getIconURN() const;

    std::string icon;
    const model::StringValue* title = model::NO_VALUE;
    Strings reward;
};

/// A choice of one item for free, or of all at a price: a row of the table "RewardSelection".
class RewardSelectionType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The popup's skin, when it is not the usual one.
    std::string art;
    const model::StringValue* title = model::NO_VALUE;
    /// In the order of the skin's slots.
    std::vector<RewardSelectionItemType*> items;
    /// The price of taking all.
    Strings cost;
    /// When not empty, what taking all grants in place of the items' own rewards.
    Strings rewardOverride;
};

class RewardSelectionItemCodec : public model::Codec<RewardSelectionItemType> {
public:
    RewardSelectionItemType& getSelectionItem(std::string_view uid) { return getItem(uid); }
};

class RewardSelectionCodec : public model::Codec<RewardSelectionType> {
public:
    RewardSelectionType& getSelectionItem(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
