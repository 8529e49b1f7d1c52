#pragma once

#include "engine/utility/DataProviders.h"
#include "foundation/Vector3.h"

namespace mirel::engine {

/// The camera values and locks that the place tags set. The camera that the player sees is the renderer's.
class CameraModel : public Tracked {
public:
    CameraModel();

    /// Points the layout's camera target at `position`, or moves it by that much.
    void setupCamera(const Vector3& position, std::uint32_t angle, bool absolute);
    void showCircle(bool shown) { displayCircle = shown; }

    bool displayCircle = false;
    /// Until a place has said whether its zoom is locked, the wheel does nothing.
    bool lockZoomProcessed = false;

    DP_bool terrainLighting{true};
    DP_bool lockScroll{true};
    DP_bool lockZoom{true};
    DP_number zoom{true};
    DP_number zScale{true};
    DP_number lockCameraX{true};
    DP_number lockCameraY{true};
    DP_number viewMode{true};
    DP_bool lockView{true};
    DP_number moveRadius{true};
    DP_number moveRate{true};
    DP_bool moveRecenter{true};
};

/// Holds the engine's one camera model.
struct Universum {
    CameraModel camera;
};

} // namespace mirel::engine
