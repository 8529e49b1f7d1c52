#pragma once

#include "platform/gpu/Juggler.h"

#include <unordered_set>
#include <vector>

namespace mirel::gpurenderer {

class IsoVisual;
class World;

/// The animation clock of the world's visuals. It advances those of its objects that are on screen, so the
/// others cost nothing.
class WorldAnimationJuggler : public Tracked, public gpu::IAnimatable {
public:
    explicit WorldAnimationJuggler(World& world) : _world(world) {}

    /// An object is kept once.
    void addObject(const IsoVisual& object) { _allObjects.insert(&object); }
    void removeObject(const IsoVisual& object) { _allObjects.erase(&object); }
    bool isObjectInPool(const IsoVisual& object) const { return _allObjects.contains(&object); }
    void removeAll() { _allObjects.clear(); }
    void setWorldObjects(const std::vector<IsoVisual*>& objects) {
        _allObjects = {objects.begin(), objects.end()};
    }

    void advanceTime(double seconds) override;

private:
    World& _world;
    std::unordered_set<const IsoVisual*> _allObjects;
    /// The room of the visuals that the last step went through.
    std::vector<IsoVisual*> _shown;
};

} // namespace mirel::gpurenderer
