/*
 * Drives banner, button and interstitial zones through a native extension that is addressed by
 * string commands. `init` checks the configuration and creates the extension, and the methods that
 * talk to it do nothing until that has succeeded. A shown banner keeps itself fresh with a timer
 * that reschedules itself until `hideBanner`, a new `init` or the destructor cancels it. Status
 * events from the extension run the interstitial callbacks, each of them once.
 */
#include "system/nativebridge/burstly/BurstlyManagerMobile.h"

#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "model/Model.h"
#include "model/content/ConstantCodec.h"
#include "platform/ExtensionContext.h"

namespace mirel::nativebridge {

namespace {

constexpr const char* BANNER_ADS_ID = "com.mirel.extensions.bannerAds";
constexpr const char* ZONE_BANNER = "banner";
constexpr const char* ZONE_BUTTON = "button";
constexpr const char* ZONE_INTERSTITIAL = "interstitial";

// Any nonzero value counts as bought. `showBanner` and `showInterstitial` ask this at each call,
// so a purchase takes effect at the next request without a new `init`.
bool hasBought() {
    return model::player().getScalar("IAP_PURCHASES") != 0;
}

// The list is emptied before the first callback runs. A callback may therefore register again: it
// lands in the fresh list, waits for the next event and does not disturb the loop.
void runOnce(std::vector<Callback<>>& listeners) {
    for (const auto& callback : std::exchange(listeners, {}))
        callback();
}

} // namespace

BurstlyManagerMobile::~BurstlyManagerMobile() {
    cancelRefresh();
}

// All checks come before the first change of state, so a call that fails with an error leaves an
// earlier successful setup running as it was. Each of the three ids must be a key in its own
// section of the platform's block.
void BurstlyManagerMobile::init(const std::string& bannerID, const std::string& interstitialZoneID,
                                const std::string& buttonID) {
    const auto& properties = shell::Properties::instance();
    const Value& config = properties.appConfig();
    if (!config.isMap())
        return Log::error("BurstlyManagerMobile.init(): No appconfig!");
    auto extension = platform::ExtensionContext::createExtensionContext(BANNER_ADS_ID);
    if (!extension)
        return Log::error("BurstlyManagerMobile.init(): Burstly is not supported on this platform!");
    const Value& block = config[properties.onAndroid() ? "burstly-android" : "burstly-ios"];
    if (!block.isMap() || !block.contains("banners") || !block.contains("interstitials") || !block.contains("buttons"))
        return Log::error("BurstlyManagerMobile.init(): No/Missing Burstly data for this platform!");
    if (!block["appID"].truthy())
        return Log::error("BurstlyManagerMobile.init(): AppID for this platform is null!");
    if (!block["banners"].contains(bannerID))
        return Log::error("BurstlyManagerMobile.init(): Banner ID - " + bannerID + " does not exist for this platform!");
    if (!block["interstitials"].contains(interstitialZoneID)) {
        return Log::error("BurstlyManagerMobile.init(): Interstitial ID - " + interstitialZoneID +
                          " does not exist for this platform!");
    }
    if (!block["buttons"].contains(buttonID))
        return Log::error("BurstlyManagerMobile.init(): Button ID - " + buttonID + " does not exist for this platform!");

    // From here on the setup is replaced. The old refresh is stopped first, then callbacks and the
    // banner flag of the previous setup are dropped.
    cancelRefresh();
    // The refresh time is in milliseconds. Without a constant row it is 30000, which reloads the
    // banner every 30 seconds.
    const auto* refresh = model::Model::instance().constantCodec().find("BANNER_AD_REFRESH");
    _bannerRefreshTime = refresh ? parseFloat(refresh->string) : DEFAULT_REFRESH_MS;
    _completeListeners.clear();
    _failureListeners.clear();
    _showingBanner = false;
    _appData = block;
    _burstlyInstance = std::move(extension);
    // Listening starts before the first command, so a status raised while the zones are being set
    // up is not missed.
    _burstlyInstance->addEventListener(platform::StatusEvent::STATUS, this, &BurstlyManagerMobile::onStatus);
    _burstlyInstance->call("init", {block["appID"]});
    _burstlyInstance->call("initZone", {Value(ZONE_BANNER), Value("banner"), block["banners"][bannerID]});
    // The button zone is set up with the type "banner" too; only its name and its id set it apart.
    _burstlyInstance->call("initZone", {Value(ZONE_BUTTON), Value("banner"), block["buttons"][buttonID]});
    _burstlyInstance->call("initZone",
                           {Value(ZONE_INTERSTITIAL), Value("interstitial"), block["interstitials"][interstitialZoneID]});
}

// An id of 0 means that no refresh is scheduled. The exchange resets the id while handing the old
// one to the clock, so repeated calls are harmless.
void BurstlyManagerMobile::cancelRefresh() {
    if (_timerID != 0)
        Clock::cancel(std::exchange(_timerID, 0));
}

void BurstlyManagerMobile::showBanner() {
    if (!_burstlyInstance || hasBought())
        return;
    _showingBanner = true;
    // A second window that asks for the banner must not leave a refresh behind that `hideBanner` misses.
    cancelRefresh();
    _timerID = Clock::schedule({this, &BurstlyManagerMobile::refresh}, Millis(static_cast<long>(_bannerRefreshTime)));
    _burstlyInstance->call("showZone", {Value(ZONE_BANNER)});
}

// Each run schedules the next and stores the new id, which keeps `cancelRefresh` able to stop the
// chain. The extension needs no null check: the timer is only started by `showBanner` after its
// own check, and the pointer is never reset afterwards.
void BurstlyManagerMobile::refresh() {
    _timerID = Clock::schedule({this, &BurstlyManagerMobile::refresh}, Millis(static_cast<long>(_bannerRefreshTime)));
    _burstlyInstance->call("showZone", {Value(ZONE_BANNER)});
}

// Does not ask `hasBought`, so a banner that was up before a purchase can still be taken down.
void BurstlyManagerMobile::hideBanner() {
    if (!_burstlyInstance)
        return;
    _showingBanner = false;
    cancelRefresh();
    _burstlyInstance->call("hideZone", {Value(ZONE_BANNER)});
}

// Answers false before a successful `init`, without calling the extension.
bool BurstlyManagerMobile::isInterstitialPreCached() const {
    return _burstlyInstance && _burstlyInstance->call("isCached", {Value(ZONE_INTERSTITIAL)}).truthy();
}

void BurstlyManagerMobile::cacheInterstitial() {
    if (_burstlyInstance)
        _burstlyInstance->call("cacheZone", {Value(ZONE_INTERSTITIAL)});
}

void BurstlyManagerMobile::showInterstitial() {
    if (_burstlyInstance && !hasBought())
        _burstlyInstance->call("showZone", {Value(ZONE_INTERSTITIAL)});
}

// The same infos go to all three zones, one command each. A call before `init` is dropped and not
// repeated later.
void BurstlyManagerMobile::setUserInfo(const Value& infos) {
    if (!_burstlyInstance)
        return;
    for (const char* zone : {ZONE_BANNER, ZONE_BUTTON, ZONE_INTERSTITIAL})
        _burstlyInstance->call("setUserInfo", {Value(zone), infos});
}

// An empty callback, or one added before a successful `init`, is ignored. A callback waits for one
// dismissal and is then forgotten; a new `init` discards those still waiting.
void BurstlyManagerMobile::addInterstitialCompleteCB(Callback<> callback) {
    if (_burstlyInstance && callback)
        _completeListeners.push_back(std::move(callback));
}

void BurstlyManagerMobile::addInterstitialFailureCB(Callback<> callback) {
    if (_burstlyInstance && callback)
        _failureListeners.push_back(std::move(callback));
}

// The completion callbacks run when the interstitial is about to close, not after it has gone.
// Other status codes are ignored.
void BurstlyManagerMobile::onStatus(platform::StatusEvent& event) {
    if (event.code == "INTERSTITIAL_WILL_DISMISS")
        runOnce(_completeListeners);
    else if (event.code == "INTERSTITIAL_DID_FAIL")
        runOnce(_failureListeners);
}

} // namespace mirel::nativebridge
