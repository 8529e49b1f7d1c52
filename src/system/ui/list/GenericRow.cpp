/*
 * Turns content rows and reward entries into the one flat form that a generic list draws. Each
 * `of` starts from an empty row and sets what its source has; what stays empty keeps the skin as
 * drawn or hides that part.
 */
#include "system/ui/list/GenericRow.h"

#include "foundation/GenericItemVO.h"
#include "model/content/Buildable.h"
#include "model/content/NoticeType.h"

namespace mirel::ui {

namespace {

// A missing text and one without a value both come out empty.
std::string textOrEmpty(const model::StringValue* text) {
    return text && text->hasValue() ? text->toString() : std::string();
}

// The address is asked for only when the row names an icon, so empty reliably means no picture.
std::string iconOrEmpty(const model::PlayerScalarItemType& row) {
    return row.icon().empty() ? std::string() : row.getIconURN();
}

} // namespace

GenericRow GenericRow::of(const model::PlayerScalarItemType& row) {
    GenericRow shown;
    shown.uid = row.uid;
    shown.label = textOrEmpty(row.label);
    shown.desc = textOrEmpty(row.desc);
    shown.image = shown.icon = iconOrEmpty(row);
    // Both pointers refer to the caller's row, which has to outlive the result.
    shown.scalar = &row;
    shown.buildable = dynamic_cast<const game::Buildable*>(&row);

    if (const auto* notice = dynamic_cast<const hud::NoticeType*>(&row)) {
        shown.sortOrder = notice->sortOrder;
        shown.title = textOrEmpty(notice->title);
    }
    if (const auto* item = dynamic_cast<const game::MarketItemType*>(&row)) {
        shown.sortOrder = item->sortOrder;
        shown.cost = item->cost;
        // It takes both dates to make a sale; with one missing, the item is listed as a permanent
        // one.
        if (!item->revealDate.empty() && !item->expirationDate.empty())
            shown.sale = {item->revealDate, item->expirationDate, item->itemNumber};
    }
    return shown;
}

GenericRow GenericRow::of(const GenericItemVO& entry) {
    GenericRow shown;
    shown.uid = entry.uid;
    shown.sortOrder = entry.sortOrder;
    shown.type = entry.type;
    shown.quantity = entry.quantity;
    // Without a `scalar` the entry has neither label nor icon, just its type, quantity and uid.
    if (entry.scalar) {
        shown.label = textOrEmpty(entry.scalar->label);
        shown.icon = iconOrEmpty(*entry.scalar);
    }
    return shown;
}

} // namespace mirel::ui
