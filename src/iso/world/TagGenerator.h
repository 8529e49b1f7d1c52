#pragma once

#include "base/Callback.h"
#include "base/Instances.h"

#include <string>

namespace mirel::iso {

class PlayMode;

/// Writes the tags through which the game changes the engine's world.
// TODO: the tags of places, objects, world-space widgets and effects.
class TagGenerator : public Tracked, public Singleton<TagGenerator> {
public:
    /// The engine's command line, set at start-up.
    Callback<void(const std::string&)> sendCommand;

    void setInteractionState(const PlayMode& mode);

private:
    friend class mirel::Factory;
    TagGenerator() = default;

    void echo(const std::string& tag) { sendCommand("$echo " + tag); }
};

} // namespace mirel::iso
