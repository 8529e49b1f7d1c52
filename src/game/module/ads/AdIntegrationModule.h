#pragma once

#include "base/Instances.h"
#include "game/module/ads/WebType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Shows advertising overlays when their conditions hold.
class AdIntegrationModule : public ui::IModule, public Singleton<AdIntegrationModule> {
public:
    void setup() override;

    WebCodec& webCodec() { return _webCodec; }

private:
    WebCodec _webCodec;
};

} // namespace mirel::game
