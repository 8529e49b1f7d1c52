/*
 * Connects the game to the native offer wall and its ads. Requests go out as named calls on the
 * extension, and the results come back later as status codes in onStatus(), which shows a fetched
 * ad or ends the silence. init() must come first, since the show methods only log an error without
 * an extension. The display ad also needs a container, and it is drawn by the game itself from the
 * description it receives.
 */
#include "system/nativebridge/tapjoy/TapJoyManager.h"

#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"
#include "platform/ExtensionContext.h"
#include "platform/display/Display.h"
#include "platform/native/DeviceLook.h"
#include "shell/AuthenticationManager.h"
#include "shell/QOrvMonetizationModule.h"
#include "system/sound/SoundManager.h"

namespace mirel::nativebridge {

namespace {

constexpr const char* OFFER_WALL_ID = "com.mirel.extensions.offerWall";

// Uses the switch for a backgrounded app: silence stops music and effects, and its end restores
// only what the player's settings allow.
void setSilent(bool silent) {
    model::Model::instance().soundManager().setAppBackgrounded(silent);
}

} // namespace

void TapJoyManager::init(const std::string& appID, const std::string& secret) {
    _extension = platform::ExtensionContext::createExtensionContext(OFFER_WALL_ID);
    // On a platform without the wall no listener or callback is registered, so onStatus() and
    // onAuthFinish() can use the extension without a check.
    if (!_extension)
        return Log::error("TapJoyManager.init(): the offer wall is not supported on this platform");
    _extension->call("connect", {Value(appID), Value(secret)});
    _extension->call("setOfferNetwork", {Value(shell::Properties::instance().setting("offerWallUrl"))});
    _extension->call("setLoggingEnabled", {Value(true)});
    _extension->call("setTransitionEffect", {Value("expand")});
    _extension->addEventListener(platform::StatusEvent::STATUS, this, &TapJoyManager::onStatus);
    // The user id is known only after authentication, so it is passed on from the callback.
    shell::AuthenticationManager::instance().addGetAuthTokenFinishCallback({this, &TapJoyManager::onAuthFinish});
}

void TapJoyManager::onAuthFinish() {
    const std::string userId = shell::AuthenticationManager::instance().userId();
    if (userId.empty())
        return Log::error("TapjoyManager.onAuthFinish, userID is null");
    _extension->call("setUserId", {Value(userId)});
}

void TapJoyManager::showOfferwall() {
    // Runs before the extension check, so a subclass that removes its display ad does so even when
    // no wall can open.
    removeDisplayAdFirst();
    if (!_extension)
        return Log::error("TapJoyManager.showOfferwall() _extension is null");
    Log::info("TapjoyManager, attempting to show offer wall");
    loading::WebConnectionTester::instance().testConnection({this, &TapJoyManager::onNetworkTested},
                                                            "CONNECTION_REQUIRED");
}

void TapJoyManager::onNetworkTested(bool connected) {
    Log::info(std::string("TapjoyManager, _onNetworkTestComplete connection is ") + (connected ? "true" : "false"));
    if (!connected)
        return;
    // The sound goes off before the wall is asked for. It comes back in onStatus(), when the view
    // closes or the wall fails to open; without a connection it is never switched off.
    setSilent(true);
    _extension->call("showOffers");
}

void TapJoyManager::showFullScreenAd() {
    if (!_extension)
        return Log::error("TapJoyManager.showFullScreenAd() _extension is null");
    // Only fetches the ad. Showing it is a second call, made when onStatus() hears that it has
    // arrived; the daily reward ad works the same way.
    _extension->call("getFullScreenAd");
}

void TapJoyManager::showDailyRewardAd() {
    if (!_extension)
        return Log::error("TapJoyManager.showDailyRewardAd() _extension is null");
    _extension->call("getDailyRewardAd");
}

void TapJoyManager::showDisplayAd() {
    if (!_extension)
        return Log::error("TapJoyManager.showDisplayAd() _extension is null");
    if (!_displayAdContainer)
        return Log::error("TapJoyManager.showDisplayAd() _displayAdContainer is null, please call setDisplayAdContainer");
    _extension->call("getDisplayAd");
}

void TapJoyManager::removeDisplayAd() {
    // The parent is compared because the ad may have been taken out already, or the container
    // exchanged since; only a present child is removed.
    if (_currDisplayAd && _displayAdContainer && _currDisplayAd->parent() == _displayAdContainer)
        _displayAdContainer->removeChild(*_currDisplayAd);
}

void TapJoyManager::placeDisplayAd(const std::string& description) {
    // The container may have been set to null between the request and the answer.
    if (!_displayAdContainer)
        return;
    removeDisplayAd();
    // A description that cannot be parsed becomes an empty map, so the fields are read from that
    // and nothing stops here.
    const Value ad = parseJson(description).valueOr(Value::map());
    _currDisplayAd = platform::native::look::advert("displayAd", ad["text"].toText(), ad["width"].toNumber(),
                                                    ad["height"].toNumber());
    _displayAdContainer->addChild(_currDisplayAd);
}

void TapJoyManager::onStatus(platform::StatusEvent& event) {
    if (event.code == "TJ_VIEW_CLOSED") {
        // Closing the wall is the moment to fetch what was earned; the sound returns afterwards.
        shell::QOrvMonetizationModule::instance().syncQOrvAndMonetization({}, true);
        setSilent(false);
    } else if (event.code == "TJ_GET_FULLSCREEN_AD") {
        removeDisplayAdFirst();
        _extension->call("showFullScreenAd");
    } else if (event.code == "TJ_GET_FULLSCREEN_AD_FAILED") {
        Log::warn("TapJoyManager - getFullScreenAd failed");
    } else if (event.code == "TJ_GET_DAILY_REWARD_AD") {
        removeDisplayAdFirst();
        _extension->call("showDailyRewardAd");
    } else if (event.code == "TJ_GET_DAILY_REWARD_AD_FAILED") {
        Log::warn("TapJoyManager - getDailyRewardAd failed");
    } else if (event.code == "TJ_GET_DISPLAY_AD") {
        // For this code the level of the event carries the description of the ad.
        placeDisplayAd(event.level);
    } else if (event.code == "TJ_SHOW_OFFERWALL_FAILED") {
        Log::warn("TapJoyManager - show offer wall failed");
        // No wall came up, so nothing will bring the sound back but this.
        setSilent(false);
    }
}

} // namespace mirel::nativebridge
