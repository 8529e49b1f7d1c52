/*
 * Turns an animation's uid into a frame label on the avatar's art, and returns to idle when an
 * animation with an end has run out. `playAnim` sets the label and the number of runs; the runs
 * are counted only once `imageAddedToStage` has subscribed to the clip that shows them.
 * `imageRemovedFromStage` ends that subscription and clears the pending flag, so the two calls
 * have to alternate for the count to be right.
 */
#include "game/module/avatar/AvatarArtHandler.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "game/guided/GuidedHookHandler.h"
#include "game/module/avatar/AvatarModule.h"
#include "game/module/avatar/AvatarObject.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/PoolableImages.h"

#include <cmath>

namespace mirel::game {

// Asking for the animation that already plays changes nothing, so its count of runs goes on. A
// turn goes through all the same, and starts the count again. The current animation is replaced
// only after the row, art and label checks.
void AvatarArtHandler::playAnim(std::string_view animation, bool facingChanged) {
    if (animation == _currentAnimation && !facingChanged)
        return;
    const AnimationType* row = AvatarModule::instance().animationCodec().find(animation);
    if (!row)
        return Log::warn("AvatarArtHandler - trying to play an animation of uid (" + std::string(animation) +
                         ") that doesn't exist");

    const auto& art = _avatar.artAssetInstance;
    if (!art)
        return;
    // Art without the back label shows the front one, even when the avatar faces away.
    const bool showsBack = !_facingForward && art->hasFrameLabel(row->backAnimName);
    const auto& label = showsBack ? row->backAnimName : row->frontAnimName;
    if (label.empty())
        return;

    art->setCurrentFrameByLabel(label);
    _avatar.markStateChanged();
    _loopsLeft = row->loop;
    _currentAnimation = animation;
    _pendingStateChange = true;
    _offScreenStart.reset();
    if (_avatar.onScreen)
        return;
    _changedOffScreen = true;
    // The runs go on by the clock while nobody sees them; `imageAddedToStage` turns this time into
    // the frames to skip.
    if (_loopsLeft != ENDLESS)
        _offScreenStart = Clock::currentTimeMS();
}

void AvatarArtHandler::setAvatarFacing(bool forward) {
    if (std::exchange(_facingForward, forward) != forward && !_currentAnimation.empty())
        playAnim(_currentAnimation, true);
}

void AvatarArtHandler::scaleObject(double scaleX, double scaleY, Millis duration) {
    if (std::abs(_avatar.scaleX()) == scaleX && std::abs(_avatar.scaleY()) == scaleY)
        return;

    // Only the size is tweened, since the sign is the mirroring, which may change meanwhile.
    const Property width(
        this, [this] { return std::abs(_avatar.scaleX()); },
        [this](double size) { _avatar.setScaleX(std::copysign(size, _avatar.scaleX())); });
    const Property height(&_avatar, &AvatarObject::scaleY, &AvatarObject::setScaleY);
    const auto reportHook = [] {
        guided::GuidedHookHandler::instance().handleHook(guided::GuidedHookHandler::HOOK_SCALE);
    };
    // The hook hangs on the width's tween alone, so that one scaling reports once.
    _scaleXTween.setup(width, engine::Mutator::LINEAR, scaleX, duration, false, {this, reportHook});
    _scaleYTween.setup(height, engine::Mutator::LINEAR, scaleY, duration);
}

void AvatarArtHandler::imageAddedToStage() {
    auto* clip = dynamic_cast<gpurenderer::PoolableAnimatedImage*>(_avatar.image.get());
    if (!clip)
        return;
    // Leaves `_offScreenStart` in place, so that the next call can still make up for the time out
    // of sight.
    if (std::exchange(_changedOffScreen, false))
        return _avatar.markStateChanged();
    if (_loopsLeft == ENDLESS)
        return;

    // Milliseconds become seconds: 2500 ms out of sight give 2.5. Without a start time the run
    // begins at its first frame.
    if (const auto start = std::exchange(_offScreenStart, std::nullopt))
        _avatar.setAnimationExtraTime((Clock::currentTimeMS() - *start) / 1000);
    else
        clip->setCurrentFrame(0);
    _countedClip = clip;
    clip->addEventListener(Event::COMPLETE, this, &AvatarArtHandler::onRunComplete);
}

void AvatarArtHandler::imageRemovedFromStage() {
    // A removal with a change pending swaps the image and is no loss of sight. A start time
    // already noted is kept, since the run began then.
    if (_loopsLeft != ENDLESS && !_pendingStateChange && !_changedOffScreen && !_offScreenStart)
        _offScreenStart = Clock::currentTimeMS();
    // The clip may be back in the pool already, on its way to another object.
    if (const auto clip = std::exchange(_countedClip, nullptr))
        clip->removeEventListeners(this);
    _pendingStateChange = false;
}

// A `loop` of 2 gives three runs: the count goes 1, 0, -1, and the last brings idle. A `loop` of 0
// gives one run.
void AvatarArtHandler::onRunComplete() {
    // The clip of the animation before may still end, and that does not count for the new one.
    if (!_pendingStateChange && --_loopsLeft < 0)
        playAnim(AvatarObject::ANIM_IDLE);
}

} // namespace mirel::game
