#pragma once

#include "base/Events.h"
#include "base/Instances.h"

#include <memory>
#include <optional>
#include <vector>

namespace mirel::platform {
class ExtensionContext;
struct StatusEvent;
} // namespace mirel::platform

/// The game's billing extension for the Android store: product details, purchases, consuming them, and the
/// purchases that the store still holds.
namespace mirel::extensions::iap {

/// One purchase as the store reports it.
struct PurchaseItem {
    /// The order of the native half's records.
    PurchaseItem(std::string sku, std::string orderId, std::string itemType, double purchaseTime,
                 std::int32_t purchaseState, std::string packageName, std::string developerPayload, std::string token,
                 std::string signature, std::string originalJson);

    /// Null when the value is no purchase record.
    static std::optional<PurchaseItem> fromRecord(const Value& record);
    Value toRecord() const;

    std::string itemType;
    std::string orderId;
    std::string packageName;
    std::string sku;
    /// Milliseconds since 1970, beyond 32 bits.
    double purchaseTime = 0;
    std::int32_t purchaseState = 0;
    std::string developerPayload;
    std::string token;
    /// The signed purchase data exactly as the store delivered it, a JSON text.
    std::string originalJson;
    /// The store's signature over `originalJson`, base64.
    std::string signature;
};

/// One product of a product list.
struct ItemDetails {
    ItemDetails(std::string sku, std::string type, std::string price, std::string title, std::string description,
                std::string itemType);

    static std::optional<ItemDetails> fromRecord(const Value& record);

    std::string sku;
    std::string type;
    /// As the store formats it for the player, with the currency: shown unchanged.
    std::string price;
    std::string title;
    std::string description;
    std::string itemType;
};

class IapEvent : public Event {
public:
    static constexpr std::string_view RESTORE = "MonetizationEvent.Restore";
    static constexpr std::string_view ITEM_DATA_LOADED = "MonetizationEvent.ProductsReceived";
    static constexpr std::string_view ITEM_DATA_FAILED = "MonetizationEvent.ProductsFailed";
    static constexpr std::string_view PURCHASE_SUCCEEDED = "MonetizationEvent.TransactionsReceived";
    static constexpr std::string_view PURCHASE_FAILED = "MonetizationEvent.TransactionsFailed";
    static constexpr std::string_view CONSUME_SUCCEEDED = "MonetizationEvent.ConsumeSucceeded";

    explicit IapEvent(std::string_view type) : Event(type) {}

    std::optional<PurchaseItem> purchaseItem;
    /// Null when the store's answer was no list.
    std::optional<std::vector<ItemDetails>> products = std::vector<ItemDetails>{};
    std::optional<std::vector<PurchaseItem>> restores = std::vector<PurchaseItem>{};
};

/// The extension's one context. Each outcome arrives as an `IapEvent` on a later frame.
class Iap : public EventDispatcher, public Singleton<Iap> {
public:
    /// The application's public key of the store, the setting "googleLicenseKey". It is never logged.
    void init(const std::string& base64EncodedPublicKey);
    void restore();
    void loadProducts(const Strings& skus);
    void purchase(const std::string& sku);
    void consume(const std::vector<PurchaseItem>& purchases);

protected:
    void onCreated() override;

private:
    friend class mirel::Factory;
    /// Throws "Iap native extension is not supported on this platform." where the device has none.
    Iap();

    void onStatus(platform::StatusEvent& event);

    std::shared_ptr<platform::ExtensionContext> _context;
};

} // namespace mirel::extensions::iap
