/*
 * Connects the page, the player model and the HUD button for contests. `setup` registers for page
 * events, model changes and the button's skin, which may arrive in whichever order, so the button
 * methods do nothing until `setSkin` has stored one. A click opens the contest window. The page's
 * action time is stored in the world model, where the tooltip reads it to work out its countdown.
 */
#include "game/module/pvp/PVPModule.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/pvp/PvPwindow.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/player/PlaceModel.h"
#include "model/player/PlayerData.h"
#include "model/player/WorldModel.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "shell/QOrvMonetizationModule.h"
#include "system/sound/SoundConst.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIRegistry.h"

#include <cmath>

namespace mirel::game {

using display::MouseEvent;
using model::Model;
using shell::FrontController;

void PVPModule::setup() {
    auto& front = FrontController::instance();
    front.registerUIClientEventHandler("pvp_addTarget", {this, [](const std::string& arguments) {
                                                             pvp().onAddTarget(arguments);
                                                         }});
    front.registerUIClientEventHandler("pvp_setDetails", {this, [](const std::string& arguments) {
                                                              pvp().onSetDetails(arguments);
                                                          }});
    platform::HostPage::instance().addCallback(ACTION_TIME_FUNCTION, {this, &PVPModule::onActionTime});
    ui::UIRegistry::instance().hooks().registerSkin(BUTTON, *this);

    auto& content = Model::instance();
    content.worldModel().addEventListener(Event::CHANGE, this, &PVPModule::enableButton);
    content.placeModel().addEventListener(Event::CHANGE, this, &PVPModule::enableButton);
    content.playerData().addEventListener(Event::CHANGE, this, &PVPModule::updateCounter);
    // If the model is already complete, waiting for its completion event could leave the button
    // without a listener, so that case is handled directly.
    if (content.ready())
        enableButton();
    else
        content.once(Model::COMPLETE, this, &PVPModule::enableButton);
}

/// The button stays hidden in a game without contests, and where no host page is there to hold them (on
/// phones), since nothing would answer the window's requests.
void PVPModule::setSkin(display::DisplayObject& skin) {
    if (!platform::HostPage::instance().available())
        return;
    _button = &skin;
    skin.setVisible(true);
    // Model changes that came before the skin found no button to act on, so both its state and its
    // count are brought up to date here.
    enableButton();
    updateCounter();
}

/// Once enabled, the button stays so, also during a later visit.
void PVPModule::enableButton() {
    auto& content = Model::instance();
    if (!_button || content.worldModel().isVisiting() || content.placeModel().isVisitingPlace())
        return;
    // This method runs on each world or place change, so the click listener is added only when
    // there is none.
    if (!_button->hasEventListener(MouseEvent::CLICK))
        _button->addEventListener(MouseEvent::CLICK, this, &PVPModule::openWindow);
    ui::ToolTips::registerToolTip(*_button, TOOLTIP);
    ui::ToolTips::instance().hooks().registerHook(TOOLTIP, this);
}

void PVPModule::updateCounter() {
    // The count is shown only if the skin is a container with a text at this path; otherwise
    // nothing happens.
    auto* counter = _button ? dynamic_cast<display::DisplayObjectContainer*>(_button.get()) : nullptr;
    auto* text = counter ? counter->findText("pvpInteractionsRemaining_mc.pvpInteractionsRemaining_txt") : nullptr;
    if (text)
        text->setText(std::to_string(PvPmodel::getRemainingInteractions()));
}

void PVPModule::openWindow() {
    // During an active guided experience the click is ignored, before the play mode changes or a
    // sound is heard.
    const auto* hud = hud::HUD::existing();
    if (hud && hud->guided() && hud->guided()->isActive())
        return;
    iso::PlayModeManager::instance().setPlayMode();
    hud::playSound(sound::SoundConst::BUTTON_CLICK);
    if (auto* manager = FrontController::instance().windowManager())
        manager->openModalWindow(create<PvPwindow>());
}

std::string PVPModule::getToolTip() {
    std::string text = hud::textOf(TOOLTIP);
    const auto maximum = toUint(model::player().getScalar("PVP_ACTION_MAX"));
    const std::int32_t remaining = PvPmodel::getRemainingInteractions();
    // The sign is tested before the cast: -1 would turn into 4294967295 and pass for a full count.
    // With a full count the plain text returns here, without a countdown or a refresh.
    if (remaining >= 0 && static_cast<std::uint32_t>(remaining) >= maximum)
        return text;

    auto& content = Model::instance();
    if (const std::string last = content.worldModel().getString(LAST_TIME); !last.empty()) {
        const double regenSeconds = hud::scalarRow("PVP_ACTION_COUNT").regenRate;
        // The stored time and the regeneration rate are in seconds, the model's clock in
        // milliseconds. A last time of 1000 and a rate of 300 give 1300000; at clock 1240500 that
        // leaves 59.5 s, shown as 59. A moment already past shows as 0.
        const double next = toNumber(last) * 1000 + regenSeconds * 1000;
        const double secondsLeft = std::max(0.0, std::floor((next - content.time()) / 1000));
        text += "<br>" + hud::textOf("MORE_IN") + " " +
                Utilities::convertSecToHrMinSecFormat(toUint(secondsLeft));
    }
    // The earlier timer id is handed over and replaced, so `removeToolTip` has the current one to
    // cancel.
    _tooltipRefresh = Clock::reschedule(_tooltipRefresh, {this, [] { ui::ToolTips::instance().updateText(); }},
                                        1000ms);
    return text;
}

void PVPModule::removeToolTip() {
    // The id returns to 0, its value for no timer, so a cancelled one isn't used again.
    Clock::cancel(std::exchange(_tooltipRefresh, 0));
}

/// The page tells when the last action came back; the count itself comes with the grants.
Value PVPModule::onActionTime(const Value::List& arguments) {
    const std::string seconds = arguments.empty() ? std::string() : arguments.front().toText();
    // A missing argument arrives here as empty text and is refused with the rest. The check comes
    // before storing because the tooltip later does arithmetic on the text without testing it. The
    // page gets the same empty value either way; only the log tells of a refusal.
    if (seconds.empty() || !std::isfinite(toNumber(seconds)) || toNumber(seconds) < 0) {
        Log::error("pvp_setActionTime refused: not a time: " + seconds);
        return {};
    }
    Model::instance().worldModel().setString(LAST_TIME, seconds);
    shell::QOrvMonetizationModule::instance().syncQOrvAndMonetization();
    return {};
}

} // namespace mirel::game
