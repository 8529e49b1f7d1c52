/*
 * Connects the camera values to the engine: a change to one of the listened values is passed on to
 * the place view, the old place or the layout. setupCamera works directly on the layout instead.
 */
#include "engine/display/CameraModel.h"

#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "engine/place/SPlaceOld.h"

namespace mirel::engine {

CameraModel::CameraModel() {
    // These defaults are set before the listeners are attached, so constructing the model does not
    // call into Command.
    terrainLighting.setValue(true);
    zoom.setValue(1);
    zScale.setValue(-1);

    const auto onChange = [this](IDataProvider& value, auto action) {
        value.addEventListener(Event::CHANGE, this, std::move(action));
    };
    onChange(zoom, [this] { Command::instance().placeView().setZoom(zoom.getNumericValue(), true); });
    onChange(zScale, [] { Command::instance().sPlaceOld().heightChange(); });
    onChange(lockView, [this] { Command::instance().placeView().setLockView(lockView.isSet()); });
    onChange(moveRadius, [this] { Command::layout().setMovementRadius(moveRadius.getNumericValue()); });
    onChange(moveRate, [this] { Command::layout().setMovementRate(moveRate.getNumericValue()); });
    onChange(moveRecenter, [this] { Command::layout().setMovementRecenter(moveRecenter.isSet()); });
}

void CameraModel::setupCamera(const Vector3& position, std::uint32_t, bool absolute) {
    auto& layout = Command::layout();
    // A manual offset is dropped for relative moves as well.
    layout.cameraManualOffset = {};
    if (!absolute)
        return layout.panCamera(position);

    // Only an absolute target updates the camera locks and the last target; a relative move
    // returns above and leaves them as they were.
    layout.centerOnXYZ(position);
    lockCameraX.setServerValue(position.x);
    lockCameraY.setServerValue(position.y);
    layout.setLastCameraTarget(position);
}

} // namespace mirel::engine
