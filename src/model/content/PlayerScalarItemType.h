#pragma once

#include "base/Numbers.h"
#include "model/content/StringList.h"

namespace mirel::model {

/// A named number of the player: a currency, an item, a progress counter or a flag. The row of the table
/// "PlayerScalar", and the base of the rows of everything that a player can own.
class PlayerScalarItemType : public BaseItem {
public:
    const ColumnTable& columns() const override;

    std::uint32_t orderBy() const { return _order; }
    /// The icon's file name, in lower case.
    const std::string& icon() const { return _icon; }
    void setIcon(std::string_view fileName);
    void setNotEnoughImage(std::string_view fileName);

    /// Empty, with an error in the log, for a row without an icon.
    virtual std::string getIconURN() const;
    /// Empty, with a warning in the log, for a row without that picture.
    std::string getNotEnoughImageURN() const;
    bool isOutfit() const { return hasTag("@OUTFIT"); }

    /// "scalars" marks a row of which a new player gets `defaultAmount`.
    std::string bag;
    double defaultAmount = NOT_A_NUMBER;
    /// The uids of what produces this item.
    Strings source;

    /// What the not-enough popup offers when the player lacks this item.
    Strings notEnough;
    const StringValue* notEnoughTitle = nullptr;
    const StringValue* notEnoughDesc = nullptr;
    const StringValue* notEnoughFlytext = nullptr;
    Strings notEnoughOrderBy;
    std::string notEnoughViral;
    std::string notEnoughGoto;

    /// The seconds that a boost item takes off a timer.
    std::uint32_t flex = 0;
    /// The inventory cap; 0 for none.
    std::uint32_t invMax = 0;
    /// The seconds that one unit takes to regenerate.
    std::int32_t regenRate = 0;
    /// The scalar that holds the ceiling.
    std::string maxScalar;
    /// The stored text that holds the time of the last regeneration, in epoch seconds.
    std::string lastTimeScalar;

    const StringValue* label = NO_VALUE;
    const StringValue* desc = NO_VALUE;
    Strings reward;
    /// The uids of the items whose amounts raise `invMax`.
    Strings invMaxModifiers;

private:
    std::uint32_t _order = 0;
    std::string _icon;
    std::string _notEnoughImage;
};

/// The table "PlayerScalar". Once content is in, it also holds quests, buildables, consumables and notices.
class PlayerScalarCodec : public Codec<PlayerScalarItemType> {
public:
    PlayerScalarItemType& getItemType(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::model
