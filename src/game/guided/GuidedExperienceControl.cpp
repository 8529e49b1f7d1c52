#include "game/guided/GuidedExperienceControl.h"

#include "engine/display/Layout.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/guided/WindowSteps.h"
#include "game/guided/WorldSteps.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/inventory/InventoryWindow.h"
#include "game/module/locations/LocationMapPopup.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "model/player/PlayerQuestProgress.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

#include <fmt/format.h>

namespace mirel::guided {

namespace {

std::string registryKey(std::string_view stepType, std::string_view stepUid) {
    return fmt::format("{},{}", stepType, stepUid);
}

void setTutorialMode(bool on) {
    // The flag goes first: the layout keeps the camera still for as long as it is set.
    shell::FrontController::instance().setInTutorialMode(on);
    if (auto* layout = engine::Layout::latestInstance()) {
        layout->setPanningEnabled(!on);
        layout->setZoomingEnabled(!on);
    }
}

/// A window of the menu's buttons, a travel map or the inventory, that the player asked for while another
/// window was up, or while that one made way for it, waits its turn in the queue. Once a step holds the
/// screen it would open under the step's shade, where neither its cards nor its close button take a tap, the
/// back key is the step's, and the step, waiting for its own target, would never move on. The step closes the
/// window that is open as it puts up its shade; such a window still waiting goes with it, as the tap that
/// asked for it came before.
bool isMenuWindow(const ui::IWindow& window) {
    return dynamic_cast<const game::LocationMapPopup*>(&window) ||
           dynamic_cast<const game::InventoryWindow*>(&window);
}

void dropWaitingMenuWindows() {
    auto* windows = shell::FrontController::instance().windowManager();
    if (!windows)
        return;
    for (const ui::IWindow* window : windows->waitingWindows())
        if (isMenuWindow(*window))
            windows->withdraw(*window);
}

/// Null, with the reason in the log, when there is nothing to guide.
const game::QuestStep* firstOpenStep(const game::PlayerQuestProgress* quest) {
    if (!quest) {
        Log::info("GuidedExperienceControl::activate - playerQuestProgress is null");
        return nullptr;
    }
    if (quest->isFinished()) {
        Log::info("GuidedExperienceControl::activate - playerQuest is done");
        return nullptr;
    }
    const auto& steps = quest->getType().steps;
    const auto index = static_cast<std::size_t>(quest->getLastCompletedStepIndex() + 1);
    if (index < steps.size())
        return steps[index];
    Log::info("GuidedExperienceControl::activate - done");
    return nullptr;
}

} // namespace

void GuidedExperienceControl::activate(const game::PlayerQuestProgress* quest) {
    if (_disableGuidedExperience)
        return;
    const game::QuestStep* step = firstOpenStep(quest);
    CraftItemStep::instance().stopUnlessGuiding(step);
    if (!step)
        return end();
    // The drops are picked up first, and their last one activates again.
    if (_isDooberStep && ClickDooberStep::hasDoobers())
        return;

    stopPreviousStep();
    if (!pauseForDoobers())
        guide(*step, quest->getType().uid);
}

bool GuidedExperienceControl::pauseForDoobers() {
    IGuideStep* control = controlUnder(DOOBERS);
    if (!_isActive || !control || !ClickDooberStep::hasDoobers())
        return false;
    control->doCurrentStep(*_activeStep, _activeQuestUID);
    _isDooberStep = true;
    Log::info("GuidedExperienceControl::activate - found doobers");
    return true;
}

void GuidedExperienceControl::pauseForLateDoobers() {
    if (_isDooberStep || !_isActive || !_activeStep || !controlUnder(DOOBERS) || !ClickDooberStep::hasDoobers())
        return;
    stopPreviousStep();
    pauseForDoobers();
}

void GuidedExperienceControl::unpauseForDoobers() {
    if (!std::exchange(_isDooberStep, false))
        return;
    Log::info("GuidedExperienceControl::unpauseForDoobers");
    controlUnder(DOOBERS)->stop();
}

void GuidedExperienceControl::guide(const game::QuestStep& step, const std::string& questUid) {
    const std::string key = registryKey(step.type, step.uid);
    Log::info("GuidedExperienceControl: retrieving stepControl from _stepTypeDict: " + key);
    IGuideStep* control = controlUnder(key);
    if (!control)
        return Log::error("GuidedExperienceControl::activate - stepControl for type " + step.type +
                          " was not registered");

    _isActive = true;
    _activeStep = &step;
    _activeQuestUID = questUid;
    // Arrange mode may have been entered while a step let go of the bars. Its Done button would lie under the
    // shade, and a tap on a building would pick it up instead of using it.
    auto& front = shell::FrontController::instance();
    if (front.getPlayMode() == iso::PlayMode::EDIT)
        front.setPlayMode(iso::PlayMode::PLAY);
    dropWaitingMenuWindows();
    control->doCurrentStep(step, questUid);

    if (game::MobileExploreModeManager::instance().isActive() && !step.hasTag("@EXPLORE"))
        front.setPlayMode(iso::PlayMode::PLAY);
    // The step may have stood aside as it began.
    setTutorialMode(_isActive && control->holdsCamera());
}

void GuidedExperienceControl::stopPreviousStep() {
    if (!_activeStep)
        return Log::info("GuidedExperienceControl::deactivate _activeStep is null");
    Log::info("GuidedExperienceControl::deactivate " + _activeStep->type);
    if (IGuideStep* control = activeGuideStep())
        control->stop();
}

void GuidedExperienceControl::end() {
    unpauseForDoobers();
    stopPreviousStep();
    forgetStep();
}

void GuidedExperienceControl::standAside() {
    if (_activeStep)
        Log::info("GuidedExperienceControl::standAside " + _activeStep->type);
    forgetStep();
}

void GuidedExperienceControl::forgetStep() {
    _isActive = false;
    _activeStep = nullptr;
    _activeQuestUID.clear();
    setTutorialMode(false);
}

void GuidedExperienceControl::disableGuidedExperience() {
    _isActive = false;
    setTutorialMode(false);
    _disableGuidedExperience = true;
    shell::FrontController::instance().closeWindow();
    CraftItemStep::instance().stop();
    stopPreviousStep();
    // Last, because some controllers lock the bars as they stop.
    if (auto* overlay = hud::HUD::instance().guided())
        overlay->unlockControls();
}

void GuidedExperienceControl::registerStepControl(std::string_view stepType, IGuideStep* control) {
    if (stepType.empty())
        return Log::warn("GuidedExperienceControl::registerStepControl - stepType is null or empty string");
    if (!control)
        return Log::warn("GuidedExperienceControl::registerStepControl - stepControl is null");
    _stepTypeDict[std::string(stepType)] = control;
}

void GuidedExperienceControl::registerStepControlByUid(std::string_view stepType, std::string_view stepUid,
                                                       IGuideStep* control) {
    if (stepType.empty() || stepUid.empty())
        return Log::warn(
            "GuidedExperienceControl::registerStepControlByUid - stepType is null or empty string");
    if (!control)
        return Log::warn("GuidedExperienceControl::registerStepControlByUid - stepControl is null");
    const std::string key = registryKey(stepType, stepUid);
    Log::info("GuidedExperienceControl: added stepControl to _stepTypeDict: " + key);
    _stepTypeDict[key] = control;
}

IGuideStep* GuidedExperienceControl::activeGuideStep() const {
    return _activeStep ? controlUnder(registryKey(_activeStep->type, _activeStep->uid)) : nullptr;
}

IGuideStep* GuidedExperienceControl::controlUnder(std::string_view key) const {
    const auto entry = _stepTypeDict.find(key);
    return entry == _stepTypeDict.end() ? nullptr : entry->second.get();
}

} // namespace mirel::guided
