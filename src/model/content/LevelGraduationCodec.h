#pragma once

#include "model/content/Codec.h"

#include <cstdint>
#include <map>

namespace mirel::model {

/// A row of the table "LevelGraduation"; its uid is the level's number.
class Level : public BaseItem {
public:
    const ColumnTable& columns() const override;

    /// The experience at which this level ends.
    std::uint32_t endXp = 0;
    std::uint32_t maxEnergy = 0;
    /// Paid when the player leaves this level.
    Strings lvlReward;
};

/// The table "LevelGraduation". Levels are kept by number, so `contains` and the tag lookups see none.
class LevelGraduationCodec : public BaseCodec {
public:
    Level& getItem(std::string_view uid) override;
    Level& getLevel(std::uint32_t number);
    /// One more than the highest level that the content or a lookup has named.
    std::uint32_t getLength() const;

private:
    std::map<std::uint32_t, Level> _levels;
};

} // namespace mirel::model
