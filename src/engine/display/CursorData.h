#pragma once

#include "base/Tracked.h"

#include <string>

namespace mirel::iso {
class DecalObject;
}

namespace mirel::engine {

class GameObject;
class GameObjectOld;

/// What lies under the pointer. It is rewritten in place when the pointer moves or is pressed, so an object
/// here may have been disposed since.
struct CursorData {
    /// Forgets the objects.
    void clear();
    std::string toString() const;

    /// Added to the pointer's position before it is turned into a tile.
    int xOffset = 0;
    int yOffset = 0;
    /// The topmost object that is visible and takes taps.
    Weak<GameObject> playGob;
    /// The topmost object of any kind.
    Weak<GameObject> topMostLevelGob;
    Weak<GameObjectOld> toolsGob;
    Weak<GameObjectOld> decalGob;
    /// `playGob`, when that is a ground decal.
    Weak<iso::DecalObject> isoDecal;
    /// The tile's style id.
    int index = 0;
};

} // namespace mirel::engine
