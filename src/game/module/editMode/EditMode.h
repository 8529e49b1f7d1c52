#pragma once

#include "game/module/editMode/ModeBar.h"

namespace mirel::game {

/// The bar of edit mode.
class EditMode : public ModeBar {
public:
    EditMode();
    /// The bar came up for something new to be put down, bought or taken from the inventory, which the
    /// player already holds.
    void placingNew() { setHint("EDIT_MODE_HUD_PLACE_DESC"); }
    /// A move or a placement under way is cancelled first.
    void leave() override;
};

} // namespace mirel::game
