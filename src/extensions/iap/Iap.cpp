/*
 * Passes billing calls to a native extension and turns its status events into `IapEvent`s.
 * Requests such as `purchase` only send a call and ignore its result; the outcome comes as a
 * status code in `onStatus`, which fetches any data with a second call into the context and then
 * dispatches the event. `PurchaseItem` and `ItemDetails` translate the native half's positional
 * records, so the order of their fields must match it exactly.
 */
#include "extensions/iap/Iap.h"

#include "platform/ExtensionContext.h"

#include <stdexcept>

namespace mirel::extensions::iap {

using platform::nativeRecord;
using platform::nativeRecordFields;

// The parameters follow the record's order, the initializers the order of declaration. `signature`
// comes before `originalJson` here but after it in the struct, and both are strings, so a swap
// would still compile.
PurchaseItem::PurchaseItem(std::string sku_, std::string orderId_, std::string itemType_, double purchaseTime_,
                           std::int32_t purchaseState_, std::string packageName_, std::string developerPayload_,
                           std::string token_, std::string signature_, std::string originalJson_)
    : itemType(std::move(itemType_)),
      orderId(std::move(orderId_)),
      packageName(std::move(packageName_)),
      sku(std::move(sku_)),
      purchaseTime(purchaseTime_),
      purchaseState(purchaseState_),
      developerPayload(std::move(developerPayload_)),
      token(std::move(token_)),
      originalJson(std::move(originalJson_)),
      signature(std::move(signature_)) {}

std::optional<PurchaseItem> PurchaseItem::fromRecord(const Value& record) {
    const auto* fields = nativeRecordFields(record, "PurchaseItem");
    // A record with any other number of fields is refused whole, which keeps the indexes below in
    // range.
    if (!fields || fields->size() != 10)
        return std::nullopt;
    const auto& field = *fields;
    return PurchaseItem(field[0].toText(), field[1].toText(), field[2].toText(), field[3].toNumber(),
                        field[4].toInt(), field[5].toText(), field[6].toText(), field[7].toText(), field[8].toText(),
                        field[9].toText());
}

// Must mirror `fromRecord` position by position, since `consume` sends these records back to the
// native half.
Value PurchaseItem::toRecord() const {
    return nativeRecord("PurchaseItem", {sku, orderId, itemType, purchaseTime, purchaseState, packageName,
                                         developerPayload, token, signature, originalJson});
}

ItemDetails::ItemDetails(std::string sku_, std::string type_, std::string price_, std::string title_,
                         std::string description_, std::string itemType_)
    : sku(std::move(sku_)),
      type(std::move(type_)),
      price(std::move(price_)),
      title(std::move(title_)),
      description(std::move(description_)),
      itemType(std::move(itemType_)) {}

std::optional<ItemDetails> ItemDetails::fromRecord(const Value& record) {
    const auto* fields = nativeRecordFields(record, "ItemDetails");
    if (!fields || fields->size() != 6)
        return std::nullopt;
    const auto& field = *fields;
    return ItemDetails(field[0].toText(), field[1].toText(), field[2].toText(), field[3].toText(), field[4].toText(),
                       field[5].toText());
}

namespace {

/// A list of records of one kind, or nothing when the answer is no list. Records of another kind are skipped.
template <class Record>
std::optional<std::vector<Record>> recordsOf(const Value& answer) {
    // No list and an empty list stay apart: the first gives null, the second an empty vector.
    if (!answer.isList())
        return std::nullopt;
    std::vector<Record> records;
    for (const Value& item : answer.items()) {
        if (auto record = Record::fromRecord(item))
            records.push_back(std::move(*record));
    }
    return records;
}

} // namespace

Iap::Iap() : _context(platform::ExtensionContext::createExtensionContext("com.jastrel.extension.Iap", "")) {
    // Thrown from the first `instance()`, which then keeps no instance.
    if (!_context)
        throw std::runtime_error("Iap native extension is not supported on this platform.");
}

void Iap::onCreated() {
    _context->addEventListener(platform::StatusEvent::STATUS, this, &Iap::onStatus);
}

void Iap::init(const std::string& base64EncodedPublicKey) {
    _context->call("init", {Value(base64EncodedPublicKey)});
}

void Iap::restore() {
    _context->call("restore");
}

void Iap::loadProducts(const Strings& skus) {
    _context->call("loadProducts", {Value(skus)});
}

void Iap::purchase(const std::string& sku) {
    _context->call("purchase", {Value(sku)});
}

// Sends the whole records, not only the skus. An empty vector still makes the call, with an empty
// list.
void Iap::consume(const std::vector<PurchaseItem>& purchases) {
    Value records = Value::list();
    for (const PurchaseItem& purchase : purchases)
        records.push(purchase.toRecord());
    _context->call("consume", {records});
}

void Iap::onStatus(platform::StatusEvent& status) {
    IapEvent event(status.code);
    // The code tells what happened, and the data is fetched by a matching call, such as
    // "restoreCB" for a restore. Fields that a code does not concern keep their defaults, so
    // `restores` is an empty list, not null, in a product event.
    if (status.code == IapEvent::RESTORE)
        event.restores = recordsOf<PurchaseItem>(_context->call("restoreCB"));
    else if (status.code == IapEvent::ITEM_DATA_LOADED)
        event.products = recordsOf<ItemDetails>(_context->call("loadProductsCB"));
    else if (status.code == IapEvent::PURCHASE_SUCCEEDED)
        event.purchaseItem = PurchaseItem::fromRecord(_context->call("purchaseCB"));
    else if (status.code != IapEvent::ITEM_DATA_FAILED && status.code != IapEvent::PURCHASE_FAILED &&
             status.code != IapEvent::CONSUME_SUCCEEDED)
        return;
    // Codes that match no constant have returned above. A purchase whose record could not be read
    // still goes out, with `purchaseItem` null, so listeners must check it.
    dispatchEvent(event);
}

} // namespace mirel::extensions::iap
