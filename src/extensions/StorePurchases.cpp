/*
 * Passes purchase requests to the native store extension and turns its status events into
 * DataEvents. The requests return nothing; what the store reports arrives through onStatus, once
 * onCreated has registered it, while transactions and isPurchasesRestricted answer directly.
 */
#include "extensions/StorePurchases.h"

#include "platform/ExtensionContext.h"

#include <stdexcept>

namespace mirel::extensions {

StorePurchases::StorePurchases()
    : _context(platform::ExtensionContext::createExtensionContext("com.mirel.extensions.storePurchases")) {
    if (!_context)
        throw std::runtime_error("The store purchase extension is not supported on this platform.");
}

void StorePurchases::onCreated() {
    _context->addEventListener(platform::StatusEvent::STATUS, this, &StorePurchases::onStatus);
}

void StorePurchases::startObserving() {
    _context->call("addTransactionObserver");
}

void StorePurchases::requestProducts(const Strings& productIds) {
    _context->call("requestProducts", {Value(productIds)});
}

void StorePurchases::purchase(const std::string& productId, int quantity) {
    _context->call("purchase", {Value(productId), Value(quantity)});
}

void StorePurchases::finishTransaction(const std::string& transactionId) {
    _context->call("finishTransaction", {Value(transactionId)});
}

void StorePurchases::restoreTransactions() {
    _context->call("restoreCompletedTransactions");
}

Value StorePurchases::transactions() {
    return _context->call("transactions");
}

bool StorePurchases::isPurchasesRestricted() {
    // A null answer counts as being unable to pay, so it reads as restricted.
    return !_context->call("canMakePayments").truthy();
}

void StorePurchases::onStatus(platform::StatusEvent& status) {
    auto data = parseJson(status.level);
    // The status code becomes the event's type unchanged. A level that does not parse still yields
    // an event, with an empty map, so listeners must expect missing fields.
    dispatchEvent(DataEvent(status.code, data ? std::move(*data) : Value::map()));
}

} // namespace mirel::extensions
