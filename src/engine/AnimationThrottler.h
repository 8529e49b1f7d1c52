#pragma once

#include "base/Instances.h"

#include <vector>

namespace mirel::display {
class MovieClip;
}

namespace mirel::engine {

/// An animation that plays now and then.
class IAnimateOccasionally : public Tracked {
public:
    /// Advances by one step, and answers true when it has finished.
    virtual bool playAnimation() = 0;
};

/// Plays a clip through once, and leaves it on its first frame.
class AnimObject : public IAnimateOccasionally {
public:
    explicit AnimObject(display::MovieClip& clip);
    bool playAnimation() override;

private:
    Weak<display::MovieClip> _clip;
};

/// Plays the registered animations one at a time, in random order. It owns none of them.
class AnimationThrottler : public Tracked, public Singleton<AnimationThrottler> {
public:
    /// 0, as at the start, switches the throttle off; any other number switches it on.
    static void setMaxAnimations(int count) { instance()._maxAnimations = count; }

    static void registerAnimation(IAnimateOccasionally& animation);
    static void remove(IAnimateOccasionally& animation);

private:
    friend class mirel::Factory;
    AnimationThrottler() = default;

    void step();

    std::vector<Weak<IAnimateOccasionally>> _animations;
    Weak<IAnimateOccasionally> _animating;
    int _maxAnimations = 0;
};

} // namespace mirel::engine
