#pragma once

#include "base/Instances.h"

namespace mirel::engine {

/// Plays idle clip animations one at a time.
class AnimationThrottler : public Singleton<AnimationThrottler> {
public:
    // TODO: registering, removing and playing clips.

    /// 0 switches idle animations off, any other number on.
    static void setMaxAnimations(int count) { instance()._maxAnimations = count; }

private:
    int _maxAnimations = 0;
};

} // namespace mirel::engine
