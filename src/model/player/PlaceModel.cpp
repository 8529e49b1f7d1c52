/*
 * Tracks the location the player is in and can mirror it in scalars, with one marker for each
 * location. initCurrentPlace picks the first place from saved data or content, and setCurrentPlace
 * moves and restarts the timer behind the change event. Moving does not touch the markers;
 * setCPScalar has to be called for them to follow.
 */
#include "model/player/PlaceModel.h"

#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/Location.h"

namespace mirel::iso {

using model::Model;

namespace {

std::string markerOf(const std::string& location) {
    return "CP_" + location;
}

/// Empty when neither the player nor the content names one.
std::string findStartPlace() {
    auto& model = Model::instance();
    auto place = model.playerData().clientData().getStringData("_PERSISTED_GOTO");
    if (!place.empty())
        return place;
    // The loop does not stop at a match, so with several markers set the last location in codec
    // order wins.
    for (const auto* location : model.locationCodec().getItems())
        if (model.playerData().getScalar(markerOf(location->uid)) != 0)
            place = location->uid;
    const auto* tutorialStart = model.constantCodec().find("TUT_START_LOCATION");
    return place.empty() && tutorialStart ? tutorialStart->string : place;
}

} // namespace

void PlaceModel::setCurrentPlace(std::string_view location) {
    _currentPlace = location;
    _changeTimer.reset();
}

void PlaceModel::initCurrentPlace() {
    const auto place = findStartPlace();
    if (place.empty())
        Log::error(
            "Could not set current place because CP_ scalar was not set and TUT_START_LOCATION was not "
            "in the metadata. Defaulting to home place");
    setCurrentPlace(place.empty() ? _homePlace : place);
}

void PlaceModel::resetLocationScalars() {
    auto& player = Model::instance().playerData();
    for (const auto* location : Model::instance().locationCodec().getItems())
        if (player.getScalar(markerOf(location->uid)) != 0)
            player.setScalar(markerOf(location->uid), 0);
}

void PlaceModel::setCPScalar() {
    // Clearing comes first: done afterwards, it could wipe the new marker too.
    resetLocationScalars();
    Model::instance().playerData().setScalar(markerOf(_currentPlace), 1);
}

model::PlayerScalarItemType& PlaceModel::getExplorationItemForCurPlace() const {
    auto& scalars = Model::instance().playerScalarCodec();
    // At home the location is not looked up, so the home place gets LANTERN_OIL, as does a
    // location that names no consumable or one without a scalar row.
    const auto* location =
        isVisitingPlace() ? Model::instance().locationCodec().find(_currentPlace) : nullptr;
    auto* own = location && !location->expansionConsumable.empty()
                    ? scalars.find(location->expansionConsumable)
                    : nullptr;
    return own ? *own : scalars.getItemType("LANTERN_OIL");
}

} // namespace mirel::iso
