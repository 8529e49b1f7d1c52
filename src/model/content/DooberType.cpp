/*
 * Chooses the icon of a reward drop by its quantity. Rows are tiers tied to a scalar or a
 * consumable; the codec gathers the tiers of one uid, sorts them and keeps the list. Rows must be
 * loaded before the first lookup of their uid, since a kept list is not gathered again.
 */
#include "model/content/DooberType.h"

#include "model/content/ColumnTable.h"
#include "model/content/Consumable.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

const model::ColumnTable& DooberType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"scalar", &DooberType::scalar},
                                              {"consumable", &DooberType::consumable},
                                              {"minQuantity", &DooberType::minQuantity},
                                              {"icon", &DooberType::setIcon},
                                          }};
    return table;
}

void DooberType::setIcon(std::string_view fileName) {
    _icon = toLower(fileName);
}

std::string DooberType::getIconURN() const {
    return requiredIconUri(*this, _icon, "null iconURL for PlayerScalarItem : ");
}

std::string DooberCodec::getIconURN(const model::PlayerScalarItemType& scalar, double quantity) {
    // The first match is the highest because the tiers descend: with minimums 50, 10 and 1, a
    // quantity of 12 fails 50 and takes 10.
    for (const DooberType* tier : tiersOf(scalar.uid))
        if (tier->minQuantity <= quantity)
            return tier->getIconURN();
    return scalar.getIconURN();
}

const DooberCodec::Tiers& DooberCodec::tiersOf(const std::string& scalarUid) {
    if (const Tiers* known = _tiers.find(scalarUid))
        return *known;

    // A row may leave either pointer null, so each is tested before its uid is read.
    const auto isWanted = [&](const model::BaseItem* row) { return row && row->uid == scalarUid; };
    Tiers tiers = getItems();
    std::erase_if(tiers, [&](const DooberType* tier) {
        return !isWanted(tier->scalar) && !isWanted(tier->consumable);
    });
    std::ranges::stable_sort(tiers, std::greater(), &DooberType::minQuantity);
    // An empty list is kept too, so a scalar without tiers is searched for just once.
    return _tiers.set(scalarUid, std::move(tiers));
}

} // namespace mirel::game
