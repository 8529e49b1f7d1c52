/*
 * Defines the fixed view modes and finds them by id or as a list to choose from.
 */
#include "engine/display/ViewModeEnum.h"

namespace mirel::engine {

// Constant initialization makes the modes ready before any dynamic initializer runs, so static
// objects elsewhere may use them.
constinit const ViewModeEnum ViewModeEnum::TOP{0, "Overhead", "topdown", 1};
constinit const ViewModeEnum ViewModeEnum::TOP_ROTATED{1, "Rotated Grid", "rotated", 2};
constinit const ViewModeEnum ViewModeEnum::STEPPED{2, "Terraced", "terraced", 4};
constinit const ViewModeEnum ViewModeEnum::SLOPED{3, "3d heightfield", "3d", 4};
constinit const ViewModeEnum ViewModeEnum::FLAT_ISO{4, "isometric", "iso", 4};
constinit const ViewModeEnum ViewModeEnum::SIDE{5, "Sideview", "side", 1};

// TOP_ROTATED is not offered here, yet getModeByInt still finds it under id 1.
std::array<const ViewModeEnum*, 5> ViewModeEnum::getDataProvider() {
    return {&TOP, &STEPPED, &SLOPED, &FLAT_ISO, &SIDE};
}

const ViewModeEnum* ViewModeEnum::getModeByInt(int modeID) {
    for (const auto* mode : {&TOP, &TOP_ROTATED, &STEPPED, &SLOPED, &FLAT_ISO, &SIDE})
        if (mode->modeID == modeID)
            return mode;
    return nullptr;
}

} // namespace mirel::engine
