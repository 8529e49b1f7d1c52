#include "shell/LowerFolders.h"

#include "core/Upward.h"
#include "engine/console/Diagnostics.h"
#include "foundation/Upward.h"
#include "game/module/locations/LocationService.h"
#include "game/module/staffing/StaffingService.h"
#include "hud/UIHelper.h"
#include "iso/world/BuildableService.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "services/EngagementMonitor.h"
#include "services/InGameBITracking.h"
#include "services/LoadBITracking.h"
#include "services/QVETrackingFactory.h"
#include "shell/CommandCallManager.h"
#include "system/sound/SoundManager.h"
#include "system/ui/ErrorPopup.h"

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

void connectRules() {
    Upward::showDesync = [] { ui::ErrorPopup::showDesync(); };
    Upward::showUnsavedProgress = [](const std::string& reason, bool atStart) {
        create<ui::UnsavedProgressPopup>(reason, atStart);
    };
    Upward::showWaitingForConnection = []() -> std::shared_ptr<Upward::Notice> {
        return std::make_shared<WaitingNotice>(create<ui::WaitingForConnectionPopup>());
    };
    Upward::resetLivenessCountdown = [] { CommandCallManager::instance().resetLivenessCountdown(); };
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
    connectRules();
}

} // namespace mirel::shell
