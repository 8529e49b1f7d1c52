#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

/// A row of the table "Tab". Its tags name the bars that show it, such as "@MARKET_PLACE" or "@INVENTORY".
class TabItem : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The tab lists the items that carry this tag.
    std::string tag;
    /// For a sub-tab, the uid of its main tab.
    std::string parentTab;
    int sortOrder = 0;
    std::string icon;
    const model::StringValue* label = model::NO_VALUE;
};

} // namespace mirel::game
