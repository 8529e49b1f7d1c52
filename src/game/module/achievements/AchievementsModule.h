#pragma once

#include "base/Instances.h"
#include "base/Text.h"
#include "foundation/Clock.h"
#include "game/module/achievements/AchievementType.h"
#include "system/ui/IModule.h"

#include <string>

namespace mirel::game {

/// Shows the achievement window when the outside awards one ("awardAchievement" with a condition uid), and
/// posts the achievement to the social network when the player closes it.
class AchievementsModule : public Tracked, public ui::IModule, public Singleton<AchievementsModule> {
public:
    static constexpr const char* EVENT = "awardAchievement";
    static constexpr const char* PATH = "/wrenlo-backend/syncxml";

    void setup() override;

    /// Hands the achievement's address to the web social bridge; logs and stops when there is none.
    void awardAchievement(const std::string& conditionUid);
    /// The address that names the achievement of the step to the network; empty, with the reason logged,
    /// when the content lacks its host or its row.
    std::string achievementUrl(const std::string& conditionUid) const;

    AchievementCodec& achievementCodec() { return _achievementCodec; }

private:
    void open(const std::string& conditionUid);
    /// Opens the windows of the awards held back while a lesson of the tutorial led, once none leads.
    void openHeld();

    AchievementCodec _achievementCodec;
    /// Condition uids, in the order that they were awarded.
    Strings _held;
    Clock::Id _heldCheck = 0;
};

} // namespace mirel::game
