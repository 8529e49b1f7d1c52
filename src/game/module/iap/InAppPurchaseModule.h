#pragma once

#include "base/Instances.h"
#include "game/module/iap/InAppPurchaseType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The products of the platform's store.
class InAppPurchaseModule : public ui::IModule, public Tracked, public Singleton<InAppPurchaseModule> {
public:
    static constexpr char PURCHASE_INAPP_ITEM[] = "purchaseInApItem";
    static constexpr char PRODUCTS_RECEIVED[] = "productsReceived";

    void setup() override;

    InAppPurchaseType* getInAppPurchaseTypeByProductId(std::string_view id) const {
        return _inAppPurchaseCodec.getInAppPurchaseTypeByProductId(id);
    }
    std::vector<InAppPurchaseType*>
    getInAppPurchaseByTagAndCurrencyType(std::string_view tag, std::string_view currencyType) const {
        return _inAppPurchaseCodec.getInAppPurchaseByTagAndCurrencyType(tag, currencyType);
    }
    // TODO: only the products that the platform's store offers.
    std::vector<InAppPurchaseType*> getValidInAppPurchaseTypeList() const {
        return _inAppPurchaseCodec.getItems();
    }
    /// What the store's product list says: one kind of store gives a number, the other a text. 0 or empty for
    /// none.
    double getPrice(std::string_view productId) const;
    std::string getPriceString(std::string_view productId) const;
    static std::string getCurrencyType(std::string_view scalarUid) {
        return scalarUid == "GOLD" ? "soft" : "hard";
    }

    InAppPurchaseCodec& inAppPurchaseCodec() { return _inAppPurchaseCodec; }

private:
    void addProductsToScalars();

    InAppPurchaseCodec _inAppPurchaseCodec;
};

} // namespace mirel::game
