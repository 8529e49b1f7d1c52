#pragma once

#include "game/module/editMode/ModeBar.h"

namespace mirel::game {

/// The bar of edit mode.
class EditMode : public ModeBar {
public:
    EditMode();

private:
    void leave() override;
};

} // namespace mirel::game
