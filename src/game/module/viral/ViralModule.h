#pragma once

#include "base/Instances.h"
#include "model/content/ViralType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The posts that the player can share.
class ViralModule : public ui::IModule, public Singleton<ViralModule> {
public:
    void setup() override;

    ViralCodec& viralCodec() { return _viralCodec; }

private:
    ViralCodec _viralCodec;
};

} // namespace mirel::game
