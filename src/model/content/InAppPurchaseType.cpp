/*
 * Describes store products and finds them by product id, or by tag and currency.
 */
#include "model/content/InAppPurchaseType.h"

#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& InAppPurchaseType::columns() const {
    // Starts from the market item's table rather than the base item's, so that the inherited
    // columns are bound too.
    static const model::ColumnTable table{MarketItemType::columns(),
                                          {
                                              {"productId", &InAppPurchaseType::productId},
                                              {"priceLocale", &InAppPurchaseType::priceLocale},
                                              {"currencyAmount", &InAppPurchaseType::currencyAmount},
                                              {"currencyType", &InAppPurchaseType::currencyType},
                                          }};
    return table;
}

std::string InAppPurchaseType::locale() const {
    // For "en_US@currency=USD" this gives "en_US". Text without "@" is sorted out first, so the
    // result doesn't depend on what `before` returns when the mark is absent.
    return contains(priceLocale, "@") ? before(priceLocale, "@") : std::string();
}

InAppPurchaseType* InAppPurchaseCodec::getInAppPurchaseTypeByProductId(std::string_view productId) const {
    // Rows without a product, such as earning offers, must not answer for a missing id.
    if (productId.empty())
        return nullptr;
    return findIf([productId](const InAppPurchaseType& row) { return row.productId == productId; });
}

std::vector<InAppPurchaseType*>
InAppPurchaseCodec::getInAppPurchaseByTagAndCurrencyType(std::string_view tag,
                                                         std::string_view currencyType) const {
    auto rows = getListByTag(tag);
    // `rows` is this function's own list of pointers, so erasing from it leaves the codec's rows
    // in place.
    std::erase_if(rows,
                  [currencyType](const InAppPurchaseType* row) { return row->currencyType != currencyType; });
    return rows;
}

} // namespace mirel::game
