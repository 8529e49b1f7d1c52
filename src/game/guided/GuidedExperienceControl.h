#pragma once

#include "base/Instances.h"

namespace mirel::guided {

/// Runs the controller of the tutorial's active step.
class GuidedExperienceControl : public Singleton<GuidedExperienceControl> {
public:
    // TODO: add the step controllers, and stop the active one here.
    void stopPreviousStep() {}
};

} // namespace mirel::guided
