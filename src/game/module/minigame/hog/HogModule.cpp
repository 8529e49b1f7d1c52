#include "game/module/minigame/hog/HogModule.h"

#include "core/CommandCallManager.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/console/Diagnostics.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceControl.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/minigame/MinigameModule.h"
#include "game/module/minigame/hog/SceneManager.h"
#include "game/module/minigame/hog/guided/HogSteps.h"
#include "game/module/minigame/hog/ui/HogScreens.h"
#include "hud/HUD.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/QuestStep.h"
#include "model/content/QuestType.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlayerQuests.h"
#include "platform/LocalStorage.h"
#include "platform/Time.h"
#include "shell/FrontController.h"
#include "shell/QOrvMonetizationModule.h"
#include "system/ui/ErrorPopup.h"
#include "system/ui/NoticePopup.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

#include <algorithm>

namespace mirel::game::hog {

using engine::Diagnostics;
using shell::FrontController;

namespace {

constexpr const char* CONNECTION_NOTICE = "CONNECTION_LOST";
constexpr const char* RESULT_WAITING_NOTICE = "HOG_RESULT_WAITING";
/// Scene uid → the finish of its play that no server has answered yet.
constexpr const char* UNANSWERED_FINISHES = "hogUnansweredFinishes";

/// The content's own words on a lost connection. The play waits for the server and goes on by itself, so the
/// player must not be told, as before the content has loaded, to close the game, which would lose the play.
void showConnectionNotice() {
    const auto* notice = model::Model::instance().noticeCodec().find(CONNECTION_NOTICE);
    if (notice && !notice->artClass.empty())
        return ui::NoticePopup::show(notice, true);
    ui::ConnectionLostNoticePopup::show(CONNECTION_NOTICE);
}

/// Everything is found, and the result waits for the connection: the player may leave the play meanwhile, and
/// what it earned comes by itself once a server answers.
void showResultWaitingNotice() {
    const auto* notice = model::Model::instance().noticeCodec().find(RESULT_WAITING_NOTICE);
    if (notice && !notice->artClass.empty())
        return ui::NoticePopup::show(notice, true);
    showConnectionNotice();
}

/// The curio hunt's own lessons wait for a scene, or open one themselves.
bool isSceneLesson(const game::QuestStep& step) {
    return step.type == "HOG_END" || guided::FullScreenStep::teaches(&step);
}

/// A player cannot reach the curio map while the tutorial leads them through the village, whose steps close any
/// other window as they point: a scene started from the console then would be paid for and never seen.
bool tutorialHoldsTheVillage() {
    const auto* control = guided::GuidedExperienceControl::existing();
    if (control && control->getDisableGuidedExperience())
        return false;
    const auto quest = model::player().quests().findGuidedQuest();
    return quest && !std::ranges::all_of(quest->getType().steps, [](const auto* step) { return isSceneLesson(*step); });
}

/// The open steps of the quests under way that a finish of the scene counts for: a search made before its
/// quest began is none of the quest's.
Strings stepsWaitingFor(const std::string& sceneUid) {
    Strings steps;
    const auto& player = model::player();
    for (const auto* quest : model::Model::instance().questCodec().getItems()) {
        const double state = player.getScalar(quest->uid);
        if (state < game::QuestType::NEW_ || state >= game::QuestType::STEPS_COMPLETED)
            continue;
        for (const auto* step : quest->steps)
            if (step->type == "HOG_END" && step->key == sceneUid && player.getScalar(step->uid) < step->count)
                steps.push_back(step->uid);
    }
    return steps;
}

} // namespace

void HogModule::setup() {
    auto& model = model::Model::instance();
    model.setCastingRule("SCENE_ITEM", _sceneItemCodec);
    model.setCastingRule("SCENE", _sceneCodec);
    model.setCastingRule("CHAPTER", _chapterCodec);
    auto& front = FrontController::instance();
    front.setSceneCodec(_sceneCodec);
    front.setChapterCodec(_chapterCodec);
    auto& scenes = SceneManager::instance();
    scenes.setSceneItems(_sceneItemCodec);
    scenes.setScenes(_sceneCodec);

    vexlin::ServerCommunicationManager::instance().worldLoader().once(
        iso::WorldLoader::PLAYER_LOADED, this, [] { HogServiceManager::instance().sendUnansweredFinishes(); });

    Diagnostics::registerCommand("startScene", Diagnostics::Argument::Required,
                                 {this, [this](const std::string& uid) -> std::string {
                                      if (!_sceneCodec.contains(uid))
                                          return "startScene " + uid;
                                      if (tutorialHoldsTheVillage())
                                          return "no scene starts during the village's tutorial";
                                      Minigame_HOG::playScene(uid);
                                      return "startScene " + uid;
                                  }});
    Diagnostics::registerAction("finishScene", Diagnostics::Argument::None,
                                {this, [](const std::string&) { hud::HUD::instance().finishScene(); }});
    ui::UIRegistry::instance().hooks().registerWindowed(Minigame_HOG::HOG_UID, *this);
    HogScreens::declareSkins();
}

std::shared_ptr<ui::IWindow> HogModule::createWindow(const std::string& gotoUid) {
    FrontController::instance().handleUIClientEvent("startHOG,false," + gotoUid);
    return nullptr;
}

bool HogServiceManager::startHogRequest(const std::string& sceneUid) {
    auto* scenes = FrontController::instance().getSceneCodec();
    if (!scenes)
        return false;
    // Another play would be paid for while no server answers, and its finish would take the place on the device
    // of an earlier one of the scene, which the earlier one keeps there until a server has answered it.
    if (finishUnanswered()) {
        Log::warn("No play of " + sceneUid + " starts while the finish of an earlier one has no answer");
        showConnectionNotice();
        return false;
    }
    const SceneType& scene = scenes->getSceneType(sceneUid);
    if (const auto missing = model::InventoryChecker::instance().checkHasInventoryList(scene.cost)) {
        hud::HUD::instance().notEnough(*missing);
        return false;
    }
    // The play goes on while its start travels; the start names the play, so that one sent again is not paid
    // twice.
    sendStart(sceneUid, fmt::format("{}-{}", sceneUid, toText(platform::Time::epochMs())), 0);
    return true;
}

void HogServiceManager::finishHog(const std::string& sceneUid, std::uint32_t finalScore, double startTime,
                                  double endTime, const std::string& hintsUsed, std::int32_t numHiddenItems) {
    Finish finish{sceneUid, finalScore, startTime, endTime, hintsUsed, numHiddenItems};
    _resultAwaited = true;
    finish.steps = stepsWaitingFor(sceneUid);
    // The server finishes only a play that it started. The start may have reached it though no answer came:
    // the finish is kept on the device meanwhile, for a game that stops before one comes.
    if (!_unansweredStart.empty()) {
        keep(finish);
        _finishWaiting = std::move(finish);
        showResultWaitingNotice();
    } else {
        sendFinish(finish, 0);
    }
}

void HogServiceManager::acknowledgeUnlock(const std::string& sceneUid) {
    constexpr double NEWLY_UNLOCKED = 1;
    FrontController::instance().send("hogUnlockAcknowledged " + sceneUid);
    if (model::player().getScalar(sceneUid) != NEWLY_UNLOCKED)
        return;
    // The server keeps the scene's state; what it changes reaches the save by the sync after it.
    shell::playerCommand({ACKNOWLEDGE_UNLOCK, false, true})
        ->param("scalar", sceneUid)
        .onSuccess(this, [] { shell::QOrvMonetizationModule::instance().syncQOrvAndMonetization(); })
        .onFailure(this,
                   [sceneUid](const shell::Reply&) {
                       Log::warn("No server heard that " + sceneUid + " was seen; it is told of again at the next start");
                       return true;
                   })
        .call();
}

void HogServiceManager::sendStart(const std::string& sceneUid, const std::string& play, int attempt) {
    _unansweredStart = play;
    // The remote server alone knows the rule; what it grants is credited to the save by the sync after it.
    shell::playerCommand({START, false, true})
        ->param("scalar", sceneUid)
        .param("play", play)
        .onSuccess(this,
                   [this, play] {
                       shell::QOrvMonetizationModule::instance().syncQOrvAndMonetization();
                       // The start of a play that was left for another is no longer waited for.
                       if (_unansweredStart != play)
                           return;
                       _unansweredStart.clear();
                       if (auto waiting = std::exchange(_finishWaiting, std::nullopt))
                           sendFinish(*waiting, 0);
                   })
        .onFailure(this, sendAgainIfUnanswered("start of " + sceneUid, attempt, false,
                                               {this, [this, sceneUid, play, attempt] {
                                                   sendStart(sceneUid, play, attempt + 1);
                                               }}))
        .call();
}

void HogServiceManager::sendFinish(const Finish& finish, int attempt) {
    if (attempt == 0) {
        keep(finish);
        ++_finishesUnanswered;
    }
    // The server answers a play that it finished already as it did then, and grants nothing twice.
    const auto sendAgain = sendAgainIfUnanswered("finish of " + finish.sceneUid, attempt, !finish.earlier,
                                                 {this, [this, finish, attempt] { sendFinish(finish, attempt + 1); }});
    const auto call = shell::playerCommand({FINISH, false, true});
    call->param("scalar", finish.sceneUid)
        .param("finalScore", finish.finalScore)
        .param("startTime", finish.startTime)
        .param("endTime", finish.endTime)
        .param("hintsUsed", finish.hintsUsed)
        .param("numHiddenItems", finish.numHiddenItems);
    if (finish.steps)
        call->param("steps", Value(*finish.steps));
    call->onSuccess(this,
                    [this, finish](const shell::Reply& reply) {
                        forget(finish);
                        // What the play earned reaches the save with the sync after the answer: until then no
                        // other play starts, and the tutorial, which reads the quests, waits for it.
                        shell::QOrvMonetizationModule::instance().syncQOrvAndMonetization(
                            {this, [this, finish, result = reply.result] {
                                 settle(finish);
                                 if (!finish.earlier)
                                     onFinished(result);
                             }});
                    })
        .onFailure(this,
                   [this, finish, sendAgain](const shell::Reply& reply) {
                       if (sendAgain(reply))
                           return true;
                       forget(finish); // the server's verdict
                       settle(finish);
                       // A play of an earlier run whose start never reached the server has nothing to finish.
                       if (finish.earlier)
                           Log::warn("The server refused the finish of an earlier play of " + finish.sceneUid);
                       return finish.earlier;
                   })
        .call();
}

Value HogServiceManager::Finish::toValue() const {
    Value kept = Value::map({{"finalScore", finalScore},
                             {"startTime", startTime},
                             {"endTime", endTime},
                             {"hintsUsed", hintsUsed},
                             {"numHiddenItems", numHiddenItems}});
    if (steps)
        kept.set("steps", Value(*steps));
    return kept;
}

HogServiceManager::Finish HogServiceManager::Finish::of(const std::string& sceneUid, const Value& kept) {
    return {sceneUid,
            toUint(kept["finalScore"].toNumber()),
            kept["startTime"].toNumber(),
            kept["endTime"].toNumber(),
            kept["hintsUsed"].toText(),
            toInt(kept["numHiddenItems"].toNumber()),
            true,
            kept["steps"].isList() ? std::optional(kept["steps"].toStrings()) : std::nullopt};
}

void HogServiceManager::keep(const Finish& finish) {
    Value kept = platform::LocalStorage::read(UNANSWERED_FINISHES).valueOr({});
    if (!kept.isMap())
        kept = Value::map();
    kept.set(finish.sceneUid, finish.toValue());
    if (const auto written = platform::LocalStorage::write(UNANSWERED_FINISHES, kept); !written)
        Log::warn("The finish of a play cannot be kept on the device: " + written.error());
}

void HogServiceManager::forget(const Finish& finish) {
    Value kept = platform::LocalStorage::read(UNANSWERED_FINISHES).valueOr({});
    // A later play of the scene may have taken its place.
    if (!kept.isMap() || kept[finish.sceneUid] != finish.toValue())
        return;
    kept.erase(finish.sceneUid);
    if (const auto written = platform::LocalStorage::write(UNANSWERED_FINISHES, kept); !written)
        Log::warn("The finish of a play cannot be forgotten on the device: " + written.error());
}

void HogServiceManager::sendUnansweredFinishes() {
    const Value kept = platform::LocalStorage::read(UNANSWERED_FINISHES).valueOr({});
    for (const auto& [sceneUid, finish] : kept.members())
        sendFinish(Finish::of(sceneUid, finish), 0);
}

std::function<bool(const shell::Reply&)> HogServiceManager::sendAgainIfUnanswered(std::string what, int attempt,
                                                                                 bool resultWaits,
                                                                                 Callback<> sendAgain) {
    // A call that reached no server is sent again until one answers: the play is paid for, and what it earned
    // must not be lost. A refusal is the server's verdict, and is left to the command executor.
    return [this, what = std::move(what), attempt, resultWaits,
            sendAgain = std::move(sendAgain)](const shell::Reply& reply) {
        if (!reply.webFailure && reply.status != shell::Reply::NO_ANSWER)
            return false;
        Log::warn(fmt::format("The {} reached no server; sending it again", what));
        if (attempt == 0)
            resultWaits ? showResultWaitingNotice() : showConnectionNotice();
        const Millis wait = std::min(RETRY_FIRST * (1 << std::min(attempt, 8)), RETRY_LONGEST);
        Clock::schedule(sendAgain, wait);
        return true;
    };
}

void HogServiceManager::settle(const Finish& finish) {
    --_finishesUnanswered;
    if (!finish.earlier)
        _resultAwaited = false;
}

void HogServiceManager::onFinished(const Value& result) {
    _lastResult = result;
    MinigameModule::instance().finishGame();
}

} // namespace mirel::game::hog
