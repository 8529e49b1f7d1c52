#pragma once

#include "legacy/EffectInterfaces.h"

namespace mirel::engine {
class GameObject;
}

namespace mirel::legacy {

/// The filter effects of world objects.
// TODO: keep and show the effects.
class FiltersMutatorManager {
public:
    void fromOEffect(const std::string& /*objectId*/, const WhenTypes&, const std::string& /*kind*/,
                     const EffectParameters&) {}
    void fromODelEffect(const std::string& /*objectId*/, const WhenTypes&, const std::string& /*kind*/) {}
    void fromOGone(const std::string& /*objectId*/) {}
    void enableHoverEffect(engine::GameObject*) {}
    void reset() {}
};

} // namespace mirel::legacy
