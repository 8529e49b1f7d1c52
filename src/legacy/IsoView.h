#pragma once

#include "engine/display/ViewModeEnum.h"

namespace mirel::legacy {

/// The software renderer's view.
// TODO: the view itself, which is what changes the mode.
class IsoView {
public:
    static const engine::ViewModeEnum& VIEW_MODE() { return engine::ViewModeEnum::TOP; }
};

} // namespace mirel::legacy
