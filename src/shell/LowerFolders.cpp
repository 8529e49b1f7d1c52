/*
 * Fills the hooks through which lower folders reach code that lives above them, so that they need
 * not include it. `connectLowerFolders` runs the groups in turn and then has the hooks checked.
 * The lambdas look up their singletons when they are called, not when they are lent, so the
 * lending itself does not build the services. Each model handed to `introduceModel` also gets
 * listeners here that keep the front controller and the social side up to date.
 */
#include "shell/LowerFolders.h"

#include "core/CommandCallManager.h"
#include "core/Upward.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/AnimationThrottler.h"
#include "engine/Command.h"
#include "engine/CommandHandler.h"
#include "engine/console/Diagnostics.h"
#include "engine/place/SPlace.h"
#include "foundation/Upward.h"
#include "game/guided/GuidedExperienceControl.h"
#include "game/guided/GuidedHookHandler.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/locations/LocationService.h"
#include "game/module/quest/RepeatableQuestModule.h"
#include "game/module/social/AlliesList.h"
#include "game/module/social/Virals.h"
#include "game/module/staffing/StaffingService.h"
#include "game/module/toons/StickAvatar.h"
#include "game/reward/RewardModifiers.h"
#include "game/reward/RewardProcessors.h"
#include "hud/HUD.h"
#include "hud/UIHelper.h"
#include "hud/popups/CompleteRewardPopup.h"
#include "iso/BuildableManager.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/BuildableService.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "model/Upward.h"
#include "model/content/CoreCodecs.h"
#include "model/content/LevelGraduationCodec.h"
#include "model/content/Location.h"
#include "model/content/QuestType.h"
#include "model/player/PlayerLoader.h"
#include "model/player/WorldModel.h"
#include "services/EngagementMonitor.h"
#include "services/InGameBITracking.h"
#include "services/LoadBITracking.h"
#include "services/PerformanceBITracking.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"
#include "system/sound/SoundManager.h"
#include "system/ui/ErrorPopup.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::shell {

namespace {

/// The notice that the game waits for a connection, as the rules keep it.
class WaitingNotice : public Upward::Notice {
public:
    explicit WaitingNotice(std::shared_ptr<ui::WaitingForConnectionPopup> popup) : _popup(std::move(popup)) {}

