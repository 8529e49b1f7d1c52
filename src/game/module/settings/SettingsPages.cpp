/*
 * Fills the tabs of the settings window: switches and language, the about links, the referral
 * store and the rolling credits. The pages do their setup in init, which may run again on the same
 * skin, so removing the notifications row and measuring the credits box both check whether they
 * were done before. The switches are driven by the SWITCHES table and share flip; the links share
 * showLink. The credits page moves a clipping rectangle over its text, and ends that motion in
 * exit.
 */
#include "game/module/settings/SettingsPages.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/NetParameter.h"
#include "foundation/Properties.h"
#include "foundation/Utilities.h"
#include "game/module/settings/SettingsModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/LocaleType.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/sound/SoundManager.h"
#include "system/ui/ErrorPopup.h"

#include <fmt/format.h>

#include <array>

namespace mirel::game {

using namespace display;
using hud::UIHelper::setFittedText;
using model::Model;
using nativebridge::NativeBridge;
using sound::SoundManager;

namespace {

// One on/off button: its clip, the client data key under which the choice is stored, the action
// logged for each direction, and how to read and change the setting. The functions are plain
// pointers, so the lambdas in the table can capture nothing.
struct Switch {
    const char* button;
    const char* clientDataKey;
    const char* onAction;
    const char* offAction;
    bool (*isOn)();
    void (*set)(bool on);
};

constexpr Switch SWITCHES[] = {
    {"onOff_music_btn", SoundManager::MUSIC_ENABLED_PROP, "music_true", "music_false",
     [] { return SoundManager::instance().isMusicEnabled(); },
     [](bool on) { SoundManager::instance().setMusicPlaying(on); }},
    {"onOff_sound_btn", SoundManager::SFX_ENABLED_PROP, "sound_on", "sound_off",
     [] { return SoundManager::instance().isSoundEnabled(); },
     [](bool on) { SoundManager::instance().setSoundPlaying(on); }},
    {"onOff_notifications_btn", NativeBridge::NOTIFICATIONS_ENABLED_PROP, "notifications_on",
     "notifications_off",
     [] {
         // Without a notifications manager the switch reads as off, and setting it does nothing.
         const auto* notifications = NativeBridge::instance().getNotificationsManager();
         return notifications && notifications->enabled();
     },
     [](bool on) {
         if (auto* notifications = NativeBridge::instance().getNotificationsManager())
             notifications->setEnabled(on);
     }},
};

/// A row of the page: its card, and the switch that stands on it.
struct Row {
    const char* card;
    // Null for a row without a switch. The language button sits inside its card and moves with it.
    const char* control;
};

/// The rows that every device shows, from the top, and the one below them that only a device with
/// notifications does.
constexpr std::array<Row, 3> KEPT_ROWS{
    {{"music_mc", "onOff_music_btn"}, {"sound_mc", "onOff_sound_btn"}, {"language_mc", nullptr}}};
constexpr Row NOTIFICATIONS_ROW{"notifications_mc", "onOff_notifications_btn"};

// Applies the opposite of the current setting and stores it in the client data as "true" or
// "false". The frames "On_go" and "Off_go" play the change, while init stops on "On" or "Off" to
// show a state without one.
void flip(const Switch& setting, MovieClip& button) {
    const bool on = !setting.isOn();
    button.gotoAndPlay(on ? "On_go" : "Off_go");
    setting.set(on);
    model::player().clientData().setStringData(setting.clientDataKey, on ? "true" : "false");
    hud::playSound(on ? sound::SoundConst::BUTTON_CLICK : sound::SoundConst::BUTTON_DISABLED_CLICK);
    logOptionsAction(on ? setting.onAction : setting.offAction);
}

/// The constant for the player's language, else the English one.
std::string localizedLink(const std::string& key) {
    // Only the first two letters of the locale count: for "de_AT" and "PRIVACY_POLICY_LINK" the
    // key is "PRIVACY_POLICY_LINK_de".
    const std::string own = key + "_" + slice(Model::instance().locale(), 0, 2);
    return hud::constantText(Model::instance().constantCodec().contains(own) ? own : key + "_en");
}

Millis durationConstant(std::string_view key, Millis otherwise) {
    // The constant is read as a whole number of milliseconds; the fallback serves only when the
    // key is missing.
    return Model::instance().constantCodec().contains(key) ? Millis(toInt(parseInt(hud::constantText(key))))
                                                           : otherwise;
}

const hud::NoticeType* browserErrorNotice() {
    return Model::instance().noticeCodec().find("NOTICE_BROWSER_ERROR");
}

constexpr std::string_view CREDITS_BOX = "scroll_box";
constexpr std::string_view CREDITS_FIELD = "scroll_box.STRING_Credits_Lines";

} // namespace

void showBrowserError() {
    ui::ErrorPopup::show(browserErrorNotice());
}

void SettingsPage::init() {
    // A switch that would change nothing is no switch to show.
    if (!NativeBridge::instance().hasNotifications())
        dropNotificationsRow();
    for (const Switch& setting : SWITCHES) {
        if (auto* button = _skin.findClip(setting.button)) {
            button->gotoAndStop(setting.isOn() ? "On" : "Off");
            button->addEventListener(MouseEvent::CLICK, this, [&setting, button] { flip(setting, *button); });
        }
    }
    for (const char* socialLogin : {"text_fb_connect", "facebook_login_btn", "facebook_container_mc"})
        _skin.removeChild(_skin.find(socialLogin));
    showLanguage();
    Utilities::setDynamicText(_skin, true);
    logOptionsAction("settings_open");
}

/// The rows left move down by half a row, into the middle of the band that the four would share, rather than
/// stand above an empty one. The page filled again for a new language finds the row gone already.
void SettingsPage::dropNotificationsRow() {
    DisplayObject* card = _skin.find(NOTIFICATIONS_ROW.card);
    // A card counts only if it is found and also lies within the skin; otherwise the kept rows
    // would move down a second time.
    if (!card || !_skin.contains(*card))
        return;
    // Measured before the row is removed. With the language card at 300 and the notifications card
    // at 400, the kept rows move down by 50.
    const double halfStep = (card->y() - _skin.require(KEPT_ROWS.back().card).y()) / 2;
    for (const char* dropped : {NOTIFICATIONS_ROW.card, NOTIFICATIONS_ROW.control})
        _skin.removeChild(_skin.find(dropped));
    for (const Row& row : KEPT_ROWS) {
        for (const char* kept : {row.card, row.control}) {
            if (DisplayObject* object = kept ? _skin.find(kept) : nullptr)
                object->setY(object->y() + halfStep);
        }
    }
}

void SettingsPage::showLanguage() {
    const LocaleType& language =
        Model::instance().localizationCodec().getLocalizationType(Model::instance().locale());
    if (language.title)
        _skin.setChildHtml("language_mc.language_txt", language.title->toString());
    hud::loadIntoHolder(language.getIconURN(), _skin.findClip("language_mc.flag_mc"));
    hud::onClick(_skin, "language_mc.changeLanguagebtn", this,
                 [] { SettingsModule::instance().openLanguagePopup(); });
}

void AboutPage::init() {
    const auto& properties = shell::Properties::instance();
    Utilities::setDynamicText(_skin, true);
    setFittedText(_skin.findText("version_txt"), hud::textOf("About_Version") + ": " + properties.version);
    setFittedText(_skin.findText("uid_txt"), hud::textOf("About_Uid") + ": " +
                                                 escapeHtml(vexlin::VexlinContext::AUTHID().stringValue()));

    const std::string company = localizedLink("NORVANE_GO_LINK");
    showLink("link_txt", company, escapeHtml(company));
    showLink("txt_terms_link.terms_link_txt",
             localizedLink(properties.oniOS() ? "TERMS_OF_USE_LINK_IOS" : "TERMS_OF_USE_LINK"),
             hud::textOf("SETTINGS_TERMS_OF_USE"), " | ");
    showLink("txt_privacy_link.privacy_link_txt", localizedLink("PRIVACY_POLICY_LINK"),
             hud::textOf("SETTINGS_PRIVACY_POLICY"), " | ");
    showLink("txt_customer_link.customer_link_txt", hud::constantText("FORUM_PAGE_LINK"),
             hud::textOf("SETTINGS_FORUM"));
    logOptionsAction("about_open");
}

void AboutPage::showLink(std::string_view path, const std::string& address, const std::string& html,
                         std::string_view separator) {
    // Only the address is escaped here; html and separator go into the markup as they are, so a
    // caller must escape plain text itself.
    setFittedText(_skin.findText(path),
                  fmt::format("<a href=\"{}\">{}</a>{}", escapeHtml(address), html, separator));
    // The listener is added only when no browser is available, and answers the tap with the error
    // popup.
    if (!NativeBridge::instance().isBrowserAvailable)
        hud::onClick(_skin, path, this, [] { showBrowserError(); });
}

void MoreGamesPage::init() {
    Utilities::setDynamicText(_skin, true);
    // Without a browser no connection is tested; the error popup receives _returnHome instead, the
    // same step that onConnectionTested takes.
    if (!NativeBridge::instance().isBrowserAvailable)
        return ui::ErrorPopup::show(browserErrorNotice(), _returnHome);
    vexlin::ServerCommunicationManager::instance().connectionTester()->testConnection(
        {this, &MoreGamesPage::onConnectionTested}, "CONNECTION_REQUIRED");
}

void MoreGamesPage::onConnectionTested(bool connected) {
    // Called for either result, before the store is shown; only a working connection goes on to
    // the store and the log.
    _returnHome();
    if (!connected)
        return;
    services::QVETrackingFactory::getTracker().showReferralStore();
    logOptionsAction("moreGames_open");
}

void CreditsPage::init() {
    // The box grows with its text, so it is measured only once.
    if (auto& box = _skin.require(CREDITS_BOX); !box.scrollRect())
        box.setScrollRect(Rectangle{0, 0, box.width(), box.height()});
    // Needs the scroll rectangle set above, and puts the view back at the top when the page is
    // filled again.
    scrollTo(0);
    _skin.require<TextField>(CREDITS_FIELD).setAutoSize(AutoSize::CENTER);
    Utilities::setDynamicText(_skin, true);
    Clock::schedule({this, &CreditsPage::startScrolling},
                    durationConstant("CREDITS_SCROLL_PAUSE_DURATION", 2000ms));
}

void CreditsPage::startScrolling() {
    // How much of the text the box can't show. A text 900 high in a box of 300 scrolls by 600; one
    // of 250 gives -50, which is clamped to 0 so that the view stays put.
    const double overflow = _skin.require<TextField>(CREDITS_FIELD).textHeight() -
                            _skin.require(CREDITS_BOX).scrollRect()->height;
    // The getter reports 0 whatever the view's position, so the motion starts from the top; new
    // values go to scrollTo.
    const Property top(
        this, [] { return 0.0; }, &CreditsPage::scrollTo);
    _scroll.setup(top, Mutator::LINEAR, std::max(overflow, 0.0),
                  durationConstant("CREDITS_SCROLL_TOTAL_DURATION", 45000ms));
}

void CreditsPage::scrollTo(double top) {
    auto& box = _skin.require(CREDITS_BOX);
    // Only the top edge changes; width and height keep the size measured in init.
    Rectangle view = *box.scrollRect();
    view.y = top;
    box.setScrollRect(view);
}

void CreditsPage::exit() {
    _scroll.destroy();
    IActiveSettingsPage::exit();
}

} // namespace mirel::game
