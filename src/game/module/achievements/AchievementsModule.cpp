#include "game/module/achievements/AchievementsModule.h"

#include "foundation/Log.h"
#include "game/module/achievements/AchievementWindow.h"
#include "game/module/social/RWTManager.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/QuestStep.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game {

using model::Model;

void AchievementsModule::setup() {
    shell::FrontController::instance().registerUIClientEventHandler(EVENT, {this, &AchievementsModule::open});
    Model::instance().setCastingRule("ACHIEVEMENTS", _achievementCodec);
}

/// The event's argument is the condition uid alone. A uid that the content lacks is looked up without making
/// a row for it, so that a malformed award leaves the tables as they were.
void AchievementsModule::open(const std::string& conditionUid) {
    const auto* step = Model::instance().questStepCodec().find(conditionUid);
    if (!step || step->iconOverride.empty())
        return Log::error("AchievementsModule::_open - achievement icon not set or achievement condition is missing");
    create<AchievementWindow>(conditionUid);
}

void AchievementsModule::awardAchievement(const std::string& conditionUid) {
    const std::string url = achievementUrl(conditionUid);
    if (url.empty())
        return Log::error("AchievementsModule::awardAchievement - cannot award achievement, no url found");
    RWTManager::instance().awardAchievement(url);
}

/// Values are percent-encoded: a uid or product id with "&" or "#" in it must not change the query.
std::string AchievementsModule::achievementUrl(const std::string& conditionUid) const {
    auto& model = Model::instance();
    const std::string host = model.constantCodec().getConstant("WEBHOST_" + toUpper(model.env())).string;
    if (host.empty()) {
        Log::error("AchievementsModule::_getAchievementUrl - No achievement url host defined in CONSTANT for "
                   "environment: " +
                   model.env());
        return {};
    }
    const auto* achievement = _achievementCodec.getAchievementByConditionId(conditionUid);
    if (!achievement) {
        Log::error("AchievementsModule::_getAchievementUrl - could not find achievementType based on [CONDITION] "
                   "uid: " +
                   conditionUid);
        return {};
    }
    const std::string product = model.mpProduct();
    const std::string gameId = product.substr(0, product.find("qa"));
    return fmt::format("http://{}{}?gameId={}&command=GetAchievements&achievementId={}", host, PATH,
                       percentEncode(gameId), percentEncode(achievement->uid));
}

} // namespace mirel::game
