#pragma once

#include "base/Instances.h"
#include "foundation/Clock.h"
#include "foundation/SpotLight.h"

namespace mirel::engine {
class GameObject;
}
namespace mirel::game {
class AvatarObject;
}
namespace mirel::iso {
class BuildableObject;
}
namespace mirel::gpu {
class Texture;
}

namespace mirel::guided {

/// Pans the camera to something in the world and points at it. Unless the pointing is a short find, only a
/// circle around the object takes taps afterwards.
class GuidedSpotlightHelper : public Tracked, public Singleton<GuidedSpotlightHelper> {
public:
    static constexpr double DEFAULT_BEACON_WIDTH = 350;
    static constexpr int AUTO_PAN_DURATION = 1000;
    /// Where the screen shows this colour, the hole goes.
    static constexpr std::uint32_t MARKER_COLOR = 0xFFFFE301;

    /// In milliseconds: the content's, or else the default.
    static int panDuration();
    /// The first of its kind that stands in the place, or null.
    static iso::BuildableObject* findBuildable(std::string_view uid);
    static game::AvatarObject* findAvatar(std::string_view uid);

    /// Both lock the bars and answer the object, or do nothing and answer null. `onFinish` runs `stopTime`
    /// after the pointer is placed. Without a hint text, a stop time or a callback makes the pointing a find.
    iso::BuildableObject* pointToBuildable(std::string_view uid, std::string hintText = {},
                                           Millis stopTime = 0ms, Callback<> onFinish = {});
    game::AvatarObject* pointToAvatar(std::string_view uid, std::string hintText = {}, Millis stopTime = 0ms,
                                      Callback<> onFinish = {});
    /// The pointer and the shade stay, for the caller to take down.
    void stop();
    /// Whether the pointer stands at the object: from its placing until `stop`. A find that gave way to a window
    /// ends without having placed it.
    bool isPointing() const { return _beaconLocation.has_value(); }
    /// Whether it points at something other than `object`. A neighbour's picture may reach into the hole, and
    /// a tap there must not do the lesson on what the pointer does not show.
    bool pointsElsewhereThan(const engine::GameObject& object) const;

private:
    void pointTo(engine::GameObject* object, std::string hintText, Millis stopTime, Callback<> onFinish);
    /// Where the hole's top and the pointer's tip go on the screen, and how large the hole is.
    struct Spot {
        Point point;
        Point tip;
        double size = 0;
    };
    Spot spotOf(const gpu::Texture& texture) const;
    void onCameraArrived();
    bool isFind() const;
    /// The pointing ends at once, showing nothing, and its end runs.
    void giveWay();
    /// Keeps the pointer, the hint and the hole on the object while the camera or the window changes.
    void followCamera();
    void awaitArt();
    /// The hole's top is at `point`, and the pointer's tip at `tip`.
    void putPointer(Point point, Point tip, double spotSize);
    void cutHole(double spotSize);
    void onPointerTapped();

    /// The object pointed at while it stands in the world. One taken out of it is disposed at once, though it
    /// lives to the end of that frame, in which the camera may still move.
    engine::GameObject* target() const;

    Weak<engine::GameObject> _gameObject;
    std::optional<Point> _beaconLocation;
    bool _holeCut = false;
    SpotLight _spotLight{0, 0.5, true};
    std::string _hintString;
    Millis _stopTime{};
    Callback<> _stopCallback;
    /// The end of a pointing that lasts `_stopTime`, which a new pointing replaces: the old end would take the
    /// new pointer down.
    Clock::Id _stopTimer = 0;
};

} // namespace mirel::guided
