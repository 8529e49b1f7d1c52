#pragma once

#include "base/Numbers.h"
#include "model/content/StringList.h"

namespace mirel::game {

/// A row of the table "Avatars": a kind of character. Without the tag "@NPC" it is one for the player.
class AvatarType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Empty, with an error in the log, for a row without art.
    std::string artUrl() const;
    /// Sets both bounds from "min-max", or from one number.
    void setBehaviorChange(std::string_view range);

    std::string art;
    // In world pixels a second.
    double walkSpeed = NOT_A_NUMBER;
    double runSpeed = NOT_A_NUMBER;
    /// Paths longer than this many world pixels are run.
    double runThreshold = NOT_A_NUMBER;
    /// In tiles around the spawn point.
    int wanderRadius = 0;
    // The seconds between two changes of behaviour.
    int behavior_change_min = 0;
    int behavior_change_max = 0;
    /// "idle", "wander" or "anim(uid)" each.
    Strings behaviors;
    const model::StringValue* label = model::NO_VALUE;
};

/// A row of the table "Animations": the frame labels of one named avatar animation.
class AnimationType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    std::string frontAnimName;
    std::string backAnimName;
    /// The plays after the first; -1 for no end.
    int loop = 0;
};

/// The table "Avatars".
class AvatarCodec : public model::Codec<AvatarType> {
public:
    AvatarType& getAvatar(std::string_view uid) { return getItem(uid); }
    /// The first type that is not tagged "@NPC", or null.
    AvatarType* findUserAvatar() const;
};

/// The table "Animations".
class AnimationCodec : public model::Codec<AnimationType> {
public:
    AnimationType& getAnimation(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
