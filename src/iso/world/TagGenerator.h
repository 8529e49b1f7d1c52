#pragma once

#include "base/Instances.h"
#include "engine/place/GameObject.h"
#include "engine/tags/TagWriter.h"

namespace mirel::game {
class Location;
}

namespace mirel::iso {

class PlayMode;

/// Writes the tags through which the game changes the engine's world. Tags are queued: they take effect in a
/// later frame, in the order written.
class TagGenerator : public Tracked, public Singleton<TagGenerator> {
public:
    using Fields = std::vector<engine::TagField>;

    static constexpr int HUD_ID = 0;
    /// The sort index of an effect that is drawn over everything.
    static constexpr int ON_TOP = 1000;

    /// The engine's command line, set at start-up.
    Callback<void(const std::string&)> sendCommand;

    void sendTag(std::string_view name, const Fields& fields = {});

    // The world and the place.

    void makeWorldTags();
    void showHUD();
    /// Leaves the current place and sets up that one. Throws for a place that the content lacks.
    void makePlaceTags(const std::string& placeId);
    void loadTiles(const std::string& placeId);
    /// Has the place's art baked, and then the edges of its map dressed.
    void doPreloading();
    void setInteractionState(const PlayMode& mode);
    void sendTileChange(double x, double y, int styleId);
    void setNetParameter(std::string_view name, const Value& value);
    void activateExploreMode();
    void deactiveExploreMode();

    // Objects.

    void sendNewObjCommand(const engine::GameObject::Setup& setup, std::string_view className,
                           const std::string& attachToId = {});
    void sendClientEventCommand(const std::string& objectId, std::string_view method,
                                const Fields& arguments = {});
    void sendGoneCommand(engine::GameObject& object);
    /// Replaces the object by a new buildable of that uid, which takes its id, its place and its rotation.
    void killAndSpawnCommand(engine::GameObject& object, const std::string& buildableUID);
    void moveToCursor(const std::string& objectId);
    void setVisible(const std::string& objectId, bool visible);
    /// An object's rotation travels with its creation, and no tag changes it.
    void setRotation(const std::string& /*objectId*/, bool /*rotated*/) {}
    static std::string makeMoveTag(const std::string& objectId, double x, double y, double z);
    static std::string makeSlideTag(const std::string& objectId, double x, double y, double z, double time);

    // Widgets that follow an object. Each answers the id of its UI element.

    int addProgressBar(const std::string& objectId, const std::string& buildableUID, int majorStep,
                       int totalSeconds, int secondsLeft, bool isAction, Point offset = {});
    int addIndicator(const std::string& objectId, std::string_view indicatorClass,
                     const std::string& frame = {}, Point offset = {});
    int addDooberTags(const std::string& parentId, const std::string& itemUid, double quantity,
                      const std::string& index);
    int attachCursor();
    void deleteUI(int elementId);

    // Particle effects.

    /// Starts the emitters of a particles row on an object, or for no object in the middle of the screen.
    void addEmitters(const std::string& objectId, const std::string& particlesUid, const std::string& tag,
                     bool attached = true, bool contained = true, int sortIndex = 0,
                     const std::string& onComplete = {});
    /// A `particlesUid` that is empty or "null" removes all emitters of that tag; the tag "null" is any.
    void removeEmitters(const std::string& objectId, const std::string& particlesUid,
                        const std::string& tag = "null");

private:
    friend class mirel::Factory;
    TagGenerator() = default;

    void preloadShroud(const game::Location& location);
    void spawnShroud();

    void hostElement(int id, std::string_view name, std::string_view hostedClass, std::string_view prefix,
                     Point offset = {});
    int addWidget(std::string_view name, std::string_view hostedClass, const std::string& objectId,
                  Point offset, std::string_view method, const Fields& arguments);

    int _lastElementId = 1;
};

} // namespace mirel::iso
