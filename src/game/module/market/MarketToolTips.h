#pragma once

#include "base/Instances.h"
#include "base/WeakKeyMap.h"
#include "foundation/Mutator.h"

#include <string>

namespace mirel::display {
class DisplayObject;
class MovieClip;
} // namespace mirel::display

namespace mirel::game {

/// Shows an item's name, description, rewards and time to collect while the pointer is over its card. One
/// tooltip clip serves every card; it hangs from its origin, its content above it.
class MarketToolTips : public Tracked, public Singleton<MarketToolTips> {
public:
    /// Registering the same card again gives it the new uid. The last tooltip clip given serves all cards.
    void registerToolTip(display::MovieClip& card, const std::string& uid, display::MovieClip& toolTip);
    /// The same, after making the card's "hitArea_mc", if it has one, the area that the pointer is over.
    void registerCard(display::MovieClip& card, const std::string& uid, display::MovieClip& toolTip);

private:
    void show(display::DisplayObject& card);
    void clear();
    /// For a uid that no codec holds, the texts stay as they were.
    /// False for a row that is neither a buildable nor a consumable, such as a store's pack.
    bool fill(const std::string& uid);
    /// The height from 10 above the label down to the origin.
    double layOut();
    void place(display::DisplayObject& card, double height);
    double belowTheHeader(const display::DisplayObject& card, double height) const;
    /// How far the bubble, where it stands, reaches above the top bar or into the header of the card's window.
    double shortfallAbove(const display::DisplayObject& card, double height) const;

    Weak<display::MovieClip> _toolTip;
    WeakKeyMap<std::string> _uids;
    Mutator _grow;
};

} // namespace mirel::game
