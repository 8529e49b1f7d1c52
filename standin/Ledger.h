#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <string>

namespace mirel::standin {

/// What a service of the stand-in keeps for one player: a JSON file in its folder, named by the player's id.
/// Its "scalars" are running totals that the game credits as grants.
class Ledger {
public:
    Ledger(Disk& disk, std::string folder) : _disk(disk), _folder(std::move(folder)) {}

    /// An empty map for a player that has none yet.
    Value read(const std::string& userId) const;
    void keep(const std::string& userId, const Value& ledger) const;

    static double total(const Value& ledger, std::string_view uid) { return ledger["scalars"][uid].toNumber(); }
    static void add(Value& ledger, std::string_view uid, double amount) {
        ledger.slot("scalars").set(uid, total(ledger, uid) + amount);
    }

private:
    Disk& _disk;
    std::string _folder;
};

} // namespace mirel::standin
