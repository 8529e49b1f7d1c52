#pragma once

#include "base/Instances.h"

namespace mirel::game {

/// The fog over ground that is not revealed yet.
// TODO: the module, its content and its view.
class FoWModule : public Singleton<FoWModule> {
public:
    void createFog() {}
};

} // namespace mirel::game
