#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

/// The staff that a building needs. No content table fills these rows.
class StaffingType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    void setIcon(std::string_view fileName);
    std::string getIconURN() const { return model::iconUri(_icon); }
    bool hasIcon() const { return !_icon.empty(); }

    Strings cost;
    /// The job title of each slot.
    std::vector<const model::StringValue*> staff;
    Strings reward;

private:
    std::string _icon;
};

} // namespace mirel::game
