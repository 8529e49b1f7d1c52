#pragma once

#include "model/content/MarketItemType.h"

namespace mirel::game {

/// A row of the table "InAppPurchase": a product of the platform's store.
class InAppPurchaseType : public MarketItemType {
public:
    const model::ColumnTable& columns() const override;

    /// The part of `priceLocale` before its "@"; empty when it has none.
    std::string locale() const;
    /// The scalar of the currency that the product grants.
    std::string getCurrencyUID() const { return currencyType == "hard" ? "GEMSTONE" : "GOLD"; }

    std::string productId;
    std::string priceLocale;
    /// For display: what is paid out is `reward`.
    int currencyAmount = 0;
    /// "hard" or "soft".
    std::string currencyType;
};

/// The table "InAppPurchase".
class InAppPurchaseCodec : public model::Codec<InAppPurchaseType> {
public:
    InAppPurchaseType& getInAppPurchaseType(std::string_view uid) { return getItem(uid); }
    InAppPurchaseType* getInAppPurchaseTypeByProductId(std::string_view productId) const;
    std::vector<InAppPurchaseType*> getInAppPurchaseByTagAndCurrencyType(std::string_view tag,
                                                                         std::string_view currencyType) const;
};

} // namespace mirel::game
