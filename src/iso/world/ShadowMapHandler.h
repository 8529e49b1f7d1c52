#pragma once

#include "base/Instances.h"
#include <string>

namespace mirel::iso {

/// Lays the place's shadow picture over the ground.
// TODO: make the shadow map object.
class ShadowMapHandler : public Singleton<ShadowMapHandler> {
public:
    void loadShadowMap(const std::string& /*fileName*/) {}
};

} // namespace mirel::iso
