#pragma once

#include "base/Value.h"

#include <string>

/// The commands through which the store managers record a purchase on the device, and have the game server
/// verify it. A verdict goes to the manager; a request that fails on the way is no verdict.
namespace mirel::game {

/// The game server's verdict that a receipt is none of the store's, or another player's.
constexpr int RECEIPT_REFUSED = 600;

struct StoreInAppPurchaseRecordCommand {
    static constexpr char STORE_PENDING_IAP[] = "player.moneyReceipt.store";

    /// The first record of a transaction as finished pays the product out.
    static bool execute(const std::string& transactionId, bool finished = false,
                        const std::string& productId = {});
};

/// Forgets a transaction that the device recorded and the server refused.
struct RemoveInAppPurchaseRecordCommand {
    static constexpr char REMOVE_PENDING_IAP[] = "player.moneyReceipt.remove";

    static void execute(const std::string& transactionId);
};

struct IOSInAppPurchaseVerifyCommand {
    static constexpr char IAP_ACTION[] = "player.moneyReceipt.verify";
    static constexpr char VENDOR_APPLE[] = "apple";

    static bool execute(const std::string& vendorKey, const std::string& receipt,
                        const std::string& transactionId = {}, const std::string& productIdentifier = {});
};

struct AndroidInAppPurchaseVerifyCommand {
    static constexpr char IAP_ACTION[] = "player.moneyReceipt.verify";
    static constexpr char VENDOR_GOOGLE_PLAY_V3[] = "googlePlayV3";

    /// `purchaseItem` is the store's record of the purchase; it comes back with the verdict.
    static bool execute(const std::string& vendorKey, const std::string& receipt,
                        const std::string& transactionId = {}, const std::string& productIdentifier = {},
                        const Value& purchaseItem = {});
};

} // namespace mirel::game
