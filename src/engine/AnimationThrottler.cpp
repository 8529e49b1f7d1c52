/*
 * Advances one registered animation by a frame on each tick, and draws the next at random once it
 * has ended. Registering adds the per-frame callback, and step() takes it off when no living
 * animation is left. The list and the current choice are weak, so a destroyed animation simply
 * drops out.
 */
#include "engine/AnimationThrottler.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "platform/Random.h"
#include "platform/display/MovieClip.h"

namespace mirel::engine {

AnimObject::AnimObject(display::MovieClip& clip) : _clip(&clip) {}

bool AnimObject::playAnimation() {
    if (!_clip)
        return true;
    if (_clip->totalFrames() < 2) {
        Log::error(" attempt to play an animation where no animation existed");
        return true;
    }

    // A clip of three frames, starting on 1, shows 2, then 3, then goes back to 1 and reports the
    // end on the third call.
    const bool finished = _clip->currentFrame() == _clip->totalFrames();
    _clip->gotoAndStop(finished ? 1 : _clip->currentFrame() + 1);
    return finished;
}

void AnimationThrottler::registerAnimation(IAnimateOccasionally& animation) {
    auto& throttle = instance();
    if (throttle._maxAnimations == 0)
        return;
    if (contains(throttle._animations, &animation))
        return Log::error("clip was already registered with AnimationThrottle");

    throttle._animations.emplace_back(&animation);
    Clock::addEnterFrameCallBack({&throttle, &AnimationThrottler::step});
}

void AnimationThrottler::remove(IAnimateOccasionally& animation) {
    auto& throttle = instance();
    if (throttle._maxAnimations == 0)
        return;
    // Otherwise step() would go on playing it, as it looks at `_animating` before the list.
    if (throttle._animating == &animation)
        throttle._animating = nullptr;
    if (std::erase(throttle._animations, &animation) == 0)
        Log::error("clip was already removed with AnimationThrottle");
}

void AnimationThrottler::step() {
    if (_animating) {
        if (_animating->playAnimation())
            _animating = nullptr;
        return;
    }

    // Destroyed animations leave null entries, which must go before one is drawn by index.
    std::erase(_animations, nullptr);
    if (_animations.empty())
        Clock::removeEnterFrameCallBack({this, &AnimationThrottler::step});
    else
        _animating = _animations[platform::Random::below(_animations.size())];
}

} // namespace mirel::engine
