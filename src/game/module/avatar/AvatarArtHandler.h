#pragma once

#include "engine/physics/Mutator.h"

#include <optional>
#include <string>

namespace mirel::gpurenderer {
class PoolableAnimatedImage;
}

namespace mirel::game {

class AvatarObject;

/// Turns an avatar's animations into frames of its art, counts their runs, and scales it.
class AvatarArtHandler : public Tracked {
public:
    explicit AvatarArtHandler(AvatarObject& avatar) : _avatar(avatar) {}

    void playAnim(std::string_view animation, bool facingChanged = false);
    const std::string& currentAnimation() const { return _currentAnimation; }
    /// Forward is toward the viewer.
    void setAvatarFacing(bool forward);
    void scaleObject(double scaleX, double scaleY, Millis duration);

    void imageAddedToStage();
    void imageRemovedFromStage();
    /// The avatar's image still shows the animation before this one.
    bool pendingStateChange() const { return _pendingStateChange; }

private:
    static constexpr int ENDLESS = -1;

    void onRunComplete();

    AvatarObject& _avatar;
    std::string _currentAnimation;
    int _loopsLeft = ENDLESS;
    bool _facingForward = true;
    bool _pendingStateChange = false;
    bool _changedOffScreen = false;
    /// When an animation with an end went out of sight.
    std::optional<double> _offScreenStart;
    Weak<gpurenderer::PoolableAnimatedImage> _countedClip;
    engine::Mutator _scaleXTween;
    engine::Mutator _scaleYTween;
};

} // namespace mirel::game
