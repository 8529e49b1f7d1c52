/*
 * Runs the sliding menu of system settings: its switches, its zoom buttons and the mouse wheel. A
 * switch keeps its on or off state in the label of the frame it shows, and a release flips that
 * state, tells the engine and then runs the button's action. Zoom lives in one shared object,
 * which rescales the HUD's indicators when it changes. SystemButtons loads the skin, finds the
 * button that opens the menu and places the whole.
 */
#include "hud/bars/SettingsButtonsSetup.h"

#include "foundation/Log.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/widgets/Indicators.h"
#include "model/Model.h"
#include "model/player/WorldModel.h"
#include "platform/display/Stage.h"
#include "shell/FrontController.h"
#include "system/sound/SoundManager.h"
#include "system/ui/ToolTips.h"

#include <fmt/format.h>

namespace mirel::hud {

using namespace display;

namespace {

// One zoom shared by every menu. Both limits are 0 until hookZoom reads them, so current, at 1,
// lies outside them and change does nothing.
struct UIZoom : Singleton<UIZoom> {
    /// Does nothing from outside the limits.
    void change(double step) {
        if (!(outLimit <= current && current <= inLimit))
            return;
        // Rounding to thousandths keeps repeated steps from drifting, and the clamp stops a step
        // at the limit: with an in limit of 1.2, 1.18 plus 0.05 gives 1.2. The check above also
        // ensures that the limits are in order, as std::clamp requires.
        const double next = std::clamp(roundHalfUp((current + step) * 1000) / 1000, outLimit, inLimit);
        if (std::exchange(current, next) == next)
            return;
        RewardsIndicator::fixScale(current);
        BuildableIndicator::fixScale(current);
        BucketsIndicator::fixScale(current);
    }

    // Two clicks lead from 1 to a limit.
    void stepIn() { change((inLimit - 1) / 2); }
    void stepOut() { change((outLimit - 1) / 2); }

