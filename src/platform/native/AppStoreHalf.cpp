#include "platform/native/AppStoreHalf.h"

#include "platform/Codecs.h"
#include "platform/native/StandInStore.h"

#include <fmt/format.h>

namespace mirel::platform::native {

namespace {

Value purchasedTransaction(const StoreTransaction& transaction) {
    const std::string receipt = toJson(
        Value::map({{"signedData", transaction.signedData}, {"signature", transaction.signature}}));
    return Value::map({{"state", AppStoreHalf::PURCHASED},
                       {"receipt", base64Encode(receipt)},
                       {"transactionIdentifier", transaction.id},
                       {"productIdentifier", transaction.productId},
                       {"error", ""}});
}

void reportTransactions(ExtensionContext& context, const char* code, Value transactions) {
    context.dispatchStatusEventAsync(code, toJson(Value::map({{"transactions", std::move(transactions)}})));
}

} // namespace

NativeMethods AppStoreHalf::methods() {
    return {{"addTransactionObserver", bind(&AppStoreHalf::addTransactionObserver)},
            {"canMakePayments", bind(&AppStoreHalf::canMakePayments)},
            {"requestProducts", bind(&AppStoreHalf::requestProducts)},
            {"purchase", bind(&AppStoreHalf::purchase)},
            {"finishTransaction", bind(&AppStoreHalf::finishTransaction)},
            {"restoreCompletedTransactions", bind(&AppStoreHalf::restoreCompletedTransactions)},
            {"transactions", bind(&AppStoreHalf::transactions)}};
}

Value AppStoreHalf::unfinished() const {
    Value list = Value::list();
    for (const StoreTransaction& transaction : StandInStore::instance().transactions())
        list.push(purchasedTransaction(transaction));
    return list;
}

Value AppStoreHalf::addTransactionObserver(ExtensionContext& context, const NativeArguments&) {
    // The store tells a new observer of every payment that was never finished, in this run or an earlier one.
    if (Value pending = unfinished(); pending.size() > 0)
        reportTransactions(context, "updatedTransactions", std::move(pending));
    return {};
}

Value AppStoreHalf::canMakePayments(ExtensionContext&, const NativeArguments&) {
    return !restricted;
}

Value AppStoreHalf::requestProducts(ExtensionContext& context, const NativeArguments& arguments) {
    auto& store = StandInStore::instance();
    Value products = Value::list();
    Value invalid = Value::list();
    for (const std::string& id : nativeValue(arguments, 0).toStrings()) {
        const StoreProduct* product = store.product(id);
        if (!product) {
            invalid.push(id);
            continue;
        }
        products.push(Value::map({{"identifier", product->id},
                                  {"title", product->title},
                                  {"description", product->description},
                                  {"price", product->price},
                                  {"priceLocale", fmt::format("{}@currency={}", store.locale(), store.currencyCode())}}));
    }
    context.dispatchStatusEventAsync(
        "productsReceived", toJson(Value::map({{"products", products}, {"invalidIdentifiers", invalid}})));
    return {};
}

Value AppStoreHalf::purchase(ExtensionContext& context, const NativeArguments& arguments) {
    const std::string productId = nativeValue(arguments, 0).toText();
    const auto describe = [](StoreTransaction& transaction, std::uint32_t account, int order) {
        transaction.id = fmt::format("{}{:06}", account, order);
        transaction.signedData = toJson(Value::map({{"transaction-id", transaction.id},
                                                    {"product-id", transaction.productId},
                                                    {"purchase-date-ms", transaction.time}}));
    };
    const auto answered = [productId, open = Weak<ExtensionContext>(&context)](SheetAnswer answer,
                                                                                const StoreTransaction* paid) {
        if (!open)
            return;
        if (paid)
            return reportTransactions(*open, "updatedTransactions", Value::list({purchasedTransaction(*paid)}));
        const char* error = answer == SheetAnswer::CANCEL ? "Payment cancelled" : "Cannot connect to the store";
        reportTransactions(*open, "updatedTransactions",
                           Value::list({Value::map({{"state", FAILED},
                                                    {"receipt", ""},
                                                    {"transactionIdentifier", ""},
                                                    {"productIdentifier", productId},
                                                    {"error", error}})}));
    };
    if (!StandInStore::instance().askToPay(productId, describe, answered))
        answered(SheetAnswer::FAIL, nullptr);
    return {};
}

Value AppStoreHalf::finishTransaction(ExtensionContext& context, const NativeArguments& arguments) {
    const std::string id = nativeValue(arguments, 0).toText();
    auto& store = StandInStore::instance();
    const auto& kept = store.transactions();
    const auto found = std::ranges::find(kept, id, &StoreTransaction::id);
    if (found == kept.end())
        return {};
    const Value removed = purchasedTransaction(*found);
    store.finish(id);
    reportTransactions(context, "removedTransactions", Value::list({removed}));
    return {};
}

Value AppStoreHalf::restoreCompletedTransactions(ExtensionContext& context, const NativeArguments&) {
    // A finished consumable is never restored, but one that was paid and never finished is still in the
    // queue, and the restore ends with the queue as it stands.
    reportTransactions(context, "restoreComplete", unfinished());
    return {};
}

Value AppStoreHalf::transactions(ExtensionContext&, const NativeArguments&) {
    return unfinished();
}

} // namespace mirel::platform::native
