#pragma once

#include "foundation/Quiesce.h"

#include <string>

namespace mirel::game {

/// Has debris grow on the open ground of the current place: a piece for every interval that has passed, up to
/// a cap. The place's `behavior` gives the cap for a fully open map, the interval in seconds, and the kinds.
class LocationSpawner : public Tracked {
public:
    void handleCurrentPlace(const std::string& placeId);

private:
    std::string spawnKey() const { return _placeId + "_spawn"; }
    std::int32_t elapsedMs() const;
    void markTime() const;
    void spawn();
    void lookForSpots(int count) const;

    std::string _placeId;
    double _cap = 0;
    double _periodMs = 0;
    Quiesce _timer{this, &LocationSpawner::spawn, 0ms};
};

} // namespace mirel::game
