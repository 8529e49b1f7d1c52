#pragma once

#include "base/Geometry.h"
#include "base/OrderedMap.h"
#include "model/content/MarketItemType.h"

#include <memory>
#include <optional>

namespace mirel {
class EventDispatcher;
}

namespace mirel::game {

class BuildSequence;
class ContextMenuSetType;

/// A row of the table "Buildable": anything the player can own and place in the world. As a scalar it counts
/// the copies in storage.
class Buildable : public MarketItemType {
public:
    static constexpr int MAX_UPGRADE_LEVEL = 4;

    const model::ColumnTable& columns() const override;

    /// Empty, with an error in the log, for a row without art.
    std::string artUrl() const;

    // In tiles; 2 by 2 when `footprint` is missing or malformed.
    int footPrintX() const { return footprintSize().x; }
    int footPrintY() const { return footprintSize().y; }

    // Where the indicator and the progress bar sit, in pixels at zoom 1.
    double indicatorOffsetX() const { return indicatorOffset().x; }
    double indicatorOffsetY() const { return indicatorOffset().y; }

    /// Up to three rewards for an item card, by kind. A kind that the item does not pay leaves an empty text.
    Strings getRewards() const;
    /// The seconds from entering the last step to its collection; -1 without steps.
    int getCollectionTime() const;

    /// Sends "change" whenever the content sets the staff list.
    EventDispatcher& events();

    /// Entries read "buildable:x:y".
    void setAttachPoints(const Strings& entries);
    /// Entries read "scalar:string".
    void setDynamicFlyText(const Strings& entries);
    void setStaff(Strings staff);

    BuildSequence* sequence = nullptr;
    std::string inWorldArt;
    /// Width, "x" and height.
    std::string footprint;
    /// The price of filling one staff slot.
    Strings staffCost;
    Strings placementReward;
    /// Paid instead of `placementReward` once the collection that this item feeds is complete.
    Strings collectionPlacementReward;
    Strings boostReward;
    std::vector<const model::StringValue*> tooltips;
    std::string visitorTooltip;
    int upgradeLevel = 1;
    /// Rows that share this name form one chain of upgrades.
    std::string upgradeType;
    ContextMenuSetType* menu = nullptr;
    /// Where this item sits when attached, by the uid of the buildable it is attached to.
    OrderedMap<Point> attachUIDToPointMap;
    /// By scalar uid, the string that flies up instead of the label while that scalar is from 1 to 4.
    OrderedMap<std::string> dynamicFlyTextDictionary;
    Strings indicatorOffsets;
    /// The suffix of this building's analytics category.
    std::string biType;
    Strings sellPrice;
    Strings behavior;

private:
    struct WholePair {
        int x;
        int y;
    };

    WholePair footprintSize() const;
    WholePair indicatorOffset() const;
    WholePair parseFootprint() const;
    WholePair parseIndicatorOffset() const;

    // Parsed on first use, so that a malformed cell is logged once.
    mutable std::optional<WholePair> _footprint;
    mutable std::optional<WholePair> _indicatorOffset;
    Strings _staff;
    std::shared_ptr<EventDispatcher> _events;
};

/// A row of the table "BuildableLimit": one tier of how many of an item the market sells.
class BuildableLimit : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The player may buy freely while owning fewer than this.
    int limitNumber = 0;
    /// What it takes to go past the limit.
    Strings requirement;
    /// Shown on the card while the limit locks it.
    const model::StringValue* noLimitText = nullptr;
};

/// The table "BuildableLimit".
class BuildableLimitCodec : public model::Codec<BuildableLimit> {
public:
    BuildableLimit& getBuildableLimit(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
