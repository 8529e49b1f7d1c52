#pragma once

#include "base/Instances.h"
#include "base/Tracked.h"
#include "base/Value.h"
#include "model/content/InAppPurchaseType.h"
#include "system/ui/IModule.h"

namespace mirel::shell {
class ICommandCall;
struct Reply;
} // namespace mirel::shell

namespace mirel::game {

/// The products of the platform's store: buying them, their prices, and making good what the game server has
/// verified but the device has not paid out.
class InAppPurchaseModule : public ui::IModule, public Tracked, public Singleton<InAppPurchaseModule> {
public:
    using Rows = std::vector<InAppPurchaseType*>;

    static constexpr char PURCHASE_INAPP_ITEM[] = "purchaseInApItem";
    static constexpr char PRODUCTS_RECEIVED[] = "productsReceived";

    void setup() override;
    /// Does nothing while one is under way.
    void syncInAppPurchaseHistory();

    /// The store's product records; null before the first list has arrived.
    Value getInAppPurchaseList() const;
    /// One store gives prices as numbers and the other as texts. These are 0 and empty for the other's form.
    double getPrice(std::string_view productId) const;
    std::string getPriceString(std::string_view sku) const;
    /// Takes a store's locale, such as "de_DE@currency=EUR", for formatting prices.
    void setCurrency(std::string_view localeString);

    /// The rows of those records that are on offer now (a sale's products only while it runs, in place of the
    /// products they stand in for), and then the earning offers.
    Rows getInAppPurchaseItemsFromProductList(const Value& products) const;
    Rows getValidInAppPurchaseTypeList() const {
        return getInAppPurchaseItemsFromProductList(getInAppPurchaseList());
    }
    InAppPurchaseType* getInAppPurchaseTypeByProductId(std::string_view id) const {
        return _inAppPurchaseCodec.getInAppPurchaseTypeByProductId(id);
    }
    Rows getInAppPurchaseByTagAndCurrencyType(std::string_view tag, std::string_view currencyType) const {
        return _inAppPurchaseCodec.getInAppPurchaseByTagAndCurrencyType(tag, currencyType);
    }
    static std::string getCurrencyType(std::string_view scalarUid) {
        return scalarUid == "GOLD" ? "soft" : "hard";
    }

    InAppPurchaseCodec& inAppPurchaseCodec() { return _inAppPurchaseCodec; }

private:
    enum class OnFailure { CLAIM, DESYNC };

    void addProductsToScalars();
    void buyProduct(const Value& arguments);
    Value findPrice(std::string_view idKey, std::string_view id, Value::Type form) const;

    void reconcile(shell::ICommandCall& call, void (InAppPurchaseModule::*next)(const shell::Reply&),
                   OnFailure onFailure);
    void onHistory(const shell::Reply& reply);
    void onRestored(const shell::Reply& reply);
    void onSynced(const shell::Reply& reply);

    InAppPurchaseCodec _inAppPurchaseCodec;
    /// The call that the reconciliation waits for. One that is dropped unanswered dies, and so ends it.
    std::weak_ptr<shell::ICommandCall> _reconciliation;
};

} // namespace mirel::game