    // The rules see only `Upward::Notice`, so this is all they can do with the popup.
    void dismiss() override { _popup->dismiss(); }

private:
    // Shared ownership keeps the popup alive for as long as the rules hold the notice, so
    // `dismiss` has a target.
    std::shared_ptr<ui::WaitingForConnectionPopup> _popup;
};

/// What every folder at the bottom asks: texts, sounds, the console, the command call and the analytics.
void lendToEveryLowerFolder() {
    // The model is looked up at each call, so a text asked for early can be what makes the model.
    // The result is turned into a string of its own.
    Upward::text.lend(
        [](std::string_view key) { return model::Model::instance().stringList().getString(key).toString(); });
    Upward::fitText.lend([](display::TextField& field) { hud::UIHelper::makeTextFit(field); });
    Upward::playSound.lend([](std::string_view key) { sound::SoundManager::instance().playSound(key); });
    Upward::showConnectionLost.lend([](const std::string& noticeId, Callback<> onClose) {
        ui::ConnectionLostNoticePopup::show(noticeId, std::move(onClose));
    });
    Upward::registerDeveloperCommand.lend([](const std::string& name,
                                             Callback<std::string(const std::string&)> command,
                                             std::string description) {
        // The command is registered as taking no argument, although its callback has a string
        // parameter.
        engine::Diagnostics::registerCommand(name, engine::Diagnostics::Argument::None, std::move(command),
                                             std::move(description));
    });
    // Whatever `init` returns goes back to the caller, who carries on with the call from there.
    Upward::commandCall.lend(
        [](const vexlin::ServerApiCall& apiCall) { return CommandCallManager::instance().init(apiCall); });
    Upward::logGameAction.lend(
        [](const std::string& context, const std::string& action, const std::string& message) {
            // The tracker is fetched for every entry and not kept, so the lambda does not depend
            // on which tracker existed when it was lent.
            services::QVETrackingFactory::getTracker().logGameAction(context, action, message);
        });
    Upward::logError.lend(
        [](const std::string& context, const std::string& action, const std::string& message) {
            services::QVETrackingFactory::getTracker().logError(context, action, message);
        });
    Upward::logInAppCurrencyAction.lend([](const std::string& context, const std::string& type,
                                           const std::string& subType, const Strings& price, bool subtract) {
        // Context, type and subtype are all strings, so swapping two of them would compile without
        // a word; keep the order of the hook.
        services::QVETrackingFactory::getTracker().logInAppCurrencyAction(context, type, subType, price,
                                                                          subtract);
    });
}

/// The model's parts whose types live above it, and its table of sound files.
void lendModelParts() {
    // These three hooks take an instance of a function template directly, one for each part type,
    // which spares the model from knowing the concrete classes.
    Upward::buildBuildableManager.lend(model::buildLentPart<iso::BuildableManager>);
    Upward::buildAllyList.lend(model::buildLentPart<game::AlliesList>);
    Upward::buildPerformanceTracking.lend(model::buildLentPart<services::PerformanceBITracking>);
    // The return type is spelled out because a lambda would otherwise deduce a plain value and
    // drop the reference.
    Upward::soundManager.lend([]() -> sound::SoundManager& { return sound::SoundManager::instance(); });
    // The same sound manager as above, seen here as a content table through its base class.
    Upward::soundFiles.lend([]() -> model::BaseCodec* { return &sound::SoundManager::instance(); });
}

void introduceToFrontController(model::Model& model) {
    auto& controller = FrontController::instance();
    // The setters keep only addresses, so the model must outlive its use by the controller.
    // Introducing another model overwrites every slot set here. The hidden-object tables and the
    // cutscene table are not among them and are set elsewhere.
    controller.setScalarCodec(model.playerScalarCodec());
    controller.setNoticeCodec(model.noticeCodec());
    controller.setStringCodec(model.stringList());
    controller.setLevelGraduationCodec(model.levelGraduationCodec());
    controller.setConstantCodec(model.constantCodec());
    controller.setBuildableCodec(model.buildableCodec());
    controller.setLocationCodec(model.locationCodec());
    controller.setAllyList(model.allyList());
    controller.setPlayerData(model.playerData());
    controller.setPlaceModel(model.placeModel());
    controller.setTabCodec(model.tabCodec());
    // The player data goes in twice, once as itself and once as the store that `claim` reads a
    // notice's scalar from.
    controller.registerScalarStorage(model.playerData());
    // Strings are kept with the world and not with the player, unlike the scalars.
    controller.registerStringStorage(model.worldModel());
}

/// What the front controller learns of the model as it goes: the game code, the server's clock, and the
/// scalars that may stand for a notice or a cutscene.
void tellFrontController(model::Model& model) {
    // The model is both the sender and the owner of the listener, so the captured reference is
    // used only while the model is sending. A code set before this point is not passed on, since
    // only later events arrive here.
    model.addEventListener(model::Model::GAME_CODE, &model,
                           [&model] { FrontController::instance().setGameCode(model.gameCode()); });
    model.addEventListener(model::Model::ZERO_TIME, &model,
                           [&model] { FrontController::instance().setZeroTime(model.getZeroTime()); });
    model.addEventListener(model::Model::PLAYER_SCALAR, &model, [](const model::PlayerScalarEvent& event) {
        // Amounts of zero or less are sent on as well; `setPlayerScalar` drops them itself.
        FrontController::instance().setPlayerScalar(event.uid, event.amount);
    });
}

/// The player's locale and whose world the player visits, for the social side's posts; the toons of the last
/// world go as a visit begins.
void tellSocialSide(model::Model& model) {
    model.addEventListener(model::Model::LOCALE, &model,
                           [&model] { game::Virals::instance().setLocale(model.locale()); });
    auto& world = model.worldModel();
    // The event comes from the world model and not from the model, so the world is sender, owner
    // and capture here.
    world.addEventListener(iso::WorldModel::VISIT, &world, [&world] {
        game::Virals::instance().setVisiting(world.visitingID());
        game::StickAvatar::clearInstances();
    });
}

/// Each new model, to the front controller and the social side.
void lendModelIntroduction() {
    Upward::introduceModel.lend([](model::Model& model) {
        // The slots are filled before the listeners are added, so a scalar event finds the notice
        // table in place and does not send `getNoticeCodec` off to make a model.
        introduceToFrontController(model);
        tellFrontController(model);
        tellSocialSide(model);
    });
}

/// Whether the HUD is up, the content's constants, the reward entries and the player's data kept with the
/// rules.
void lendPlayerData() {
    // Asks through `existing`, whose null is the answer wanted here, and not through `instance`.
    Upward::hasHud.lend([] { return hud::HUD::existing() != nullptr; });
    Upward::applyConstants.lend([](model::Model& model) {
        // Reads from the model that was handed in, whose constants must be loaded by then. The
        // helper captures it by reference and is not kept beyond this call.
        const auto constant = [&model](std::string_view uid) {
            return model.constantCodec().getConstant(uid).number();
        };
        engine::AnimationThrottler::setMaxAnimations(toInt(constant("MAX_ANIMATIONS")));
        // The value is handed on as it stands in the content, with no conversion of units on the
        // way.
        services::EngagementMonitor::instance().setIdleTimeout(toUint(constant("IDLE_TIMEOUT_S")));
        services::EngagementMonitor::instance().setMaxNumIdlePopups(toUint(constant("MAX_NUM_IDLE_POPUPS")));
    });
    // Both sets go into the handler passed in, so each handler has to be given to this hook before
    // it can deal with those entries.
    Upward::registerRewardEntries.lend([](model::RewardHandler& handler) {
        model::registerRewardProcessors(handler);
        model::registerRewardModifiers(handler);
    });
    Upward::storeClientData.lend([](std::string_view key, std::string_view value) {
        // Key and value are views into the caller's text, so they need to stay valid only for the
        // length of the call.
        vexlin::ServerCommunicationManager::instance().playerLoader().setClientData(key, value);
    });
    Upward::restoreSounds.lend([] { model::Model::instance().soundManager().restoreSounds(); });
}

/// The analytics of the player.
void lendPlayerTracking() {
    Upward::logPlayerInfo.lend([] { services::QVETrackingFactory::getTracker().logPlayerInfo(); });
    Upward::trackUserInfo.lend([](const Value& playerName, const Value& userIdDomain, const Value& level,
                                  const Value& softCurrency, const Value& hardCurrency,
                                  const Value& expansionConsumable, const Value& exp) {
        // All seven parameters have the same type, so the compiler would not notice two that
        // changed places. The order here must match both the hook and `trackUserInfo`.
        services::InGameBITracking::trackUserInfo(playerName, userIdDomain, level, softCurrency, hardCurrency,
                                                  expansionConsumable, exp);
    });
    Upward::logGeo.lend([](const std::string& locale) { services::InGameBITracking::logGeo(locale); });
}

/// What the player's buckets and sequences ask of the place: its buildings and avatars.
void lendPlace() {
    Upward::showBucketMiniMarket.lend([](const std::string& reward, std::string_view targetUid) {
        // Without an avatar of that uid no command is sent, as there is no object id to put into
        // it.
        if (const auto* character = game::AvatarManager::instance().getAvatarByUID(targetUid))
            engine::CommandHandler::instance().sendCommand(
                fmt::format("showMiniMarket {} {} {}", reward, character->objectId(), targetUid));
    });
    Upward::markBuildables.lend(
        [](const std::function<bool(std::string_view uid)>& hasBucket, std::string_view indicator) {
            // Before there is an engine there is no place to mark, so the request is dropped and
            // not kept for later.
            auto* engine = engine::Command::existing();
            if (!engine)
                return;
            // Hidden buildings are passed over without asking about their bucket. Indicators are
            // only added here; a building that no longer has a bucket keeps its own, unlike the
            // avatars below.
            for (const auto& buildable : engine->sPlace().objectsOf<iso::BuildableObject>())
                if (buildable->isVisible() && hasBucket(buildable->buildableUID()))
                    buildable->addIndicator(indicator);
        });
    Upward::markAvatars.lend([](const std::function<std::string_view(std::string_view uid)>& indicatorOf) {
        for (auto* character : game::AvatarManager::instance().getAllAvatars()) {
            // One pass settles every avatar: a name adds that indicator and an empty answer
            // removes the one it has. If the answers for two avatars are `gift` and an empty text,
            // the first gains `gift` and the second is cleared.
            if (const auto indicator = indicatorOf(character->objectUID()); !indicator.empty())
                character->addIndicator(indicator);
            else
                character->removeIndicator(true);
        }
    });
    Upward::clearUserAvatarQueue.lend([] {
        auto& avatars = game::AvatarManager::instance();
        // Only the queue of the player's own avatar is cleared; the other avatars go on with
        // theirs.
        avatars.clearQueue(avatars.getUserAvatar());
    });
}

/// What the quest book asks of the HUD, its windows, the context menu, the tutorial and the repeatable
/// quests.
void lendQuestBook() {
    Upward::onceHudReady.lend([](Listener listener) {
        // `once` lets the listener run a single time, at the next ready event. Nothing here looks
        // at whether the HUD is up already; `hasHud` answers that.
        hud::HUD::eventDispatcher().once(hud::HUD::EVENT_HUD_READY, std::move(listener));
    });
    Upward::showQuestPrompt.lend(
        [](const std::string& questUid) { hud::HUD::instance().questPrompt(questUid); });
    Upward::openQuestComplete.lend([](const std::string& questUid) {
        // Goes straight to the window manager and past `FrontController::openModalWindow`, so the
        // quest slide-out is not closed by this. The manager has to be registered by the time a
        // quest completes.
        FrontController::instance().windowManager()->openModalWindow(
            create<hud::CompleteRewardPopup>(hud::CompleteRewardPopup::QUEST_COMPLETE, questUid));
    });
    Upward::showContextMenu.lend([](bool show) { game::ContextMenuModule::instance().showMenu(show); });
    Upward::stopGuidedStep.lend([] { guided::GuidedExperienceControl::instance().stopPreviousStep(); });
    Upward::resetGuidedHook.lend(
        [](std::string_view tag) { guided::GuidedHookHandler::instance().registerReset(tag); });
    Upward::waitForGuidedHook.lend([](const game::QuestType& quest) {
        using guided::GuidedHookHandler;
        // Only quests with the scale tag wait for a hook; for any other quest the call does
        // nothing.
        if (quest.hasTag(GuidedHookHandler::HOOK_SCALE))
            GuidedHookHandler::instance().registerForHook(GuidedHookHandler::HOOK_SCALE, quest);
    });
    Upward::repeatableQuestCollected.lend(
        [](std::string_view questUid) { game::RepeatableQuestModule::instance().questCompleted(questUid); });
}

/// What the rules, the save and the remote queue ask: their notices, analytics and the client's services.
void lendToRules() {
    Upward::showDesync.lend([] { ui::ErrorPopup::showDesync(); });
    Upward::showUnsavedProgress.lend(
        [](const std::string& reason, bool atStart) { create<ui::UnsavedProgressPopup>(reason, atStart); });
    // The return type is needed so that the pointer to `WaitingNotice` is converted to the
    // interface that the hook promises.
    Upward::showWaitingForConnection.lend([]() -> std::shared_ptr<Upward::Notice> {
        return std::make_shared<WaitingNotice>(create<ui::WaitingForConnectionPopup>());
    });
    // Start and end are reported separately, so the caller must give both the same action name for
    // them to belong together.
    Upward::trackDataLoadingStart.lend(
        [](const std::string& action) { services::LoadBITracking::trackDataLoadingStart(action); });
    Upward::trackDataLoadingEnd.lend(
        [](const std::string& action) { services::LoadBITracking::trackDataLoadingEnd(action); });
    Upward::trackCommandError.lend([](const std::string& code, const std::string& action) {
        services::InGameBITracking::trackError(code, action);
    });
    Upward::setUserEngaged.lend([] { services::EngagementMonitor::instance().setUserEngaged(); });
    // This and the next three hooks create an object per call instead of handing out a shared
    // instance, so the caller holds what it gets.
    Upward::createWorldLoader.lend([] { return create<iso::WorldLoader>(); });
    Upward::createBuildableService.lend([] { return create<iso::BuildableService>(); });
    Upward::createStaffingService.lend([] { return create<game::StaffingService>(); });
    Upward::createLocationService.lend([] { return create<game::LocationService>(); });
}

} // namespace

// Has to run before a lower folder uses one of the hooks, and so before the first model is made,
// since that model is introduced through one of them.
void connectLowerFolders() {
    lendToEveryLowerFolder();
    lendModelParts();
    lendModelIntroduction();
    lendPlayerData();
    lendPlayerTracking();
    lendPlace();
    lendQuestBook();
    lendToRules();
    // Comes after all eight groups; a group added below it would not be lent yet when the check
    // runs.
    AnyHook::checkRequired();
}

} // namespace mirel::shell
