#pragma once

#include "base/Instances.h"
#include "game/guided/IGuideStep.h"

namespace mirel::guided {

/// Has the player start a hidden-object scene.
// TODO: the guiding.
class PlayHogStep : public IGuideStep, public Singleton<PlayHogStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string&) override { _questStep = &step; }
    void stop() override { _questStep = nullptr; }
    const std::string& pointToSceneUID() const { return _pointToSceneUID; }

private:
    std::string _pointToSceneUID;
};

/// Has the player switch a hidden-object scene to the full screen.
// TODO: the guiding.
class FullScreenStep : public IGuideStep, public Singleton<FullScreenStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string&) override { _questStep = &step; }
    void stop() override { _questStep = nullptr; }
};

} // namespace mirel::guided
