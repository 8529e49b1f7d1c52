#include "game/module/achievements/AchievementsModule.h"

#include "foundation/Log.h"
#include "game/module/achievements/AchievementWindow.h"
#include "game/module/social/RWTManager.h"
#include "hud/HUD.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/QuestStep.h"
#include "shell/FrontController.h"

#include <algorithm>
#include <fmt/format.h>

namespace mirel::game {

using model::Model;

namespace {
/// How often held awards look whether the lesson still leads.
constexpr Millis HELD_CHECK = 500ms;
} // namespace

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
    // The outside awards at any moment, and a lesson's shade takes every tap but the one that the lesson
    // asks for, which a window over the game would hold up: neither could go on. The award waits for the
    // lesson; one that the game never showed is awarded again at the next start.
    if (hud::HUD::isGuiding() || !_held.empty()) {
        if (std::ranges::find(_held, conditionUid) == _held.end())
            _held.push_back(conditionUid);
        _heldCheck = Clock::reschedule(_heldCheck, {this, &AchievementsModule::openHeld}, HELD_CHECK);
        return;
    }
    create<AchievementWindow>(conditionUid);
}

void AchievementsModule::openHeld() {
    _heldCheck = 0;
    if (hud::HUD::isGuiding()) {
        _heldCheck = Clock::schedule({this, &AchievementsModule::openHeld}, HELD_CHECK);
        return;
    }
    for (const std::string& conditionUid : std::exchange(_held, {}))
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
