/*
 * Surrounds the game with what the device or desktop offers, and reacts when the application
 * leaves the foreground and returns. The common start picks the title screen, arranges the social
 * features and installs the loading; the mobile start runs that first, then adds measurement, the
 * platform's managers, console commands and, after a delay, notifications. The managers live in
 * the shared NativeBridge, so the handlers look the notifications manager up there whenever they
 * need it. On the way back the common handler runs before the mobile and platform ones, while on
 * the way out the mobile work comes first, because the common handler may end the application.
 */
#include "shell/NativeShell.h"

#include "core/localserver/CommandQueue.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Network.h"
#include "engine/console/Diagnostics.h"
#include "engine/loading/ExternalLoadingScreenMovie.h"
#include "extensions/ComScore.h"
#include "extensions/WrenloExtensionContext.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/module/settings/SettingsPopup.h"
#include "game/module/social/KPLXManager.h"
#include "game/module/social/KPLXPhotoCache.h"
#include "game/module/social/RWTManager.h"
#include "game/module/social/SocialConnectionManager.h"
#include "hud/HUD.h"
#include "iso/world/WorldLoader.h"
#include "loading/AssetCache.h"
#include "loading/WebConnectionTester.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/ExtensionContext.h"
#include "platform/Time.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/native/AnalyticsHalf.h"
#include "platform/native/NotificationsHalf.h"
#include "platform/native/StandInStore.h"
#include "shell/AuthenticationManager.h"
#include "shell/DesktopHostPage.h"
#include "shell/FrontController.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/nativebridge/android/MonetizationManagerAndroid.h"
#include "system/nativebridge/burstly/BurstlyManagerMobile.h"
#include "system/nativebridge/common/BaseNotificationManager.h"
#include "system/nativebridge/ios/MonetizationManagerIOS.h"
#include "system/nativebridge/tapjoy/TapJoyManager.h"
#include "system/nativebridge/uatracking/UATrackingManagers.h"
#include "system/sound/SoundManager.h"
#include "system/ui/ErrorPopup.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIRegistry.h"

