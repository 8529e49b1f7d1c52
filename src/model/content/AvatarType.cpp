/*
 * Binds the columns of avatar and animation rows to their fields, and picks the player's avatar
 * among the types. Most columns fill a field directly, while "behaviorChange" goes through a
 * setter that splits one cell into two bounds.
 */
#include "model/content/AvatarType.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

const model::ColumnTable& AvatarType::columns() const {
    // "behaviorChange" writes the same two fields as the "behavior_change_min" and
    // "behavior_change_max" columns, so in a row that fills both forms the cell stored last wins.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"art", &AvatarType::art},
                                              {"walkSpeed", &AvatarType::walkSpeed},
                                              {"runSpeed", &AvatarType::runSpeed},
                                              {"runThreshold", &AvatarType::runThreshold},
                                              {"wanderRadius", &AvatarType::wanderRadius},
                                              {"behavior_change_min", &AvatarType::behavior_change_min},
                                              {"behavior_change_max", &AvatarType::behavior_change_max},
                                              {"behaviorChange", &AvatarType::setBehaviorChange},
                                              {"behaviors", &AvatarType::behaviors},
                                              {"label", &AvatarType::label},
                                          }};
    return table;
}

std::string AvatarType::artUrl() const {
    return animatedArtUri(*this, art, "art null for avatar: ");
}

// "5-10" gives 5 and 10; "7" is both front and back of its list and gives 7 twice. With more than
// two parts, such as "1-2-3", both fields keep their values.
void AvatarType::setBehaviorChange(std::string_view range) {
    const Strings bounds = split(range, "-");
    if (bounds.size() > 2)
        return;
    behavior_change_min = toInt(bounds.front());
    behavior_change_max = toInt(bounds.back());
}

const model::ColumnTable& AnimationType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"frontAnimName", &AnimationType::frontAnimName},
                                              {"backAnimName", &AnimationType::backAnimName},
                                              {"loop", &AnimationType::loop},
                                          }};
    return table;
}

AvatarType* AvatarCodec::findUserAvatar() const {
    // Lacking the tag is all it takes, so a new character that is not for the player needs "@NPC",
    // or it may be picked here.
    return findIf([](const AvatarType& type) { return !type.hasTag("@NPC"); });
}

} // namespace mirel::game
