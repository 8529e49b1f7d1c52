#pragma once

#include "base/Instances.h"
#include "foundation/Clock.h"
#include "platform/display/MovieClip.h"

namespace mirel::skeleton {
class ALineStyle;
class Figure;
class StickScene;
class StickView;
} // namespace mirel::skeleton

namespace mirel::game {

class FigureConstructor;

/// Blinks the last line of a figure: on for half a period, off for the other half, twice the flicks over.
class NodeFlicker : public Tracked {
public:
    /// Beyond this many flicks a blink asks for more timers than is sensible.
    static constexpr std::uint32_t MAX_FLICKS = 1000;

    NodeFlicker(std::shared_ptr<skeleton::Figure> figure, std::uint32_t duration, std::uint32_t flicks);

private:
    void set(bool on);

    std::weak_ptr<skeleton::Figure> _figure;
    std::shared_ptr<skeleton::ALineStyle> _style;
};

/// The picture of one toon: a stick figure drawn with line styles and a head, driven by the toon command
/// verbs that reach it as text. Registered under its toon's id by `setId`; the registry outlives `destroy`,
/// and a destroyed display ignores every verb.
class StickAvatar : public display::MovieClip {
public:
    static constexpr double IDLE_EVENT_CHANCE = 1.0 / 700;
    static constexpr std::uint32_t DRAWING_DIVISOR = 2;

    StickAvatar();
    ~StickAvatar() override;

    /// Null when none is registered under the id.
    static StickAvatar* getAvatarInstance(const std::string& objectId);
    static void clearInstances();

    /// Runs the verb with the whole argument text; answers false for a verb it does not know.
    bool clientEvent(std::string_view verb, const std::string& arguments);

    /// Called each time the character's model has loaded, for `setModel` verbs after it.
    void setLoadedCallback(Callback<> callback) { _loadedCallback = std::move(callback); }
    /// Called after each drawing; none destroys the display.
    void setUpdateCallback(Callback<> callback);
    void destroy();
    bool destroyed() const { return _destroyed; }

    FigureConstructor& character() const { return *_character; }
    FigureConstructor* mount() const { return _horse.get(); }
    bool isIdle() const { return _idle; }
    /// The key of the motion that the figure plays now, such as "wave"; "idleStance" while it stands idle.
    std::string motion() const;
    bool isStopped() const { return _stopped; }
    bool isMounted() const { return _mounted; }
    double idleDeadline() const { return _idleDeadline; }
    double idleEventChance() const { return _idleEventChance; }
    skeleton::StickView& view() const { return *_view; }
    skeleton::StickScene& scene() const { return *_scene; }
    display::Sprite& canvas() const { return *_canvas; }

    // The verbs.
    void setId(const std::string& id);
    void doOutline(const std::string& on);
    void setTexture(const std::string& addresses);
    void setZoom(const std::string& zoom);
    void setModel(const std::string& address);
    void setAnimDir(const std::string& dir);
    void setAnimPack(const std::string& pack);
    void setHeadFeature(const std::string& layerAndFile);
    void attachEquipable(const std::string& arguments);
    void removeEquipable(const std::string& arguments);
    void fatten(const std::string& factor);
    void scale(const std::string& factor);
    void setFacing(const std::string& headingAndTime);
    void playAnimation(const std::string& arguments);
    void setIdle(const std::string& chance);
    void playPalAnim(const std::string& key);
    void playGunFlare(const std::string& arguments);
    void mountFigure(const std::string& arguments);
    void unmountFigure(const std::string& = {});

protected:
    void onCreated() override;

private:
    void onFrame();
    void goIdle(std::optional<double> chance = std::nullopt);
    void onAnimationDone();
    void onMountLoaded();
    void playOn(FigureConstructor& constructor, const std::string& key);
    void turnSlightly();

    std::string _lastTexture;
    double _idleDeadline = 0;
    double _idleEventChance = IDLE_EVENT_CHANCE;
    bool _idle = false;
    bool _stopped = false;
    bool _destroyed = false;
    Callback<> _updateCallback;
    std::uint32_t _frameCount = 0;
    std::unique_ptr<skeleton::StickScene> _scene;
    std::unique_ptr<skeleton::StickView> _view;
    Callback<> _loadedCallback;
    bool _mounted = false;
    bool _mountLoaded = false;
    std::shared_ptr<FigureConstructor> _horse;
    std::string _mountVertex;
    std::string _lastAnimation;
    std::shared_ptr<display::Sprite> _canvas;
    std::shared_ptr<FigureConstructor> _character;
    std::vector<std::shared_ptr<FigureConstructor>> _equipment;
    std::vector<std::unique_ptr<NodeFlicker>> _flickers;
};

/// The stick-avatar displays by toon id.
class StickAvatarRegistry : public Singleton<StickAvatarRegistry> {
public:
    StringMap<std::shared_ptr<StickAvatar>> displays;

private:
    friend class mirel::Factory;
    StickAvatarRegistry() = default;
};

} // namespace mirel::game
