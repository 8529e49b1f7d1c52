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

    void dismiss() override { _popup->dismiss(); }

private:
    std::shared_ptr<ui::WaitingForConnectionPopup> _popup;
};

void connectFoundationAndLoading() {
    Upward::text = [](std::string_view key) {
        return model::Model::instance().stringList().getString(key).toString();
    };
    Upward::fitText = [](display::TextField& field) { hud::UIHelper::makeTextFit(field); };
    Upward::playSound = [](std::string_view key) { sound::SoundManager::instance().playSound(key); };
    Upward::showConnectionLost = [](const std::string& noticeId, Callback<> onClose) {
        ui::ConnectionLostNoticePopup::show(noticeId, std::move(onClose));
    };
    Upward::registerDeveloperCommand = [](const std::string& name,
                                          Callback<std::string(const std::string&)> command,
                                          std::string description) {
        engine::Diagnostics::registerCommand(name, engine::Diagnostics::Argument::None, std::move(command),
                                             std::move(description));
    };
    Upward::commandCall = [](const vexlin::ServerApiCall& apiCall) {
        return CommandCallManager::instance().init(apiCall);
    };
    Upward::logGameAction = [](const std::string& context, const std::string& action,
                               const std::string& message) {
        services::QVETrackingFactory::getTracker().logGameAction(context, action, message);
    };
    Upward::logError = [](const std::string& context, const std::string& action, const std::string& message) {
        services::QVETrackingFactory::getTracker().logError(context, action, message);
    };
    Upward::logInAppCurrencyAction = [](const std::string& context, const std::string& type,
                                        const std::string& subType, const Strings& price, bool subtract) {
        services::QVETrackingFactory::getTracker().logInAppCurrencyAction(context, type, subType, price,
                                                                          subtract);
    };
}

void connectQuestBook() {
    Upward::onceHudReady = [](Listener listener) {
        hud::HUD::eventDispatcher().once(hud::HUD::EVENT_HUD_READY, std::move(listener));
    };
    Upward::showQuestPrompt = [](const std::string& questUid) { hud::HUD::instance().questPrompt(questUid); };
    Upward::openQuestComplete = [](const std::string& questUid) {
        FrontController::instance().windowManager()->openModalWindow(
            create<hud::CompleteRewardPopup>(hud::CompleteRewardPopup::QUEST_COMPLETE, questUid));
    };
    Upward::showContextMenu = [](bool show) { game::ContextMenuModule::instance().showMenu(show); };
    Upward::stopGuidedStep = [] { guided::GuidedExperienceControl::instance().stopPreviousStep(); };
    Upward::resetGuidedHook = [](std::string_view tag) {
        guided::GuidedHookHandler::instance().registerReset(tag);
    };
    Upward::waitForGuidedHook = [](const game::QuestType& quest) {
        using guided::GuidedHookHandler;
        if (quest.hasTag(GuidedHookHandler::HOOK_SCALE))
            GuidedHookHandler::instance().registerForHook(GuidedHookHandler::HOOK_SCALE, quest);
    };
    Upward::repeatableQuestCollected = [](std::string_view questUid) {
        game::RepeatableQuestModule::instance().questCompleted(questUid);
    };
}

