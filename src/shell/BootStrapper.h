#pragma once

#include "base/Tracked.h"

namespace mirel::shell {

/// Waits for the game code, then sets up the modules of that game.
class BootStrapper : public Tracked {
private:
    void onCreated() override;
    void modelReady();
};

} // namespace mirel::shell
