#pragma once

#include "base/Instances.h"

#include <array>
#include <vector>

namespace mirel::game {
class SequenceStep;
}

namespace mirel::iso {

class BuildableObject;

/// Chooses the frame of a buildable's art from the art hints of its step.
class BuildableObjectArtHandler : public Singleton<BuildableObjectArtHandler> {
public:
    /// Shows the frame of the present state, and keeps a countdown going.
    void updateProgress(BuildableObject& buildable);

    /// The progresses run from 0 to 1. A state without hints of its own falls back on the earlier ones.
    int getFrameForState(const game::SequenceStep& step, int state, double actionProgress,
                         double waitProgress, double minorProgress);

private:
    using Frames = std::vector<int>;

    /// By hint letter. Kept between calls only for their memory.
    std::array<Frames, 5> _frames;
};

} // namespace mirel::iso
