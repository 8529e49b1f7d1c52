#include "platform/native/StoreBillingHalf.h"

#include "platform/Codecs.h"
#include "platform/Signing.h"
#include "platform/native/StandInStore.h"

#include <fmt/format.h>

namespace mirel::platform::native {

namespace {

constexpr const char* PRODUCT_TYPE = "inapp";

std::string orderIdOf(std::uint32_t account, int order) {
    return fmt::format("GPA.{:04}-{:04}-{:04}-{:05}", account / 100'000, account / 10 % 10'000,
                       2000 + order * 13 % 8000, order);
}

} // namespace

Value StoreBillingHalf::purchaseRecord(const StoreTransaction& transaction) {
    const Value data = *parseJson(transaction.signedData);
    return nativeRecord("PurchaseItem", {data["productId"], data["orderId"], PRODUCT_TYPE, data["purchaseTime"],
                                         data["purchaseState"], data["packageName"], data["developerPayload"],
                                         data["purchaseToken"], transaction.signature, transaction.signedData});
}

NativeMethods StoreBillingHalf::methods() {
    return {{"init", bind(&StoreBillingHalf::init)},
            {"loadProducts", bind(&StoreBillingHalf::loadProducts)},
            {"loadProductsCB", bind(&StoreBillingHalf::loadProductsCB)},
            {"purchase", bind(&StoreBillingHalf::purchase)},
            {"purchaseCB", bind(&StoreBillingHalf::purchaseCB)},
            {"consume", bind(&StoreBillingHalf::consume)},
            {"restore", bind(&StoreBillingHalf::restore)},
            {"restoreCB", bind(&StoreBillingHalf::restoreCB)}};
}

Value StoreBillingHalf::init(ExtensionContext&, const NativeArguments& arguments) {
    const auto key = StandInStore::instance().signingKey();
    const auto own = key ? publicKeyOf(*key) : key.failure();
    _keyMatches = own && nativeValue(arguments, 0).toText() == *own;
    return {};
}

Value StoreBillingHalf::loadProducts(ExtensionContext& context, const NativeArguments& arguments) {
    auto& store = StandInStore::instance();
    if (!reachable) {
        context.dispatchStatusEventAsync("MonetizationEvent.ProductsFailed", "");
        return {};
    }
    _products = Value::list();
    for (const std::string& sku : nativeValue(arguments, 0).toStrings()) {
        if (const StoreProduct* product = store.product(sku)) {
            _products.push(nativeRecord("ItemDetails", {product->id, PRODUCT_TYPE, store.formatPrice(product->price),
                                                        product->title, product->description, PRODUCT_TYPE}));
        }
    }
    context.dispatchStatusEventAsync("MonetizationEvent.ProductsReceived", "");
    return {};
}

Value StoreBillingHalf::purchase(ExtensionContext& context, const NativeArguments& arguments) {
    const auto describe = [](StoreTransaction& transaction, std::uint32_t account, int order) {
        transaction.id = orderIdOf(account, order);
        transaction.signedData = toJson(Value::map({{"orderId", transaction.id},
                                                    {"packageName", PACKAGE_NAME},
                                                    {"productId", transaction.productId},
                                                    {"purchaseTime", transaction.time},
                                                    {"purchaseState", 0},
                                                    {"developerPayload", ""},
                                                    {"purchaseToken", toHex(secureRandomBytes(12))}}));
    };
    const auto answered = [this, open = Weak<ExtensionContext>(&context)](SheetAnswer, const StoreTransaction* paid) {
        if (!open)
            return;
        if (!paid) {
            open->dispatchStatusEventAsync("MonetizationEvent.TransactionsFailed", "");
            return;
        }
        _purchase = purchaseRecord(*paid);
        open->dispatchStatusEventAsync("MonetizationEvent.TransactionsReceived", "");
    };
    const std::string sku = nativeValue(arguments, 0).toText();
    if (!_keyMatches || !StandInStore::instance().askToPay(sku, describe, answered))
        context.dispatchStatusEventAsync("MonetizationEvent.TransactionsFailed", "");
    return {};
}

Value StoreBillingHalf::consume(ExtensionContext& context, const NativeArguments& arguments) {
    auto& store = StandInStore::instance();
    bool consumed = false;
    for (const Value& record : nativeValue(arguments, 0).items()) {
        if (const auto* fields = nativeRecordFields(record, "PurchaseItem"); fields && fields->size() > 1)
            consumed |= store.finish((*fields)[1].toText());
    }
    if (consumed)
        context.dispatchStatusEventAsync("MonetizationEvent.ConsumeSucceeded", "");
    return {};
}

Value StoreBillingHalf::restore(ExtensionContext& context, const NativeArguments&) {
    _restores = Value::list();
    for (const StoreTransaction& transaction : StandInStore::instance().transactions())
        _restores.push(purchaseRecord(transaction));
    context.dispatchStatusEventAsync("MonetizationEvent.Restore", "");
    return {};
}

} // namespace mirel::platform::native
