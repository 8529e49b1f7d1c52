#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

class ActionType;
class Buildable;

/// A row of the table "SequenceStep": one round of waiting, being used and being collected.
class SequenceStep : public model::BaseItem {
public:
    static constexpr std::string_view NO_MENU_SET = "null";

    const model::ColumnTable& columns() const override;

    /// Whether the player holds everything in `cost`.
    bool canUserComplete() const;
    std::string toString() const;

    /// The collections it takes to move on; 0 means one as well.
    int repeatCount = 0;
    /// In seconds, despite its name: the wait before the object can be used.
    int waitTimeMs = 0;
    /// In seconds, despite its name: how long the work takes.
    int actionTimeMs = 0;
    std::string noactionFrameable;
    Strings actionStartReward;
    ActionType* action = nullptr;
    int level = 0;
    Strings cost;
    Strings requirement;
    /// Paid on every collection.
    Strings minorReward;
    Strings stats;
    int noactionTimeMs = 0;
    Buildable* noactionBuildable = nullptr;
    /// A letter and a frame number each: "f" by repeats, "w" waiting, "r" ready, "a" working, "c" collecting.
    Strings artHint;
    std::vector<const model::StringValue*> tooltips;
    /// What a tap on the ready object does instead of using it, such as "OPEN_CRAFTING(uid)".
    std::string readyAction;
    /// A frame label of the indicator, or an icon file for the progress dial.
    std::string indicatorFrame;
    /// The icon file of the rewards indicator; "CRAFTING" for the item being made.
    std::string completeIndicatorFrame;
    /// The effects while waiting, ready, working and collecting; "null" for none.
    Strings particles;
};

/// A row of the table "Sequence": the steps that a placed object runs through.
class BuildSequence : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// What follows the last step: "DIE", "STOP", "GOTO=" and a step index, or "SPAWN=" and a buildable.
    std::string completeAction;
    std::vector<SequenceStep*> steps;
};

/// The table "Sequence".
class SequenceCodec : public model::Codec<BuildSequence> {
public:
    BuildSequence& getSequence(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
