#pragma once

#include "model/content/Codec.h"

#include <cstdint>

namespace mirel::model {

/// A tunable value: a row of the table "Constant".
class ConstantType : public BaseItem {
public:
    const ColumnTable& columns() const override;

    /// The whole text as a number: 0 when it is empty, NaN when it is no number.
    double number() const;

    std::string string;
};

/// The table "Constant".
class ConstantCodec : public Codec<ConstantType> {
public:
    ConstantType& getConstant(std::string_view uid) { return getItem(uid); }

    /// The constant as a number, or `fallback` when the content gives none. Creates no row.
    double numberOr(std::string_view uid, double fallback) const;

    // In milliseconds.
    std::uint32_t getQuestCompleteDelay() { return delay("QUEST_COMPLETE_DELAY_SECONDS"); }
    std::uint32_t getHogUnlockedDelay() { return delay("HOG_UNLOCK_POPUP_DELAY_S"); }
    std::uint32_t getQuestHUDArrowHideDelay() { return delay("QUEST_HUD_ICON_ARROW_HIDE_SECONDS"); }

private:
    std::uint32_t delay(std::string_view secondsConstant);
};

} // namespace mirel::model
