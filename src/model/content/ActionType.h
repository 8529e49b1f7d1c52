#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

class EquipableItem;

/// A row of the table "Action": something the player's character does, such as harvesting.
class ActionType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The uid of an "Animations" row; for a toon, the name of its animation.
    std::string animation;
    EquipableItem* equip = nullptr;
    /// Where a toon looks meanwhile: "target" or "camera".
    std::string face;
    std::string cursor;
    /// The title of the progress bar.
    const model::StringValue* verb = model::NO_VALUE;
    const model::StringValue* waitText = model::NO_VALUE;
};

} // namespace mirel::game
