#pragma once

#include "platform/FrameLoop.h"

namespace mirel::platform {

/// Slow motion that plays by itself (a marker's bob, the frames of a villager's idling or of the windmill's
/// sails) shows its changes only in every `FRAMES`th frame, all of it in the same frames, so that one
/// painting of the screen serves it all and the frames between change nothing.
struct AmbientSteps {
    /// Twelve a second: the pace of the world's animations, and under a pixel a step for a marker's bob.
    static constexpr int FRAMES = FrameLoop::FRAME_RATE / 12;

    /// Whether the frame under way is one in which such motion shows.
    static bool now() { return FrameLoop::instance().frame() % FRAMES == 0; }
};

} // namespace mirel::platform
