/*
 * Chooses the art frame that matches a buildable's step, state and progress. updateProgress works
 * out how far the repeats, the wait and the action have come as fractions, and getFrameForState
 * turns them into a frame from the step's art hints. While time is left it asks the buildable to
 * schedule another look, and that timer leads back to updateProgress.
 */
#include "iso/world/BuildableObjectArtHandler.h"

#include "foundation/Log.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"
#include "model/content/BuildSequence.h"

#include <cmath>

namespace mirel::iso {

namespace {

using Machine = BuildableStateMachine;

// A letter's position here is its index in _frames, so the order must match the names unpacked in
// getFrameForState.
constexpr std::string_view HINT_LETTERS = "fwrac";
constexpr int FIRST_FRAME = 1;

// Needs at least one frame. Of 4 frames, progress 0.5 picks the third; progress 1 would give index
// 4 and is held at the last. Progress that is not finite picks the first.
int frameAt(const std::vector<int>& frames, double progress) {
    const double index = frames.size() * progress;
    return frames[std::isfinite(index) ? toInt(std::clamp(index, 0.0, frames.size() - 1.0)) : 0];
}

/// Of the wait or the action that is running. The state's end time says it; a paused countdown has only
/// `timeRemaining`.
double secondsLeft(const BuildableObject& buildable) {
    const double end = buildable.state == Machine::MINOR_STATE_WAIT        ? buildable.endWaitStateTime
                       : buildable.state == Machine::MINOR_STATE_IN_ACTION ? buildable.endActionStateTime
                                                                           : 0;
    if (end > 0)
        return std::max(0.0, end - modelSeconds());
    return buildable.timeRemaining / 1000.0;
}

// With 15 of 60 seconds left this is 0.75. A phase of 0 gives no finite number, which frameAt
// accepts.
double progressThrough(const BuildableObject& buildable, double phaseSeconds) {
    return (phaseSeconds - secondsLeft(buildable)) / phaseSeconds;
}

double actionProgressOf(const BuildableObject& buildable, const game::SequenceStep& step) {
    if (buildable.state == Machine::MINOR_STATE_IN_ACTION)
        return progressThrough(buildable, step.actionTimeMs);
    // The comparison converts to 1 for a finished action and 0 for one that has not begun.
    return buildable.state == Machine::MINOR_STATE_COLLECT || buildable.state == Machine::MINOR_STATE_READY;
}

double waitProgressOf(const BuildableObject& buildable, const game::SequenceStep& step) {
    // A wait shorter than 2 counts as already over.
    const bool waits = buildable.state == Machine::MINOR_STATE_WAIT && step.waitTimeMs >= 2;
    return waits ? progressThrough(buildable, step.waitTimeMs) : 1;
}

void showFrame(BuildableObject& buildable, int frame) {
    // An unchanged frame returns early, so the object is marked as changed just when its picture
    // is.
    if (!buildable.artAssetInstance || buildable.artAssetInstance->currentFrame() == frame)
        return;
    buildable.artAssetInstance->setCurrentFrame(frame);
    buildable.markStateChanged();
}

} // namespace

void BuildableObjectArtHandler::updateProgress(BuildableObject& buildable) {
    const auto* step = buildable.getMajorStep();
    if (!step)
        return showFrame(buildable, FIRST_FRAME);

    if (step->artHint.empty())
        Log::warn("\tArt hint undefined for step: " + step->uid);
    const double minorProgress = double(buildable.minorRepeatCount) / step->repeatCount;
    showFrame(buildable, getFrameForState(*step, buildable.state, actionProgressOf(buildable, *step),
                                          waitProgressOf(buildable, *step), minorProgress));

    // Ready and collect are excluded because timeRemaining may still be above 0 there, which would
    // keep the timer going.
    if (secondsLeft(buildable) > 0 && buildable.state != Machine::MINOR_STATE_COLLECT &&
        buildable.state != Machine::MINOR_STATE_READY)
        buildable.handleProgressTime();
}

int BuildableObjectArtHandler::getFrameForState(const game::SequenceStep& step, int state,
                                                double actionProgress, double waitProgress,
                                                double minorProgress) {
    // The lists are members shared by successive calls, so the previous step's frames must go
    // first.
    for (auto& frames : _frames)
        frames.clear();
    // The hint "a12" adds frame 12 to the working list. Unknown letters are skipped, and the check
    // for an empty hint is needed because searching for an empty text succeeds at position 0.
    for (const std::string_view hint : step.artHint)
        if (const auto letter = HINT_LETTERS.find(hint.substr(0, 1));
            !hint.empty() && letter != std::string_view::npos)
            _frames[letter].push_back(toInt(hint.substr(1)));

    const auto& [byRepeats, waiting, ready, working, collecting] = _frames;
    // The tests go by the numeric order of the states. A state whose own list is empty falls
    // through to the next list whose threshold it reaches, then to the repeat frames, and at last
    // to frame 1.
    if (state == Machine::MINOR_STATE_COLLECT && !collecting.empty())
        return collecting.front();
    if (state >= Machine::MINOR_STATE_IN_ACTION && !working.empty())
        return frameAt(working, actionProgress);
    if (state >= Machine::MINOR_STATE_READY && !ready.empty())
        return ready.front();
    if (state >= Machine::MINOR_STATE_WAIT && !waiting.empty())
        return frameAt(waiting, waitProgress);
    return byRepeats.empty() ? FIRST_FRAME : frameAt(byRepeats, minorProgress);
}

} // namespace mirel::iso