namespace mirel::shell {

using model::Model;
using platform::Application;

// With the setting on, a device on iOS 5 still gets no social features; one on iOS 6 does. Other
// platforms are not held to a version.
constexpr int FIRST_SOCIAL_IOS_VERSION = 6;

// Relies on `Mirel_Mobile::launch` having loaded the built-in movies and stored the configuration.
// The log level comes first, so that it already applies to what the later steps log.
void NativeShell::init() {
    Log::setLevel(Properties::instance().setting("logLevel"));
    chooseTitleScreen();
    ui::UIRegistry::instance().registerSkin(BUILT_IN_SKINS, {});
    startSocialFeatures();
    installLoading();

    Application::instance().addEventListener(Application::DEACTIVATE, this, &NativeShell::onDeactivate);
    Application::instance().addEventListener(Application::ACTIVATE, this, &NativeShell::onActivate);
    // After every window and mode, each of which takes the key for itself.
    constexpr int AFTER_ALL_OTHERS = -1;
    display::Stage::instance().addEventListener(display::KeyboardEvent::KEY_DOWN, this, &NativeShell::onBackKey,
                                                AFTER_ALL_OTHERS);
}

// Offers to quit, but only when no window manager has an active window. With a window open the
// event is left untouched, neither cancelled nor stopped.
void NativeShell::onBackKey(display::KeyboardEvent& key) {
    if (key.keyCode != display::Keyboard::BACK)
        return;
    const auto managers = ui::ModalWindowManager::all();
    if (std::ranges::any_of(managers, [](const auto* manager) { return manager->activeWindow() != nullptr; }))
        return;
    // Both calls come before the notice is looked up, so the key counts as handled here even when
    // there is no notice to show.
    key.preventDefault();
    key.stopImmediatePropagation();
    const auto* notice = Model::instance().noticeCodec().find("EXIT_CONSENT");
    if (!notice)
        return Log::warn("AndroidShell:: No NoticeType for EXIT_CONSENT");
    create<ui::ExitConsentPopup>(notice, true);
}

void NativeShell::chooseTitleScreen() {
    const std::string locale = Model::instance().locale();
    // The first two characters of the locale name the movie: "de_DE" looks for "titlescreen_de".
    std::string titleScreen = "titlescreen_" + slice(locale, 0, 2);
    if (!display::MovieLibrary::instance().has(titleScreen)) {
        Log::error("NativeShell::supportAutoOrient::languange not officially supported:" + locale);
        // The fallback changes the model's locale as well as the picture, so whatever reads the
        // locale from then on agrees with the English title screen.
        Model::instance().setLocale("en_US");
        titleScreen = "titlescreen_en";
    }
    engine::Network::instance().params.MOVIE_SPRITE_CLASS.set(titleScreen);
    // The first loading screen shows it once the shell has settled; until then the frames are idle.
    engine::ExternalLoadingScreenMovie::makeAhead(titleScreen);
}

void NativeShell::startSocialFeatures() {
    const auto& properties = Properties::instance();
    // The text "true" alone: the connection manager reads the setting the same way.
    const bool wanted = game::SocialConnectionManager::instance().isKPLXEnabled();
    const bool possible = !properties.oniOS() || properties.getIOSMajorVersion() >= FIRST_SOCIAL_IOS_VERSION;

    game::SocialConnectionManager::instance().socialFeaturesEnabled = wanted && possible;
    // The SDK is not started here: it waits until the login has finished getting its auth token,
    // which then calls `startSocialSdk`.
    if (wanted && possible)
        AuthenticationManager::instance().addGetAuthTokenFinishCallback({this, &NativeShell::startSocialSdk});

    if (wanted)
        game::KPLXManager::instance().once(Event::COMPLETE, this, &NativeShell::startInstallAttribution);
    else
        startInstallAttribution();
}

// The server address and the two identifiers are assigned before `init()`, so that it finds them
// set. The photo cache is handed over afterwards.
void NativeShell::startSocialSdk() {
    const auto& properties = Properties::instance();
    auto& sdk = game::KPLXManager::instance();
    sdk.KPLX_SERVER_URL = properties.setting("KPLXServerURL");
    sdk.FACEBOOK_APP_ID = properties.setting("KPLXFacebookAppID");
    sdk.RWT_GAME_ID = properties.setting("KPLXRWTGameID");
    sdk.init();
    sdk.setKPLXPhotoCache(std::make_shared<game::KPLXPhotoCache>());
}

void NativeShell::installLoading() {
    using namespace loading;

    // A reference to the model's own options, so the values written here are also what others see
    // who read them from the model.
    CmsOptions& options = Model::instance().cmsOptions();
    options.manifestUrl = Properties::instance().setting("manifest_url");
    // The current directory is passed as the fallback, so a configuration without "cdn_dir" leaves
    // it as it was.
    options.cdnDir = Properties::instance().appConfig()["cdn_dir"].toText(options.cdnDir);
    CMSManifestController::instance()
        .tryRegisterManifestClasses<LocalCacheFileManifest, CmsApiFileManifestLoader>(options);
    XResourceLoader::setPersistentCache(&AssetCache::instance());
    vexlin::ServerCommunicationManager::instance().setConnectionTester(&WebConnectionTester::instance());
}

// A setting of 1800 sets the timer to half an hour. Zero, a negative number or one that is not a
// number fails the comparison and leaves the timer unarmed.
void NativeShell::armRestart() {
    const double seconds = Properties::instance().appConfig()["retartGameSeconds"].toNumber();
    if (seconds > 0)
        _restartTimer.resetWithTime(seconds * 1s);
}

void NativeShell::onDeactivate() {
    Model::instance().soundManager().setAppBackgrounded(true);

    // Both call for a fresh start, and this is when the player will mind it least.
    const bool desynced = vexlin::ServerCommunicationManager::instance().context().isDesynced();
    // A desynced session ends even while commands are running. A restart that is merely due waits
    // for a quiet queue: if the queue is busy now, the application stays, and the next
    // deactivation asks again.
    if (desynced || (_restartDue && !localserver::CommandQueue::instance().isBusy()))
        Application::instance().exit();
}

void NativeShell::onActivate() {
    Model::instance().soundManager().setAppBackgrounded(false);
    // A running game keeps its session, so only a login that failed is tried again.
    if (auto& login = AuthenticationManager::instance(); !login.userLoggedIn())
        login.onAppActivate();
}

void DesktopShell::init() {
    NativeShell::init();
    // An empty setting means that there is no host page, and then `RWTManager` is not started from
    // here either. With a page, it starts only after the page is attached.
    if (const auto page = Properties::instance().setting("hostPageUrl"); !page.empty()) {
        DesktopHostPage::instance().attach(page);
        game::RWTManager::instance().init();
    }
}

// The common start must run first: it sets the log level and installs the loading. Notifications
// come last and late, by way of the clock, so code that runs before the delay is over cannot count
// on this shell's manager being in the bridge.
void MobileShell::init() {
    NativeShell::init();
    armRestart();
    startMeasurement();
    installManagers();
    registerDeviceCommands();
    Clock::schedule({this, &MobileShell::installNotifications}, NOTIFICATIONS_DELAY);
}

// The application may have been activated during the delay, in which case `onActivate` has already
// put this platform's manager in place. The check keeps that one from being destroyed and built a
// second time.
void MobileShell::installNotifications() {
    if (!hasOwnNotificationsManager())
        replaceNotifications();
}

void MobileShell::replaceNotifications() {
    auto& bridge = nativebridge::NativeBridge::instance();
    // The old manager is told to shut down while the bridge still holds it. `current` is a plain
    // pointer and must not be used once the bridge has let go of the manager.
    if (auto* current = bridge.getNotificationsManager())
        current->destroy();
    // Emptied before the next line, so that the bridge has given up the old manager by the time
    // the new one is created.
    bridge.setNotificationsManager(nullptr);
    bridge.setNotificationsManager(newNotificationsManager());
    // If the model is ready, its completion event has already passed, so the restoring happens at
    // once; otherwise it waits for that event.
    if (Model::instance().ready())
        restoreNotifications();
    else
        Model::instance().once(Event::COMPLETE, this, &MobileShell::restoreNotifications);
}

void MobileShell::restoreNotifications() {
    // Asks the bridge again instead of remembering a manager, because the one that was current
    // when the listener was added may have been replaced before the model completed.
    if (auto* notifications = nativebridge::NativeBridge::instance().getNotificationsManager())
        notifications->restore();
}

void MobileShell::onActivate() {
    NativeShell::onActivate();
    replaceNotifications();
}

void MobileShell::onDeactivate() {
    auto* notifications = nativebridge::NativeBridge::instance().getNotificationsManager();
    const auto& constants = Model::instance().constantCodec();
    // A missing constant counts as consent; one that exists must read "true" in any mixture of
    // cases. So "True" lets the notifications go out, and "0" or an empty text holds them back.
    const auto* wanted = constants.find(localNotificationsConstant());
    if (notifications && notifications->enabled() && !notifications->localNotificationsSent() &&
        Model::instance().ready() && (!wanted || toLower(wanted->string) == "true"))
        notifications->startLocalNotifications();
    // Last, because this call may exit the application, and the local notifications have to be
    // started before that.
    NativeShell::onDeactivate();
}

void MobileShell::registerDeviceCommands() {
    engine::Diagnostics::registerCommand("store", engine::Diagnostics::Argument::Optional,
                                         {this, &MobileShell::storeCommand},
                                         "The device store's unfinished payments; with confirm, cancel or fail, answers its sheet");
    engine::Diagnostics::registerCommand("notifications", engine::Diagnostics::Argument::None,
                                         {this, &MobileShell::notificationsCommand},
                                         "What the device has scheduled, and whether the game sends notifications");
    engine::Diagnostics::registerCommand("analytics", engine::Diagnostics::Argument::None,
                                         {this, &MobileShell::analyticsCommand},
                                         "The last mobile analytics events that the device holds");
}

std::string MobileShell::analyticsCommand(const std::string&) {
    constexpr std::size_t SHOWN = 8;
    const auto* half = platform::NativeExtensions::instance().half<platform::native::AnalyticsHalf>(
        platform::native::AnalyticsHalf::EXTENSION_ID);
    if (!half || !half->started())
        return "the device's analytics have not started";
    const auto& queued = half->queued();
    Strings lines{fmt::format("{} events waiting, {} sent", queued.size(), half->sent().size())};
    // Shows the newest events only: with 20 queued it starts at index 12, with 5 it starts at the
    // beginning. The size is tested first because stepping back 8 from the end of a shorter queue
    // would leave its range.
    for (auto event = queued.size() > SHOWN ? queued.end() - SHOWN : queued.begin(); event != queued.end(); ++event)
        lines.push_back(event->scope + " " + toJson(event->details));
    return join(lines, "\n");
}

std::string MobileShell::notificationsCommand(const std::string&) {
    const auto* manager = nativebridge::NativeBridge::instance().getNotificationsManager();
    Strings lines{fmt::format("notifications are {}", manager && manager->enabled() ? "on" : "off")};
    const auto* half = platform::NativeExtensions::instance().half<platform::native::NotificationsHalf>(
        platform::native::NotificationsHalf::EXTENSION_ID);
    // Without the device's half the loop runs over an empty list, and the answer is just the line
    // that says on or off.
    for (const auto& notification : half ? half->scheduled() : std::vector<platform::native::ScheduledNotification>{}) {
        // Both times are in milliseconds, so a notification due 90,400 ms from now is shown as 90
        // s. One whose time has passed but is still listed shows a negative number.
        lines.push_back(fmt::format("in {} s: {}", toText(std::round((notification.due - platform::Time::epochMs()) / 1000)),
                                    notification.body));
    }
    return join(lines, "\n");
}

std::string MobileShell::storeCommand(const std::string& argument) {
    using platform::native::SheetAnswer;
    auto& store = platform::native::StandInStore::instance();
    // With an argument the command acts on the payment sheet and returns; without one it changes
    // nothing and lists the state.
    if (!argument.empty()) {
        const std::pair<const char*, SheetAnswer> answers[] = {
            {"confirm", SheetAnswer::CONFIRM}, {"cancel", SheetAnswer::CANCEL}, {"fail", SheetAnswer::FAIL}};
        // `argument` is a std::string, so the names are compared by their text, not by pointer.
        // Case counts: "Confirm" is not found and gets the usage line.
        const auto* found = std::ranges::find(answers, argument, &std::pair<const char*, SheetAnswer>::first);
        if (found == std::end(answers))
            return "store takes confirm, cancel or fail";
        return store.answerSheet(found->second) ? "answered" : "the store shows no sheet";
    }
    Strings lines{store.sheetIsOpen() ? "a payment sheet is open" : "no payment sheet"};
    for (const auto& transaction : store.transactions())
        lines.push_back(transaction.id + " " + transaction.productId + " not finished");
    return join(lines, "\n");
}

void MobileShell::startMeasurement() {
    const auto& properties = Properties::instance();
    // Only two identifiers exist here, so any platform that is not iOS takes the Android one.
    extensions::WrenloExtensionContext::instance().crittercism().init(
        properties.setting(properties.oniOS() ? "crittercismAppID-ios" : "crittercismAppID-android"));
    extensions::ComScoreManager::instance().init();
}

void IOSShell::installManagers() {
    auto& bridge = nativebridge::NativeBridge::instance();
    const auto& properties = Properties::instance();
    auto offers = create<nativebridge::TapJoyManagerIOS>();
    bridge.setTapjoyManager(offers);
    offers->init(properties.setting("tapJoyAppID-ios"), properties.setting("tapJoySecret-ios"));
    // Below this version neither manager is set, and the bridge keeps whatever it already holds
    // for both.
    if (properties.getIOSMajorVersion() >= FIRST_TRACKED_IOS_VERSION) {
        bridge.setBurstlyManager(create<nativebridge::BurstlyManagerMobile>());
        bridge.setUATrackingManager(std::make_shared<nativebridge::UATrackingManagerIOS>());
    }
    Clock::schedule({this, [] { extensions::WrenloExtensionContext::instance().initMuteSwitch(); }}, NOTIFICATIONS_DELAY);

    auto& world = vexlin::ServerCommunicationManager::instance().worldLoader();
    // The loaded event is not worth waiting for once the player is there, so the store is
    // installed at once in that case. `AndroidShell` does not wait for the player and sets its
    // monetization manager straight away.
    if (world.playerLoaded())
        installStore();
    else
        world.once(iso::WorldLoader::PLAYER_LOADED, this, &IOSShell::installStore);
}

void IOSShell::installStore() {
    nativebridge::NativeBridge::instance().setMonetizationManager(create<nativebridge::MonetizationManagerIOS>());
}

std::shared_ptr<nativebridge::INotificationsManager> IOSShell::newNotificationsManager() const {
    return create<nativebridge::NotificationsManagerIOS>();
}

// The cast tells this platform's manager from one of another type. It yields null for an empty
// bridge too, so having no manager and having a foreign one both lead `installNotifications` to
// put in a new one.
bool IOSShell::hasOwnNotificationsManager() const {
    const auto* current = nativebridge::NativeBridge::instance().getNotificationsManager();
    return dynamic_cast<const nativebridge::NotificationsManagerIOS*>(current) != nullptr;
}

std::shared_ptr<nativebridge::INotificationsManager> AndroidShell::newNotificationsManager() const {
    return create<nativebridge::NotificationsManagerDROID>();
}

// The Android counterpart: an empty bridge or a manager of another type gives false.
bool AndroidShell::hasOwnNotificationsManager() const {
    const auto* current = nativebridge::NativeBridge::instance().getNotificationsManager();
    return dynamic_cast<const nativebridge::NotificationsManagerDROID*>(current) != nullptr;
}

void IOSShell::onActivate() {
    MobileShell::onActivate();
    // Repeats on each return what `installManagers` schedules once after the start.
    extensions::WrenloExtensionContext::instance().initMuteSwitch();
}

void AndroidShell::installManagers() {
    auto& bridge = nativebridge::NativeBridge::instance();
    auto& device = extensions::WrenloExtensionContext::instance();
    const auto& properties = Properties::instance();
    bridge.setMonetizationManager(create<nativebridge::MonetizationManagerAndroid>());
    bridge.setBurstlyManager(create<nativebridge::BurstlyManagerMobile>());
    auto offers = create<nativebridge::TapJoyManagerAndroid>();
    bridge.setTapjoyManager(offers);
    offers->init(properties.setting("tapJoyAppID-android"), properties.setting("tapJoySecret-android"));
    bridge.setUATrackingManager(std::make_shared<nativebridge::UATrackingManagerDROID>());
    bridge.isBrowserAvailable = device.isBrowserAvailable();
    // Without a context no listener is added, so `onDeviceStatus` is not called from it; the rest
    // of the setup goes on.
    if (auto* context = extensions::WrenloExtensionContext::currentContext())
        context->addEventListener(platform::StatusEvent::STATUS, this, &AndroidShell::onDeviceStatus);
    device.initHeadsetPlug();
    vexlin::ServerCommunicationManager::instance().worldLoader().once(iso::WorldLoader::PLAYER_LOADED, this,
                                                                      &AndroidShell::checkVideo);
}

void AndroidShell::onActivate() {
    MobileShell::onActivate();
    // Asked again on each return, because the player may have installed, removed or disabled a
    // browser while the game was in the background.
    nativebridge::NativeBridge::instance().isBrowserAvailable =
        extensions::WrenloExtensionContext::instance().isBrowserAvailable();
}

// The level arrives as text. For the ringer, "true" gives full volume and anything else silence;
// for the headset only "true" leads to action, and other codes are ignored.
void AndroidShell::onDeviceStatus(platform::StatusEvent& status) {
    if (status.code == "AudioManager.RingerModeReceived")
        platform::Audio::instance().setGlobalVolume(status.level == "true" ? 1 : 0);
    else if (status.code == "Action.HeadsetUnplugReceived" && status.level == "true")
        onHeadsetUnplugged();
}

// Turns music and effects off when the headset is pulled, then opens the settings so that the
// player sees it and can turn them on again. Nothing happens before the model is ready, as the
// player's data is needed below, or when both are off already.
void AndroidShell::onHeadsetUnplugged() {
    auto& model = Model::instance();
    auto& sound = model.soundManager();
    if (!model.ready() || !(sound.isMusicEnabled() || sound.isSoundEnabled()))
        return;
    auto& hud = hud::HUD::instance();
    const auto* windows = FrontController::instance().windowManager();
    // A settings window that is already open is closed here and opened anew at the end, after both
    // values have changed. The cast gives null when no window is active, so other windows are left
    // alone.
    if (windows && dynamic_cast<const game::SettingsPopup*>(windows->activeWindow()))
        hud.closeWindow();
    auto& clientData = model.playerData().clientData();
    clientData.setStringData(sound::SoundManager::MUSIC_ENABLED_PROP, "false");
    clientData.setStringData(sound::SoundManager::SFX_ENABLED_PROP, "false");
    // This is the flag that `onDeactivate` sets, used here while the game is in front; the next
    // `onActivate` clears it. The two stored settings stay "false" regardless.
    sound.setAppBackgrounded(true);
    hud.openModalWindow("SETTINGS", "SETTINGS_TAB");
}

void AndroidShell::checkVideo() {
    // When the device gives no graphics information, video counts as unsupported. The test for it
    // has to stand before the text is read.
    const auto graphics = extensions::WrenloExtensionContext::instance().getOpenGLInfo();
    // A software renderer ("sample") cannot keep up with video.
    nativebridge::NativeBridge::instance().supportsVideo = graphics && !contains(*graphics, "sample");
}

} // namespace mirel::shell
