#pragma once

#include "base/Instances.h"
#include "model/content/WindowTransitionsType.h"
#include "system/ui/IModule.h"

namespace mirel::ui {

/// Says how each kind of window enters and leaves.
class WindowTransitionModule : public IModule, public Singleton<WindowTransitionModule> {
public:
    void setup() override;

    WindowTransitionsCodec& windowTransitionCodec() { return _windowTransitionCodec; }

private:
    WindowTransitionsCodec _windowTransitionCodec;
};

} // namespace mirel::ui