    double current = 1;
    double inLimit = 0;
    double outLimit = 0;
};

std::string stateName(bool on) {
    return on ? "On" : "Off";
}

bool showsOn(const MovieClip& button) {
    // A label without "off" counts as on, so "_upOff" is off and "_overOn" is on. New labels must
    // keep to this, as the buttons' state is read back from here.
    return !contains(toLower(button.currentLabel()), "off");
}

/// Keeps the button's state, and changes its look: "_up", "_down" or "_over".
std::string labelFor(const MovieClip& button, const std::string& look) {
    return look + stateName(showsOn(button));
}

void showSwitch(MovieClip* button, bool on) {
    if (button)
        button->gotoAndStop("_up" + stateName(on));
}

void sendToEngine(const std::string& text) {
    shell::FrontController::instance().send(text);
}

void setQuality(const std::string& state) {
    sendToEngine(fmt::format("$echo [P_VERTEXLIGHT]|{:d}|0|1|.5|.15|255|255|055|add", state == "On"));
}

void toggleFullScreen() {
    shell::FrontController::instance().toggleFullscreen();
    if (model::Model::instance().isLocalDev)
        Stage::instance().setFullScreen(true);
}

} // namespace

SettingsButtonsSetup::SettingsButtonsSetup(MovieClip& toggleButton, MovieClip& buttonsContainer,
                                           DisplayObject& slidingClip, int anchorY, int offsetY, int slideMs)
    : _toggleButton(&toggleButton), _buttons(&buttonsContainer), _slidingClip(&slidingClip),
      _anchorY(anchorY), _offsetY(offsetY), _slideTime(slideMs) {}

double SettingsButtonsSetup::currentZoom() {
    return UIZoom::instance().current;
}

void SettingsButtonsSetup::onCreated() {
    // This comes before the hooks, which look their buttons up in _buttons. Without the inner clip
    // they look in the container itself.
    if (auto* inner = _buttons->findClip("settingsButtons_mc"))
        _buttons = inner;
    else
        Log::warn("Supplied 'buttonsContainer' missing required clip 'settingsButtons_mc'");

    hookSwitches();
    if (_buttons->find("zoomin_btn"))
        hookZoom();
    _toggleButton->addEventListener(MouseEvent::CLICK, this, &SettingsButtonsSetup::toggleMenu);
    ui::ToolTips::registerToolTip(*_toggleButton, "HUD_SYSTEM_MENU");
}

void SettingsButtonsSetup::hookSwitches() {
    // Wraps an action so that the menu toggles once it has run. The zoom buttons do without this,
    // so the menu stays open between their clicks.
    const auto closing = [this](auto act) {
        return Action(this, [this, act](const std::string& state) {
            act(state);
            toggleMenu();
        });
    };
    // These flip the manager's own setting and ignore the state they are given, so button and
    // manager stay in step only if they start alike.
    const auto switchMusic = [](const auto&) { sound::SoundManager::instance().toggleMusicEnabled(); };
    const auto switchSound = [](const auto&) { sound::SoundManager::instance().toggleSoundEnabled(); };

    // The player may have chosen elsewhere, so the sound manager has the say.
    const auto& sounds = sound::SoundManager::instance();
    showSwitch(hook("music_btn", "HUD_MUSIC_BTN", closing(switchMusic)), sounds.isMusicEnabled());
    showSwitch(hook("sound_btn", "HUD_SOUND_BTN", closing(switchSound)), sounds.isSoundEnabled());
    if (auto* button = hook("quality_btn", "HUD_QUALITY_BTN", closing(setQuality)))
        restoreQuality(*button);
    if (equalsIgnoreCase(constantText("ENABLE_FULLSCREEN"), "false"))
        _buttons->setChildVisible("fullscreen_btn", false);
    else
        hook("fullscreen_btn", "HUD_FULLSCREEN_BTN", closing([](const auto&) { toggleFullScreen(); }));
}

void SettingsButtonsSetup::hookZoom() {
    auto& zoom = UIZoom::instance();
    zoom.inLimit = toNumber(constantText("ZOOM_IN_LIMIT"));
    zoom.outLimit = toNumber(constantText("ZOOM_OUT_LIMIT"));
    Stage::instance().addEventListener(MouseEvent::MOUSE_WHEEL, this, &SettingsButtonsSetup::onWheel);

    const auto zoomIn = [] {
        sendToEngine("$cmd_ZoomPlus");
        UIZoom::instance().stepIn();
    };
    const auto zoomOut = [] {
        sendToEngine("$cmd_ZoomMinus");
        UIZoom::instance().stepOut();
    };
    // The content has these two tooltips crossed.
    hook("zoomin_btn", "HUD_ZOOMOUT_BTN", {this, zoomIn});
    hook("zoomout_btn", "HUD_ZOOMIN_BTN", {this, zoomOut});
}

// Gives one button its tooltip and listeners, and returns null if the skin lacks it, which the
// callers allow for.
MovieClip* SettingsButtonsSetup::hook(const std::string& name, const std::string& toolTip, Action action) {
    auto* button = _buttons->findClip(name);
    if (!button)
        return nullptr;

    ui::ToolTips::registerToolTip(*button, toolTip);
    button->setMouseChildren(false);
    button->addEventListener(MouseEvent::MOUSE_DOWN, this,
                             [button] { button->gotoAndStop(labelFor(*button, "_down")); });
    button->addEventListener(MouseEvent::MOUSE_UP, this,
                             [this, button, action] { onReleased(*button, action); });
    constexpr std::size_t PLAIN_LABEL_COUNT = 6;
    if (button->currentLabels().size() > PLAIN_LABEL_COUNT) {
        button->addEventListener(MouseEvent::ROLL_OVER, this,
                                 [button] { button->gotoAndPlay(labelFor(*button, "_over")); });
        button->addEventListener(MouseEvent::ROLL_OUT, this,
                                 [button] { showSwitch(button, showsOn(*button)); });
    }
    return button;
}

void SettingsButtonsSetup::restoreQuality(MovieClip& button) {
    constexpr std::string_view KEY = "settingquality";
    auto& store = model::Model::instance().worldModel();
    if (store.getString(KEY).empty())
        store.setString(KEY, "On");

    const std::string setting = store.getString(KEY);
    // Any other text is logged and leaves both the button and the engine as they are.
    if (setting != "On" && setting != "Off")
        return Log::error("setButton passed bad params: " + button.name() + "," + setting);
    showSwitch(&button, setting == "On");
    setQuality(setting);
}

void SettingsButtonsSetup::onReleased(MovieClip& button, const Action& action) {
    // The state is read before the frame changes. From "_downOn", music_btn goes to "_upOff", the
    // engine gets "setSystemSettings music Off", and the action gets "Off".
    const bool on = !showsOn(button);
    showSwitch(&button, on);
    sendToEngine("setSystemSettings " + before(button.name(), "_") + " " + stateName(on));
    action(stateName(on));
}

void SettingsButtonsSetup::onWheel(MouseEvent& event) {
    constexpr double WHEEL_STEP = 0.05;
    // The wheel is heard on the whole stage, so a menu that is not on it must not zoom. A delta of
    // 0 counts as zooming in, and the engine is told nothing here.
    if (_buttons && _buttons->stage())
        UIZoom::instance().change(event.delta < 0 ? -WHEEL_STEP : WHEEL_STEP);
}

void SettingsButtonsSetup::toggleMenu() {
    if (!_toggleButton || !_slidingClip)
        return;
    _isOpen = !_isOpen;
    _toggleButton->gotoAndStop(_isOpen ? 2 : 1);
    // With an anchor of 40 and an offset of -216, the clip slides to -176 when opening and back to
    // 40 when closing.
    _slide.setup({_slidingClip.get(), &DisplayObject::y, &DisplayObject::setY}, Mutator::ELASTIC,
                 _anchorY + (_isOpen ? _offsetY : 0), _slideTime, true);
}

void SystemButtons::onCreated() {
    constexpr int SLIDE_MS = 500;
    _sprite = requireSkin("SystemBar_mc");
    const auto* hudSkin = HUD::instance().sprite();
    // The skin's own toggle is preferred to the settings button of the HUD's bottom bar. The same
    // sprite holds the buttons and slides, so the whole bar moves.
    if (auto* toggle = _sprite->findClip("toggle_btn"))
        _menu = create<SettingsButtonsSetup>(*toggle, *_sprite, *_sprite, 0, -216, SLIDE_MS);
    else if (auto* settings = hudSkin ? hudSkin->findClip("bottomBar_mc.settings_btn") : nullptr)
        _menu = create<SettingsButtonsSetup>(*settings, *_sprite, *_sprite, 0, -240, SLIDE_MS);
}

void SystemButtons::place(int x, int y) {
    const int left = x + 71 + (model::Model::instance().gameCode() == "talvorn" ? 50 : 0);
    const int top = _sprite->find("settingsButtons_mc") ? y - 60 : y;
    _sprite->setPosition(left, top);
    // The menu slides to positions counted from its anchor, so it must learn the new top. It is
    // null when neither button was found.
    if (_menu)
        _menu->updateAnchor(top);
}

void SystemButtons::updateSoundButtons() {
    const auto& sounds = sound::SoundManager::instance();
    showSwitch(_sprite->findClip("music_btn"), sounds.isMusicEnabled());
    showSwitch(_sprite->findClip("sound_btn"), sounds.isSoundEnabled());
}

} // namespace mirel::hud
