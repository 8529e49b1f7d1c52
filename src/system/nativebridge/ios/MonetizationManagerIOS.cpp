/*
 * Drives purchases on iOS from the request for the product list to the finished transaction. A
 * purchase passes through the shared queue to the store, comes back as an updated transaction, is
 * recorded and sent to the game server, and ends in one of the three product callbacks. The
 * transaction identifier ties these steps together, so the record, the check and the finish must
 * all use the same one. Restored purchases join the same path at the check.
 */
#include "system/nativebridge/ios/MonetizationManagerIOS.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "extensions/StorePurchases.h"
#include "extensions/WrenloExtensionContext.h"
#include "foundation/Log.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "game/module/iap/ReceiptCommands.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "system/nativebridge/common/StorePurchasing.h"

namespace mirel::nativebridge {

using extensions::StorePurchases;

namespace {

// The states that handleTransaction acts on, numbered as in StoreKit. A transaction in another
// state is left alone.
constexpr int PURCHASED = 1;
constexpr int FAILED = 2;
constexpr int RESTORED = 3;

bool playerLoaded() {
    return vexlin::ServerCommunicationManager::instance().worldLoader().playerLoaded();
}

std::string plainString(std::string_view uid) {
    return model::Model::instance().stringList().getString(uid).toNonHTMLString();
}

} // namespace

// Without a loaded player no listener is added and the store is not observed, so the object takes
// part in no purchase.
void MonetizationManagerIOS::onCreated() {
    if (!playerLoaded())
        return Log::error("MonetizationManagerIOS should not be instantiated until after the player has been loaded!");
    auto& store = StorePurchases::instance();
    store.addEventListener(StorePurchases::UPDATED_TRANSACTIONS, this, &MonetizationManagerIOS::onUpdatedTransactions);
    store.addEventListener(StorePurchases::PRODUCTS_RECEIVED, this, &MonetizationManagerIOS::onProductsReceived);
    store.addEventListener(StorePurchases::RESTORE_FAILED, this, &MonetizationManagerIOS::onRestoreFailed);
    store.addEventListener(StorePurchases::RESTORE_COMPLETE, this, &MonetizationManagerIOS::onRestoreComplete);
    store.addEventListener(StorePurchases::REMOVED_TRANSACTIONS, this, &MonetizationManagerIOS::onRemovedTransactions);
    // Observing starts after the listeners are in place; a transaction left over from an earlier
    // run, reported at once, would otherwise find nobody listening.
    store.startObserving();
    loadProducts();
}

void MonetizationManagerIOS::loadProducts() {
    // The false keeps rows with an empty product id in the request.
    StorePurchases::instance().requestProducts(StorePurchasing::productIdsTagged("@IOS", false));
}

Value MonetizationManagerIOS::getProducts() const {
    return StorePurchasing::instance().products;
}

void MonetizationManagerIOS::syncPreviousPurchases() {
    game::InAppPurchaseModule::instance().syncInAppPurchaseHistory();
}

void MonetizationManagerIOS::restoreTransactions() {
    StorePurchases::instance().restoreTransactions();
}

void MonetizationManagerIOS::onProductsReceived(DataEvent& event) {
    const Value& products = event.data["products"];
    // An answer that is no list is kept as an empty one, so getProducts() can tell "nothing for
    // sale" from "not asked yet", which is null.
    StorePurchasing::instance().products = products.isList() ? products : Value::list();
    // An empty list has no locale to give; the prices keep theirs.
    if (products.size() > 0)
        game::InAppPurchaseModule::instance().setCurrency(products[0]["priceLocale"].toText());
    for (const Value& product : products.items())
        Log::info("Valid product identifier: " + product["identifier"].toText());
    for (const Value& id : event.data["invalidIdentifiers"].items())
        Log::info("Invalid product identifiers: " + id.toText());
    // The list and the currency are set by now, so a listener may call getProducts() from within
    // the event.
    _events.dispatchEvent(PRODUCTS_RECEIVED);
    syncPreviousPurchases();
}

// The restriction is checked before the queue is touched, so a refused tap leaves no product
// waiting. Otherwise the payment starts only when the connection test has answered.
void MonetizationManagerIOS::buyProduct(const std::string& identifier) {
    if (StorePurchases::instance().isPurchasesRestricted()) {
        Log::error("IAP is restricted");
        extensions::WrenloExtensionContext::instance().popup().showNativePopup(
            plainString("GA_inAppPurchase_title"), plainString("GA_inAppPurchase_desc"),
            plainString("GA_inAppPurchase_btn"));
        return;
    }
    StorePurchasing::instance().queue(identifier, {this, &MonetizationManagerIOS::startPayment});
}

void MonetizationManagerIOS::startPayment(const std::string& productId) {
    StorePurchases::instance().purchase(productId, 1);
}

// Transactions that arrive without a loaded player are neither recorded nor finished here.
void MonetizationManagerIOS::onUpdatedTransactions(DataEvent& event) {
    if (!playerLoaded())
        return;
    for (const Value& transaction : event.data["transactions"].items())
        handleTransaction(transaction);
}

// Sorts one store transaction by its state. A purchase is only sent for checking here and stays
// unfinished; productReceived() or productRefused() finishes it once the server has answered.
void MonetizationManagerIOS::handleTransaction(const Value& transaction) {
    const std::string id = transaction["transactionIdentifier"].toText();
    const std::string productId = transaction["productIdentifier"].toText();
    switch (transaction["state"].toInt()) {
    case PURCHASED:
        StorePurchasing::trackPurchase(productId);
        verify(id, productId, transaction["receipt"].toText());
        break;
    case RESTORED: {
        // A restored transaction wraps the purchase it repeats. The identifier, product and
        // receipt of that original are what is checked, not those of the wrapper.
        const Value& original = transaction["originalTransaction"];
        // Without a completed purchase behind it there is nothing to verify, so the wrapper is
        // finished at once.
        if (original["state"].toInt() != PURCHASED) {
            StorePurchases::instance().finishTransaction(id);
            break;
        }
        verify(original["transactionIdentifier"].toText(), original["productIdentifier"].toText(),
               original["receipt"].toText());
        Log::info("Restored Transaction Finish on " + id);
        break;
    }
    case FAILED:
        Log::info("Transaction FAILED: " + transaction["error"].toText() + " : " + productId);
        // A failed payment has nothing to verify, so it is finished without a record or a server
        // call.
        StorePurchases::instance().finishTransaction(id);
        break;
    default:
        break;
    }
}

// Writes the record as not yet verified, then asks the server; productReceived() writes it again
// with true for the same identifier. The record comes first so that it exists whatever the answer
// is.
void MonetizationManagerIOS::verify(const std::string& transactionId, const std::string& productId,
                                    const std::string& receipt) {
    game::StoreInAppPurchaseRecordCommand::execute(transactionId, false, productId);
    game::IOSInAppPurchaseVerifyCommand::execute(game::IOSInAppPurchaseVerifyCommand::VENDOR_APPLE, receipt,
                                                 transactionId, productId);
    // The next product in line need not wait for the server's answer to this one.
    StorePurchasing::instance().startNext({this, &MonetizationManagerIOS::startPayment});
}

// Called with a verified purchase. The record is marked before the store lets the transaction go,
// so an interruption between the two steps leaves the transaction in the store and not a finished
// purchase with an unverified record.
void MonetizationManagerIOS::productReceived(const std::string& identifier, const std::string& productId,
                                             const Value&) {
    game::StoreInAppPurchaseRecordCommand::execute(identifier, true, productId);
    StorePurchases::instance().finishTransaction(identifier);
    StorePurchasing::trackPayment(productId);
}

void MonetizationManagerIOS::productUnverified(const std::string& identifier, const Value&) {
    // A payment that the server has not verified stays in the store, which reports it again at the next
    // start, so that it is checked again rather than lost.
    Log::warn("MonetizationManagerIOS.productUnverified(): " + identifier + " stays unfinished in the store");
}

// Ends a purchase for good, unlike productUnverified(): the record is removed, the transaction is
// finished, and no payment is tracked.
void MonetizationManagerIOS::productRefused(const std::string& identifier, const Value&) {
    Log::warn("MonetizationManagerIOS.productRefused(): " + identifier + " is finished unpaid");
    game::RemoveInAppPurchaseRecordCommand::execute(identifier);
    StorePurchases::instance().finishTransaction(identifier);
}

void MonetizationManagerIOS::onRestoreComplete() {
    Log::info("Restore COMPLETE");
    // This walks the whole transaction list that the store holds, so purchases and failures in it
    // are handled along with the restored ones.
    for (const Value& transaction : StorePurchases::instance().transactions().items()) {
        handleTransaction(transaction);
        Log::info("In queue transaction: " + transaction["transactionIdentifier"].toText());
    }
}

void MonetizationManagerIOS::onRestoreFailed(DataEvent& event) {
    Log::error("Restore FAILED: " + event.data["error"].toText());
}

void MonetizationManagerIOS::onRemovedTransactions(DataEvent& event) {
    for (const Value& transaction : event.data["transactions"].items()) {
        Log::info("Removed: " + transaction["transactionIdentifier"].toText() + ":" +
                  transaction["productIdentifier"].toText() + " from iOS transaction queue");
    }
}

} // namespace mirel::nativebridge
