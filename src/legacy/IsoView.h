#pragma once

#include "base/Instances.h"
#include "engine/display/ViewModeEnum.h"

namespace mirel::legacy {

/// The software renderer's view.
// TODO: the view itself, which is what changes the mode.
class IsoView {
public:
    /// The one mode in which all views project and draw. In play it stays `TOP`.
    static const engine::ViewModeEnum& VIEW_MODE() { return *Mode::instance().current; }
    static void setViewMode(const engine::ViewModeEnum& mode) { Mode::instance().current = &mode; }

private:
    struct Mode : Singleton<Mode> {
        const engine::ViewModeEnum* current = &engine::ViewModeEnum::TOP;
    };
};

} // namespace mirel::legacy
