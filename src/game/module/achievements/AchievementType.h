#pragma once

#include "model/content/Codec.h"

#include <cstdint>

namespace mirel::game {

class QuestStep;

/// A row of the table "ACHIEVEMENTS": a quest step that the social network also celebrates.
class AchievementType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The step of the table "Condition" that the achievement stands for.
    QuestStep* condition = nullptr;
    /// Kept with the row for the network; the game does not read it.
    std::int32_t points = 0;
};

/// The table "ACHIEVEMENTS".
class AchievementCodec : public model::Codec<AchievementType> {
public:
    /// The first row that stands for the step; null when none does.
    AchievementType* getAchievementByConditionId(std::string_view conditionUid) const;
};

} // namespace mirel::game
