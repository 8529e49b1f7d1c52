#pragma once

#include "base/Instances.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mirel::game {

/// The outcome of one blitz challenge against an ally.
struct BlitzNewsfeedItem {
    enum Result : std::uint32_t { ALLY_WON = 0, PLAYER_WON = 1, TIE = 2 };

    /// "markedUserId,time,result": the id's first character is a marker and is dropped. With fewer fields an
    /// error is logged and absent numbers read 0.
    static BlitzNewsfeedItem parse(const std::string& arguments);

    /// The ally's id, the key of the ally table.
    std::string userId;
    /// Larger is newer.
    std::uint32_t time = 0;
    std::uint32_t result = ALLY_WON;

    /// Whether the ally table knows the ally; each miss is logged.
    bool isValid() const;
    /// The outcome told with the ally's name; empty once the ally has gone.
    std::string desc() const;
    /// The ally's picture; empty without one.
    std::string getIconURN() const;
};

/// The outcomes of the player's blitz challenges, which the notice popup lists in its "BLITZ" area. It grows
/// for the life of the process.
class BlitzNewsfeedModel : public Singleton<BlitzNewsfeedModel> {
public:
    /// Appends the item of a "blitz_addNewsfeedResult" when its ally is known, else drops it. Fewer than three
    /// fields, or a time or result that is no number, are refused with a log line.
    void addItem(const std::string& arguments);
    /// Newest first. Equal times come in no fixed order.
    const std::vector<BlitzNewsfeedItem>& getItems();

private:
    std::vector<BlitzNewsfeedItem> _items;
};

} // namespace mirel::game
