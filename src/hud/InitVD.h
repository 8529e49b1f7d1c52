#pragma once

#include "base/Tracked.h"

namespace mirel::hud {

/// Makes the engine and wires the game to it: taps in, tags out, and content names to addresses.
class InitVD : public Tracked {
private:
    void onCreated() override;
    void loadInteractionTable();
};

} // namespace mirel::hud
