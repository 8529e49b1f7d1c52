/*
 * Puts sorted rows into the factory's buttons, slot by slot, and passes a tap on to the owner
 * after logging it and playing the click. The lookups search the same sorted rows, including those
 * that found no slot.
 */
#include "game/module/tabs/Tabs.h"

#include "foundation/Log.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "system/sound/SoundConst.h"

#include <fmt/format.h>

namespace mirel::game {

Tabs::Tabs(TabFactory& factory, ClickCallback clickCallback, std::string tabType)
    : _factory(factory), _clickCallback(std::move(clickCallback)), _tabType(std::move(tabType)) {
    // Called with no rows, this hides every slot until the owner supplies some.
    setDataProvider();
}

void Tabs::setDataProvider(std::vector<TabItem*> rows) {
    _rows = std::move(rows);
    // The sort is stable, so rows of equal order stay as given: A(2), B(1), C(1) becomes B, C, A.
    std::ranges::stable_sort(_rows, {}, &TabItem::sortOrder);
    // Surplus rows are only reported. With 4 slots and 6 rows, the last two get no button but stay
    // in `_rows`.
    if (std::ssize(_rows) > _factory.itemAmount())
        Log::error("not enough art to support tabs data provider");

    for (int slot = 0; slot < _factory.itemAmount(); ++slot) {
        TabButton& button = _factory.create(slot);
        const TabItem* row = getTabAtIndex(slot);
        button.sprite().setVisible(row != nullptr);
        if (!row)
            continue;
        // The button's callback keeps a plain pointer to the row, so the rows must outlive their
        // use here.
        button.buttonManager().init(row->label->toString(), row->tag, {this, [this, row] { onTap(*row); }});
        button.loadImage(row->icon);
    }
}

const TabItem* Tabs::getTabItem(std::string_view uid) const {
    const auto found = std::ranges::find(_rows, uid, &TabItem::uid);
    return found == _rows.end() ? nullptr : *found;
}

const TabItem* Tabs::getTabItemByTag(std::string_view tag) const {
    const auto found = std::ranges::find(_rows, tag, &TabItem::tag);
    return found == _rows.end() ? nullptr : *found;
}

const TabItem* Tabs::getTabAtIndex(std::size_t index) const {
    return index < _rows.size() ? _rows[index] : nullptr;
}

const TabItem* Tabs::getTabListing(const model::BaseItem& item) const {
    // The order of the item's tags decides, not the order of the tabs.
    for (const std::string& tag : item.tags) {
        if (const TabItem* tab = getTabItemByTag(tag))
            return tab;
    }
    return nullptr;
}

const TabItem* Tabs::getTabByUID(std::string_view itemUid) const {
    const auto* item = model::Model::instance().playerScalarCodec().find(itemUid);
    // An unknown uid gives null before the player's scalar is asked for.
    return item && model::player().getScalar(itemUid) != 0 ? getTabListing(*item) : nullptr;
}

void Tabs::onTap(const TabItem& row) const {
    services::QVETrackingFactory::getTracker().logGameAction(_tabType,
                                                             fmt::format("{}_{}Tab_open", row.uid, _tabType));
    hud::playSound(sound::SoundConst::BUTTON_CLICK);
    _clickCallback(row);
}

} // namespace mirel::game
