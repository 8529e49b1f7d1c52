#pragma once

#include "model/content/Codec.h"

namespace mirel::ui {

/// A row of the table "WindowTransitions": how a window enters and leaves. Its uid is the window's class
/// name.
class WindowTransitionsType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Such as "slide_left" or "scale_center".
    std::string transitionType;
};

/// The table "WindowTransitions".
class WindowTransitionsCodec : public model::Codec<WindowTransitionsType> {};

} // namespace mirel::ui
