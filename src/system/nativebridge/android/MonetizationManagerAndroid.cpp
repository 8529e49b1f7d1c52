/*
 * Runs the Google Play purchase cycle, from loading the product list to consuming what the server
 * has accepted. A received list is stored and announced, and then triggers a restore. Bought and
 * restored items both go through `verify`, which records them as unconfirmed and sends the receipt
 * out. The answer comes back as `productReceived`, `productUnverified` or `productRefused`.
 * Restored purchases are worked off one at a time: the answer to one, or the consume that follows
 * it, starts the next through `verifyNextPendingRestore`.
 */
#include "system/nativebridge/android/MonetizationManagerAndroid.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "game/module/iap/ReceiptCommands.h"
#include "iso/world/WorldLoader.h"
#include "system/nativebridge/common/StorePurchasing.h"

namespace mirel::nativebridge {

using extensions::iap::Iap;
using extensions::iap::IapEvent;
using extensions::iap::PurchaseItem;

namespace {

/// The purchases of the last restore that wait for their verification: they belong to the run.
struct PendingRestores : Singleton<PendingRestores> {
    // Filled as a whole by `onRestore` and emptied from the back by `verifyNextPendingRestore`.
    std::vector<PurchaseItem> purchases;
};

} // namespace

std::string MonetizationManagerAndroid::receiptOf(const PurchaseItem& purchase) {
    // A JSON text of each, so that a backslash or a control character in the signed data comes back unchanged.
    return "{\"signature\": " + toJson(Value(purchase.signature)) +
           ", \"signedData\": " + toJson(Value(purchase.originalJson)) + "}";
}

// Only the first dot changes, so "12.34.56" becomes "12_34.56". Storing, confirming and removing a
// record must all build the key here, or they would address different records for the same order.
std::string MonetizationManagerAndroid::recordIdOf(const std::string& orderId) {
    return replaceFirst(orderId, ".", "_");
}

// The store listeners are attached before anything is requested. The product list waits for the
// player to be loaded, and so does the restore that follows from it, because restored purchases
// are written to purchase records. `once` makes this a single automatic load; later loads need a
// call to `loadProducts`.
void MonetizationManagerAndroid::onCreated() {
    auto& store = Iap::instance();
    store.init(shell::Properties::instance().setting("googleLicenseKey"));
    store.addEventListener(IapEvent::RESTORE, this, &MonetizationManagerAndroid::onRestore);
    store.addEventListener(IapEvent::ITEM_DATA_LOADED, this, &MonetizationManagerAndroid::onProductsReceived);
    store.addEventListener(IapEvent::ITEM_DATA_FAILED, this, &MonetizationManagerAndroid::onProductsFailed);
    store.addEventListener(IapEvent::PURCHASE_SUCCEEDED, this, &MonetizationManagerAndroid::onPurchaseSucceeded);
    store.addEventListener(IapEvent::PURCHASE_FAILED, this, &MonetizationManagerAndroid::onPurchaseFailed);
    store.addEventListener(IapEvent::CONSUME_SUCCEEDED, this, &MonetizationManagerAndroid::onConsumeSucceeded);
    vexlin::ServerCommunicationManager::instance().worldLoader().once(iso::WorldLoader::PLAYER_LOADED, this,
                                                                      &MonetizationManagerAndroid::loadProducts);
}

// Returns nothing: the result arrives as an event, in `onProductsReceived` or `onProductsFailed`.
void MonetizationManagerAndroid::loadProducts() {
    Iap::instance().loadProducts(StorePurchasing::productIdsTagged("@ANDROID", true));
}

// Gives the list that `onProductsReceived` stored last. A failed load does not touch it, so an
// earlier list stays available.
Value MonetizationManagerAndroid::getProducts() const {
    return StorePurchasing::instance().products;
}

void MonetizationManagerAndroid::syncPreviousPurchases() {
    game::InAppPurchaseModule::instance().syncInAppPurchaseHistory();
}

void MonetizationManagerAndroid::restoreTransactions() {
    Iap::instance().restore();
}

// An event without a product list is handled as a failed load: nothing is stored, announced or
// restored.
void MonetizationManagerAndroid::onProductsReceived(IapEvent& event) {
    if (!event.products)
        return onProductsFailed();
    Value products = Value::list();
    for (const auto& product : *event.products) {
        Log::info("MonetizationManagerAndroid::onProductListReceive:SKU: " + product.sku);
        products.push(Value::map({{"sku", product.sku},
                                  {"type", product.type},
                                  {"price", product.price},
                                  {"title", product.title},
                                  {"description", product.description},
                                  {"itemType", product.itemType}}));
    }
    // The list must be in place before the event goes out, since a listener may answer it by
    // calling `getProducts`.
    StorePurchasing::instance().products = std::move(products);
    _events.dispatchEvent(PRODUCTS_RECEIVED);
    syncPreviousPurchases();
    restoreTransactions();
}

void MonetizationManagerAndroid::onProductsFailed() {
    Log::error("MonetizationManagerAndroid::onProductListReceiveFailed");
}

// The payment is not started here directly: the queue gets `startPayment` as its callback, and
// `verify` passes the same callback when it asks for the next entry.
void MonetizationManagerAndroid::buyProduct(const std::string& identifier) {
    StorePurchasing::instance().queue(identifier, {this, &MonetizationManagerAndroid::startPayment});
}

void MonetizationManagerAndroid::startPayment(const std::string& productId) {
    Iap::instance().purchase(productId);
}

// Success only means that the store took the payment. The item still has to pass `verify`, and an
// event without an item counts as a failure.
void MonetizationManagerAndroid::onPurchaseSucceeded(IapEvent& event) {
    if (!event.purchaseItem)
        return onPurchaseFailed();
    verify(*event.purchaseItem);
}

void MonetizationManagerAndroid::onPurchaseFailed() {
    Log::info("MonetizationManagerAndroid:: Purchase Failed:: ");
}

// Shared by fresh and restored purchases. The record is written with false before the receipt is
// sent, so a record already exists when the answer arrives; `productReceived` then writes true
// under the same key. `toRecord` travels with the request so that the answer can rebuild the
// purchase for consuming.
void MonetizationManagerAndroid::verify(const PurchaseItem& purchase) {
    game::StoreInAppPurchaseRecordCommand::execute(recordIdOf(purchase.orderId), false, purchase.sku);
    game::AndroidInAppPurchaseVerifyCommand::execute(game::AndroidInAppPurchaseVerifyCommand::VENDOR_GOOGLE_PLAY_V3,
                                                     receiptOf(purchase), purchase.orderId, purchase.sku,
                                                     purchase.toRecord());
    StorePurchasing::trackPurchase(purchase.sku);
    StorePurchasing::instance().startNext({this, &MonetizationManagerAndroid::startPayment});
}

// Here `identifier` is the order id, as `recordIdOf` shows. The record is set to true before the
// consume is requested, so the confirmation is noted before the store is asked to give the
// purchase up.
void MonetizationManagerAndroid::productReceived(const std::string& identifier, const std::string& productId,
                                                 const Value& extra) {
    Log::info("MonetizationManagerAndroid.productReceived() called: " + identifier + " : " + productId);
    game::StoreInAppPurchaseRecordCommand::execute(recordIdOf(identifier), true, productId);
    const auto purchase = PurchaseItem::fromRecord(extra);
    if (purchase)
        Iap::instance().consume({*purchase});
    else
        Log::warn("MonetizationManagerAndroid.productReceived(): no purchase record to consume for " + identifier);
    // The purchase's own sku is preferred; the product id from the answer stands in when `extra`
    // holds no readable purchase.
    StorePurchasing::trackPayment(purchase ? purchase->sku : productId);
}

// The purchase is neither consumed nor is its record removed, so a later restore can bring it back
// for another try. Without a consume there is no consume event to wait for, so the next restore is
// started here.
void MonetizationManagerAndroid::productUnverified(const std::string& identifier, const Value&) {
    Log::warn("MonetizationManagerAndroid.productUnverified() : " + identifier);
    verifyNextPendingRestore();
}

// A refusal is final, unlike `productUnverified`: the record is removed and the purchase consumed.
// The queue moves on by exactly one route, through `onConsumeSucceeded` after a consume or
// directly when there is no purchase to consume.
void MonetizationManagerAndroid::productRefused(const std::string& identifier, const Value& extra) {
    Log::warn("MonetizationManagerAndroid.productRefused() : " + identifier);
    game::RemoveInAppPurchaseRecordCommand::execute(recordIdOf(identifier));
    // Consumed, the store reports it no more; the next restore is verified once it is.
    if (const auto purchase = PurchaseItem::fromRecord(extra))
        return Iap::instance().consume({*purchase});
    Log::warn("MonetizationManagerAndroid.productRefused(): no purchase record to consume for " + identifier);
    verifyNextPendingRestore();
}

void MonetizationManagerAndroid::onConsumeSucceeded() {
    Log::info("ConsumeSucceeded:: ");
    verifyNextPendingRestore();
}

// A restore replaces what was still pending rather than adding to it, so a purchase reported by
// two restores is not queued twice. An event without a list leaves the pending ones alone, while
// an empty list clears them.
void MonetizationManagerAndroid::onRestore(IapEvent& event) {
    Log::info("MonetizationManagerAndroid:onRestore: ");
    if (!event.restores)
        return;
    Log::info("MonetizationManagerAndroid:onRestore: num to restore: " + toText(event.restores->size()));
    PendingRestores::instance().purchases = *event.restores;
    verifyNextPendingRestore();
}

void MonetizationManagerAndroid::verifyNextPendingRestore() {
    auto& pending = PendingRestores::instance().purchases;
    if (pending.empty())
        return;
    // This has to be a copy, because `pop_back` destroys the element that a reference would point
    // to. Taking from the back means that A, B, C are verified as C, B, A. The entry is removed
    // before `verify` runs, so a further call finds the next one.
    const PurchaseItem purchase = pending.back();
    pending.pop_back();
    verify(purchase);
}

} // namespace mirel::nativebridge
