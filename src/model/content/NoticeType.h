#pragma once

#include "model/content/PlayerScalarItemType.h"

namespace mirel::game {
class ViralType;
}
namespace mirel::ui {
class WindowTransitionsType;
}

namespace mirel::hud {

/// A row of the table "Notice": a message in a popup. As a scalar it is 1 while it is pending, and 2000 once
/// a notice that shows only once has been acknowledged.
class NoticeType : public model::PlayerScalarItemType {
public:
    const model::ColumnTable& columns() const override;

    /// Whether the notice may show while its scalar has this value.
    bool showPopup(double scalar) const;
    /// Empty, with an error in the log, for a row without a second picture.
    std::string getIcon2URN() const;

    /// The popup's skin.
    std::string artClass;
    /// A word command that runs instead of the popup.
    std::string openCommand;
    /// Posted by the share button.
    game::ViralType* viral = nullptr;
    std::string icon2;
    std::string showOnce = "false";
    double sortOrder = 0;
    ui::WindowTransitionsType* transitionType = nullptr;
    /// The seconds after which the popup closes itself; 0 for never.
    double closeTimer = 0;
    Strings autoShowRequirement;
    const model::StringValue* heading = model::NO_VALUE;
    const model::StringValue* title = model::NO_VALUE;
    const model::StringValue* confirm = model::NO_VALUE;
    /// Without it the popup has no "no" button.
    const model::StringValue* cancel = model::NO_VALUE;
    Strings contentCarouselClasses;
    Strings contentItemClasses;
};

} // namespace mirel::hud
