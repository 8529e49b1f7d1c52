#pragma once

#include "base/Instances.h"
#include "base/OrderedMap.h"
#include "game/guided/IGuideStep.h"

namespace mirel::game {
class PlayerQuestProgress;
}

namespace mirel::guided {

/// Decides which step of the tutorial is being guided, and runs that step's controller. Meanwhile the camera
/// stands still.
class GuidedExperienceControl : public Singleton<GuidedExperienceControl> {
public:
    /// The key of the controller that has reward drops picked up between two steps.
    static constexpr char DOOBERS[] = "DOOBERS";

    static bool isActive() { return existing() && existing()->_isActive; }

    /// Guides the quest's first open step, or ends the tutorial for a quest that is done or null. A
    /// controller may lead back here from inside its `doCurrentStep`.
    void activate(const game::PlayerQuestProgress* quest);
    /// Stops the controller of the active step, which stays active.
    void stopPreviousStep();
    void unpauseForDoobers();
    /// Stops the step being guided to have the drops picked up first, as between two steps, when drops come
    /// once it shows.
    void pauseForLateDoobers();

    /// The active step waits for what the player must do outside the tutorial first, and has taken down what it
    /// showed: the game is the player's until the next activation, which the step may ask for itself.
    void standAside();

    /// Switches the tutorial off until the game restarts.
    void disableGuidedExperience();
    bool getDisableGuidedExperience() const { return _disableGuidedExperience; }

    /// Both replace an earlier controller, even one that is guiding.
    void registerStepControl(std::string_view stepType, IGuideStep* control);
    void registerStepControlByUid(std::string_view stepType, std::string_view stepUid, IGuideStep* control);

    /// Both are null while no step is active.
    IGuideStep* activeGuideStep() const;
    const game::QuestStep* activeQuestStep() const { return _activeStep; }

private:
    IGuideStep* controlUnder(std::string_view key) const;
    bool pauseForDoobers();
    void guide(const game::QuestStep& step, const std::string& questUid);
    void end();
    void forgetStep();

    StringMap<Weak<IGuideStep>> _stepTypeDict;
    const game::QuestStep* _activeStep = nullptr;
    std::string _activeQuestUID;
    bool _isActive = false;
    bool _isDooberStep = false;
    bool _disableGuidedExperience = false;
};

} // namespace mirel::guided
