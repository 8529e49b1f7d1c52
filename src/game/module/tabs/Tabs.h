#pragma once

#include "game/module/tabs/TabFactory.h"
#include "model/content/TabItem.h"

namespace mirel::game {

/// Fills a strip of tabs from rows of the table "Tab", and tells its owner which one was tapped.
class Tabs : public Tracked {
public:
    using ClickCallback = Callback<void(const TabItem&)>;

    /// The factory has its clip and outlives the bar. `tabType` names the bar in analytics.
    Tabs(TabFactory& factory, ClickCallback clickCallback, std::string tabType = {});

    /// Shows the rows by ascending `sortOrder`, and hides the slots left over.
    void setDataProvider(std::vector<TabItem*> rows = {});
    const std::vector<TabItem*>& getAllItems() const { return _rows; }

    // Each is null when there is no such tab.
    const TabItem* getTabItem(std::string_view uid) const;
    const TabItem* getTabItemByTag(std::string_view tag) const;
    const TabItem* getTabAtIndex(std::size_t index) const;
    /// The tab of the first of the item's tags that has one.
    const TabItem* getTabListing(const model::BaseItem& item) const;
    /// The same for an item that the player holds.
    const TabItem* getTabByUID(std::string_view itemUid) const;

private:
    void onTap(const TabItem& row) const;

    TabFactory& _factory;
    ClickCallback _clickCallback;
    std::string _tabType;
    std::vector<TabItem*> _rows;
};

} // namespace mirel::game