void connectModel() {
    Upward::makeBuildableManager = model::buildUpperPart<iso::BuildableManager>;
    Upward::makeAllyList = model::buildUpperPart<game::AlliesList>;
    Upward::makePerformanceTracking = model::buildUpperPart<services::PerformanceBITracking>;
    Upward::soundManager = []() -> sound::SoundManager& { return sound::SoundManager::instance(); };
    Upward::soundFiles = []() -> model::BaseCodec& { return sound::SoundManager::instance(); };
    Upward::introduceToFrontController = [](model::Model& model) {
        auto& controller = FrontController::instance();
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
        controller.registerScalarStorage(model.playerData());
        controller.registerStringStorage(model.worldModel());
    };
    Upward::setGameCode = [](const std::string& gameCode) {
        FrontController::instance().setGameCode(gameCode);
    };
    Upward::showPlayerScalar = [](std::string_view uid, double amount) {
        FrontController::instance().setPlayerScalar(uid, amount);
    };
    Upward::setZeroTime = [](double zeroTime) { FrontController::instance().setZeroTime(zeroTime); };
    Upward::setSocialLocale = [](const std::string& locale) {
        game::Virals::instance().setLocale(locale);
    };
    Upward::applyConstants = [](model::Model& model) {
        const auto constant = [&model](std::string_view uid) {
            return model.constantCodec().getConstant(uid).number();
        };
        engine::AnimationThrottler::setMaxAnimations(toInt(constant("MAX_ANIMATIONS")));
        services::EngagementMonitor::instance().setIdleTimeout(toUint(constant("IDLE_TIMEOUT_S")));
        services::EngagementMonitor::instance().setMaxNumIdlePopups(toUint(constant("MAX_NUM_IDLE_POPUPS")));
    };
    Upward::registerRewardEntries = [](model::RewardHandler& handler) {
        model::registerRewardProcessors(handler);
        model::registerRewardModifiers(handler);
    };
    Upward::storeClientData = [](std::string_view key, std::string_view value) {
        vexlin::ServerCommunicationManager::instance().playerLoader().setClientData(key, value);
    };
    Upward::showBucketMiniMarket = [](const std::string& reward, std::string_view targetUid) {
        if (const auto* character = game::AvatarManager::instance().getAvatarByUID(targetUid))
            engine::CommandHandler::instance().sendCommand(
                fmt::format("showMiniMarket {} {} {}", reward, character->objectId(), targetUid));
    };
    Upward::markBuildables = [](const std::function<bool(std::string_view uid)>& hasBucket,
                                std::string_view indicator) {
        auto* engine = engine::Command::existing();
        if (!engine)
            return;
        for (const auto& buildable : engine->sPlace().objectsOf<iso::BuildableObject>())
            if (buildable->isVisible() && hasBucket(buildable->buildableUID()))
                buildable->addIndicator(indicator);
    };
    Upward::markAvatars = [](const std::function<std::string_view(std::string_view uid)>& indicatorOf) {
        for (auto* character : game::AvatarManager::instance().getAllAvatars()) {
            if (const auto indicator = indicatorOf(character->objectUID()); !indicator.empty())
                character->addIndicator(indicator);
            else
                character->removeIndicator(true);
        }
    };
    Upward::clearUserAvatarQueue = [] {
        auto& avatars = game::AvatarManager::instance();
        avatars.clearQueue(avatars.getUserAvatar());
    };
    Upward::restoreSounds = [] { model::Model::instance().soundManager().restoreSounds(); };
    Upward::logPlayerInfo = [] { services::QVETrackingFactory::getTracker().logPlayerInfo(); };
    Upward::trackUserInfo = [](const Value& playerName, const Value& userIdDomain, const Value& level,
                               const Value& softCurrency, const Value& hardCurrency,
                               const Value& expansionConsumable, const Value& exp) {
        services::InGameBITracking::trackUserInfo(playerName, userIdDomain, level, softCurrency, hardCurrency,
                                                  expansionConsumable, exp);
    };
    Upward::logGeo = [](const std::string& locale) { services::InGameBITracking::logGeo(locale); };
    Upward::hasHud = [] { return hud::HUD::existing() != nullptr; };
    Upward::showLevelUp = [] {
        if (auto* hud = hud::HUD::existing())
            hud->userLevelUp();
    };
    Upward::showCollectionComplete = [](const std::string& itemUid) {
        if (auto* hud = hud::HUD::existing())
            hud->userCollectionComplete(itemUid);
    };
    Upward::startVisit = [](const std::string& neighborId) {
        game::Virals::instance().setVisiting(neighborId);
        game::StickAvatar::clearInstances();
    };
    connectQuestBook();
}

void connectRules() {
    Upward::showDesync = [] { ui::ErrorPopup::showDesync(); };
    Upward::showUnsavedProgress = [](const std::string& reason, bool atStart) {
        create<ui::UnsavedProgressPopup>(reason, atStart);
    };
    Upward::showWaitingForConnection = []() -> std::shared_ptr<Upward::Notice> {
        return std::make_shared<WaitingNotice>(create<ui::WaitingForConnectionPopup>());
    };
    Upward::trackDataLoadingStart = [](const std::string& action) {
        services::LoadBITracking::trackDataLoadingStart(action);
    };
    Upward::trackDataLoadingEnd = [](const std::string& action) {
        services::LoadBITracking::trackDataLoadingEnd(action);
    };
    Upward::trackCommandError = [](const std::string& code, const std::string& action) {
        services::InGameBITracking::trackError(code, action);
    };
    Upward::setUserEngaged = [] { services::EngagementMonitor::instance().setUserEngaged(); };
    Upward::makeWorldLoader = [] { return create<iso::WorldLoader>(); };
    Upward::makeBuildableService = [] { return create<iso::BuildableService>(); };
    Upward::makeStaffingService = [] { return create<game::StaffingService>(); };
    Upward::makeLocationService = [] { return create<game::LocationService>(); };
}

} // namespace

void connectLowerFolders() {
    connectFoundationAndLoading();
    connectModel();
    connectRules();
}

} // namespace mirel::shell
