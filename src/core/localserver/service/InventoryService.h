#pragma once

#include "core/localserver/service/AbstractService.h"

namespace mirel::game {
class Consumable;
}

namespace mirel::localserver {

/// Currencies are left out of the item analytics.
bool isCurrency(std::string_view uid);

/// The units that one purchase of the item gives; at least 1.
double packSize(const game::Consumable& item);

/// Gives a bare uid the count that `deduct` needs: "WOOD" becomes "1*WOOD".
std::string countedCost(const std::string& cost);

/// What the player holds.
class InventoryService : public AbstractService, public Singleton<InventoryService> {
public:
    /// Each is "n*uid" (at least n), "n=uid", "n<uid" (more than n), "n>uid" (fewer than n) or a bare uid.
    bool meetsRequirements(const Strings& requirements) const;

    /// False for a scalar that the player never had, even when `amount` is 0.
    bool hasInventoryItem(const std::string& uid, double amount) const;

    /// How many more the player may hold: infinite without a limit, and never below 0.
    double roomFor(const std::string& uid) const;

    /// Pays a consumable's reward, and takes one of it when the player holds any.
    void useInventoryItem(const std::string& uid);
};

/// Pays costs.
class TransactionService : public AbstractService, public Singleton<TransactionService> {
public:
    /// Pays every "n*uid" of the list, or nothing: false when the player lacks any of it, and for an entry
    /// that has no count or a negative one. It records no status.
    [[nodiscard]] bool deduct(const Strings& costs);

private:
    bool canPay(const Strings& costs) const;
};

} // namespace mirel::localserver
