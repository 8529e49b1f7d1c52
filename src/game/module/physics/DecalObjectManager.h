#pragma once

#include "base/Tracked.h"
#include "legacy/EffectInterfaces.h"

namespace mirel::game {

/// The floor decals of the place.
// TODO: make, move and remove them.
class DecalObjectManager : public Tracked {
public:
    void fromODecal(const std::string& /*uid*/, double /*x*/, double /*y*/, bool /*rotated*/,
                    bool /*preload*/ = false) {}
    void fromODelDecal(const std::string& /*objectId*/) {}
    void fromODelEffect(const std::string& /*objectId*/, const legacy::WhenTypes&,
                        const std::string& /*kind*/) {}
    void clear() {}
};

} // namespace mirel::game
