#pragma once

#include "base/Numbers.h"
#include "model/content/StringList.h"

namespace mirel::game {

/// A row of the table "Gifts": something that friends send each other.
class GiftType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The uid of what the gift grants.
    std::string scalar;
    int amount = 0;
    /// The gift page lists the highest first.
    int sort_order = 0;
    double reveal_date = NOT_A_NUMBER;
    double expiration_date = NOT_A_NUMBER;
    double expires_time = NOT_A_NUMBER;
    int unlock_level = 0;
    std::string image;
    std::string return_id;
    const model::StringValue* title = model::NO_VALUE;
    const model::StringValue* desc = model::NO_VALUE;
};

/// The table "Gifts".
class GiftsCodec : public model::Codec<GiftType> {
public:
    GiftType& getGiftType(std::string_view uid) { return getItem(uid); }
    /// Whether friends can be asked for the item.
    bool hasGiftForScalar(std::string_view scalarId) const;
};

} // namespace mirel::game
