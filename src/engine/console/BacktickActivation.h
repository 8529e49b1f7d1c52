#pragma once

#include "base/Instances.h"

namespace mirel::engine {

/// The gate of the developer console.
// TODO: unlocking, the key macro and the panel.
class BacktickActivation : public Tracked, public Singleton<BacktickActivation> {
public:
    void toggleBacktick() {}
};

} // namespace mirel::engine
