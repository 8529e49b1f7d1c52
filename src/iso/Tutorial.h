#pragma once

#include "game/guided/GuidedExperienceManager.h"
#include "hud/HUD.h"

namespace mirel::iso {

/// Null until the HUD has made it.
inline guided::GuidedExperienceManager* tutorial() {
    const auto* hud = hud::HUD::existing();
    return hud ? hud->guided() : nullptr;
}

} // namespace mirel::iso
