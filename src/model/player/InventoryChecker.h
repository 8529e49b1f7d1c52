#pragma once

#include "base/Instances.h"
#include "model/content/BaseItem.h"

#include <optional>

namespace mirel::model {

/// Tests costs and requirements against the player's scalars, before a command that needs them is sent.
///
/// An entry is a bare uid, or an amount, an operator and a uid. The amount stands on the left: "3*GOLD" asks
/// for at least 3, "3=GOLD" for exactly 3, "5<LEVEL" for more than 5 and "5>LEVEL" for less.
class InventoryChecker : public Singleton<InventoryChecker> {
public:
    /// Whether rewards that are still flying to the HUD count.
    enum class Amounts { SHOWN, TRUE_AMOUNTS };

    /// The uid of the first entry that does not hold; none when all hold.
    std::optional<std::string> checkHasInventoryList(const Strings& requirements,
                                                     Amounts amounts = Amounts::SHOWN) const;
    bool checkHasInventoryItem(std::string_view uid, double amount, char comparison = '*',
                               Amounts amounts = Amounts::SHOWN) const;

private:
    friend class mirel::Factory;
    InventoryChecker() = default;
};

} // namespace mirel::model
