#pragma once

#include "foundation/Log.h"

namespace mirel::game {

/// Moves and slides the objects of the legacy registry.
// TODO: look the object up, and move or slide it. The legacy registry is empty in play, so only the errors
// show.
class MutatorManager {
public:
    void fromOMove(const std::string& id, double /*x*/, double /*y*/, double /*z*/) {
        Log::error("Game object with id " + id + " does not exist for move");
    }
    void fromOSlide(const std::string& id, double /*x*/, double /*y*/, double /*z*/,
                    std::uint32_t /*endTime*/) {
        Log::error("attempted access to non existant game object: " + id);
    }
    void fromOGone(const std::string& /*id*/) {}
    void execute(double /*deltaTimeMs*/) {}
    void clear() {}
};

} // namespace mirel::game
