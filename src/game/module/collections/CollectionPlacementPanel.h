#pragma once

#include "game/module/market/Shop.h"

namespace mirel::game {

class Buildable;
class Consumable;

/// Points at a buildable in storage that yields an item of an unfinished collection, and offers to place it
/// or to travel to where it belongs.
class CollectionPlacementPanel : public Tracked {
public:
    explicit CollectionPlacementPanel(display::MovieClip& panel);

    /// Shows the panel when there is such a buildable.
    void check();

private:
    /// One that belongs here comes before one that belongs elsewhere.
    static const Buildable* findStoredSource(const Consumable& item);
    void fill(const Consumable& item, const Buildable& source);

    std::shared_ptr<display::MovieClip> _panel;
    shop::Picture _picture;
};

} // namespace mirel::game
