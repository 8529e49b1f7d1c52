/*
 * Works out whether a placement is there on a frame and how it is posed, by laying its tracks over
 * the resting pose, and finds frames by label.
 */
#include "platform/movie/Symbol.h"

#include <numbers>

namespace mirel::display {
namespace {

// Holds the first value before the first key and the last one after the last, so the track mustn't
// be empty. Linear keys of 0 on frame 1 and 100 on frame 5 give 25 on frame 2.
double valueAt(const Track& track, int frame) {
    const auto next = track.lower_bound(frame);
    if (next == track.end())
        return track.rbegin()->second.value;
    if (next == track.begin() || next->first == frame)
        return next->second.value;

    const auto& [fromFrame, from] = *std::prev(next);
    const auto& [toFrame, to] = *next;
    return from.value + (to.value - from.value) * to.ease(double(frame - fromFrame) / (toFrame - fromFrame));
}

} // namespace

bool Placement::existsOn(int frame) const {
    return spans.empty() || std::ranges::any_of(spans, [&](FrameSpan span) {
               return frame >= span.first && frame <= span.last;
           });
}

Pose Placement::poseAt(int frame) const {
    Pose result = pose;
    for (const auto& [property, track] : tracks)
        result[property] = valueAt(track, frame);

    // Scaling and turning happen about the origin and carry the pivot along; the shift takes it
    // back. A pivot at 10, 0 scaled by 2 lands on 20, so x loses 10.
    const Point movedPivot = Matrix::scaling(result[POSE_SCALE_X], result[POSE_SCALE_Y])
                                 .then(Matrix::rotation(result[POSE_ROTATION] * std::numbers::pi / 180))
                                 .apply(pivot);
    result[POSE_X] += pivot.x - movedPivot.x;
    result[POSE_Y] += pivot.y - movedPivot.y;
    return result;
}

int Symbol::frameOf(std::string_view label) const {
    const auto found = std::ranges::find(labels, label, &FrameLabel::name);
    return found == labels.end() ? 0 : found->frame;
}

} // namespace mirel::display
