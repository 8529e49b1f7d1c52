#pragma once

#include "base/Callback.h"
#include "platform/Time.h"

namespace mirel::iso {

class BuildableObject;

/// Places buildables from the market or from storage, and finds those that stand in the place.
class BuildableManager : public Tracked {
public:
    // TODO: placement, and the search and the glide behind these two.

    /// The first buildable of that uid that stands in the place, or null.
    BuildableObject* getBuildableByUID(std::string_view /*uid*/) const { return nullptr; }
    /// With `waitForAdditions`, a buildable that is not there yet is awaited.
    void panToBuildable(std::string_view /*uid*/, Millis /*duration*/, Callback<> onFinished,
                        bool /*waitForAdditions*/) {
        onFinished();
    }
};

} // namespace mirel::iso
