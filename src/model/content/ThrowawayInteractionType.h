#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

class AvatarType;

/// A row of the table "NPCThrowawayDialog": something that a character says when tapped. "@SHOW_ONCE" has it
/// said only once, and "@SHOW_INDICATOR" marks the character until it has been said.
class ThrowawayInteractionType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    AvatarType* avatar = nullptr;
    /// One of these is said.
    std::vector<const model::StringValue*> dialog;
    std::string icon;
    Strings requirements;
    /// Its chance against the character's other rows.
    double weight = 1;
};

} // namespace mirel::game
