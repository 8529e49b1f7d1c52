#pragma once

#include "model/content/PlayerScalarItemType.h"

namespace mirel::game {

class Consumable;

/// A row of the table "Doober": the icon of a reward drop from some quantity on.
class DooberType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    void setIcon(std::string_view fileName);
    /// Empty, with an error in the log, for a row without an icon.
    std::string getIconURN() const;

    model::PlayerScalarItemType* scalar = nullptr;
    Consumable* consumable = nullptr;
    int minQuantity = 0;

private:
    std::string _icon;
};

/// The table "Doober".
class DooberCodec : public model::Codec<DooberType> {
public:
    /// The icon of the highest tier that `quantity` reaches, or else the scalar's own.
    std::string getIconURN(const model::PlayerScalarItemType& scalar, double quantity);

private:
    using Tiers = std::vector<DooberType*>;

    /// Highest first. Gathered once for each scalar, since every drop asks.
    const Tiers& tiersOf(const std::string& scalarUid);

    OrderedMap<Tiers> _tiers;
};

} // namespace mirel::game
