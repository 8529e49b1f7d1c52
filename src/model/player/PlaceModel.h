#pragma once

#include "base/Events.h"
#include "foundation/Quiesce.h"

namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel::iso {

/// Which location the player is in. Sends "change" 100 ms after the last move of a burst.
class PlaceModel : public EventDispatcher {
public:
    const std::string& homePlace() const { return _homePlace; }
    /// Empty until a place has been chosen.
    const std::string& currentPlace() const { return _currentPlace; }
    void setCurrentPlace(std::string_view location);
    bool isVisitingPlace() const { return _currentPlace != _homePlace; }

    /// Chooses the place to start in.
    void initCurrentPlace();
    /// Clears the scalars that mark the current place.
    void resetLocationScalars();
    /// Makes those scalars mark currentPlace().
    void setCPScalar();
    /// What exploring costs here.
    model::PlayerScalarItemType& getExplorationItemForCurPlace() const;

    /// A place has been asked for and is not there yet.
    bool isTravelling = false;

private:
    const std::string _homePlace = "place1";
    std::string _currentPlace;
    Quiesce _changeTimer{this, [this] { dispatchEvent(Event::CHANGE); }, 100ms};
};

} // namespace mirel::iso
