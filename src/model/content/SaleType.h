#pragma once

#include "base/Numbers.h"
#include "model/content/Codec.h"

namespace mirel::game {

/// A row of the table "Sale": a limited offer in the currency store.
class SaleType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    double duration = NOT_A_NUMBER;
    std::string zone_name = "custom";
    Strings requirement;
};

/// The table "Sale".
class SaleCodec : public model::Codec<SaleType> {
public:
    SaleType& getSaleType(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
