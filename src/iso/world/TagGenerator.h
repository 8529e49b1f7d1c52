#pragma once

#include "base/Callback.h"
#include "base/Instances.h"

#include <string>

namespace mirel::engine {
class GameObject;
}

namespace mirel::iso {

class PlayMode;

/// Writes the tags through which the game changes the engine's world.
// TODO: the tags of places, objects, world-space widgets and effects.
class TagGenerator : public Tracked, public Singleton<TagGenerator> {
public:
    /// The engine's command line, set at start-up.
    Callback<void(const std::string&)> sendCommand;

    void setInteractionState(const PlayMode& mode);

    /// Starts the emitters of a particles row on an object, or for no object in the middle of the screen.
    void addEmitters(const std::string& /*objectId*/, const std::string& /*particlesUid*/,
                     const std::string& /*tag*/, bool /*attached*/, bool /*contained*/, int /*sortIndex*/,
                     const std::string& /*onComplete*/ = {}) {}
    /// An empty `particlesUid` removes all emitters of that tag.
    void removeEmitters(const std::string& /*objectId*/, const std::string& /*particlesUid*/,
                        const std::string& /*tag*/) {}
    int addIndicator(const std::string& /*objectId*/, std::string_view /*indicatorClass*/) { return 0; }
    void deleteUI(int /*elementId*/) {}
    void sendGoneCommand(const engine::GameObject& /*object*/) {}

private:
    friend class mirel::Factory;
    TagGenerator() = default;

    void echo(const std::string& tag) { sendCommand("$echo " + tag); }
};

} // namespace mirel::iso
