#pragma once

#include "system/ui/BasePopup.h"

#include <string>

namespace mirel::hud {

/// Shows what a new level or a finished quest pays. Closing it collects.
// TODO: the skin, the reward cards and the level-up kind.
class CompleteRewardPopup : public ui::BasePopup, public ui::IWindow {
public:
    enum Kind { LEVEL_UP = 1, QUEST_COMPLETE = 2 };

    explicit CompleteRewardPopup(Kind goalCompleted, std::string questUid = {});

    void doOpen() override {}
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    Kind _goalCompleted;
    std::string _uid;
};

} // namespace mirel::hud
