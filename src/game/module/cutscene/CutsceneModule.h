#pragma once

#include "base/Instances.h"
#include "game/module/cutscene/CutsceneManager.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Full-screen movies: the intro, and those that rewards hand out.
class CutsceneModule : public ui::IModule, public ui::IStageAware, public Singleton<CutsceneModule> {
public:
    /// The client data that marks the intro as seen.
    static constexpr char INTRO_MOVIE_SHOWN[] = "INTRO_MOVIE_SHOWN";

    void setup() override;
    void setStage(display::Stage& stage) override { _cutsceneManager.setStage(stage); }

    CutsceneManager& cutsceneManager() { return _cutsceneManager; }

private:
    CutsceneManager _cutsceneManager;
};

} // namespace mirel::game
