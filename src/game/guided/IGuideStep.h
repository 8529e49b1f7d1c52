#pragma once

#include "base/Geometry.h"
#include "base/Tracked.h"

#include <string>

namespace mirel::game {
class QuestStep;
}
namespace mirel::iso {
class BuildableObject;
}

namespace mirel::guided {

class GuidedExperienceManager;

/// Leads the player through one kind of quest step. It may be stopped and started again with the same step.
///
/// While it guides, it hears what the player does. Unless it says otherwise it refuses and ignores all of it.
class IGuideStep : public Tracked {
public:
    virtual void doCurrentStep(const game::QuestStep& step, const std::string& questUid) = 0;
    /// Takes down what it has put on the screen. Also called while it is not guiding.
    virtual void stop() = 0;
    /// Null while it guides none.
    const game::QuestStep* questStep() const { return _questStep; }

    /// Answers whether the tap may go on to the building.
    virtual bool userClickedObject(iso::BuildableObject&) { return false; }
    virtual bool allowsBuildableActions() const { return false; }
    virtual bool allowsExploring() const { return false; }
    /// Whether the village's camera stands still while it guides. A step that waits for something that is not on
    /// the screen yet leaves the village free meanwhile.
    virtual bool holdsCamera() const { return true; }

    virtual void stateChanged(iso::BuildableObject&) {}
    virtual void userBoostedBuildable(const std::string& /*buildableUid*/) {}
    virtual void pointToPos(Point /*screenPoint*/) {}
    virtual void beaconIsGone() {}

protected:
    static GuidedExperienceManager& overlay();

    /// Keeps the step, and logs it after `logPrefix`.
    void begin(const game::QuestStep& step, std::string_view logPrefix);
    /// The step's hint at that index; empty when it has none.
    std::string hint(std::size_t index) const;
    /// Leaves the hint window's text alone when the step has no such hint.
    void showHint(std::size_t index) const;

    const game::QuestStep* _questStep = nullptr;
};

} // namespace mirel::guided
