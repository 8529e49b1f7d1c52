#pragma once

#include "platform/ExtensionContext.h"
#include "platform/Http.h"

#include <set>

namespace mirel::display {
class Sprite;
}

namespace mirel::platform::native {

/// The offer wall: advertisers' offers that earn the player currency. The wall is drawn over the game, marked
/// as the device's; an offer completed there is reported to the offer network, which credits the player at
/// the game server. Reports: "TJ_VIEW_CLOSED", "TJ_GET_FULLSCREEN_AD", "TJ_GET_DAILY_REWARD_AD_FAILED",
/// "TJ_SHOW_OFFERWALL_FAILED", and "TJ_GET_DISPLAY_AD" with the ad's {text, width, height} as JSON, which
/// the game places where it wants it (`look::advert`).
class OfferWallHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.mirel.extensions.offerWall";
    static constexpr const char* WALL_NAME = "deviceOfferWall";

    struct Offer {
        const char* id;
        const char* title;
        int gems;
    };
    static constexpr Offer OFFERS[] = {{"film", "Watch a film about bees", 2}, {"survey", "Answer a garden survey", 5}};

    bool wallIsOpen() const { return _wall != nullptr; }
    /// What the player does on the wall: completes an offer, or closes it. An offer that the network has
    /// credited shows as done, and takes no more taps.
    bool completeOffer(std::string_view offerId);
    bool closeWall();

protected:
    NativeMethods methods() override;

private:
    Value connect(ExtensionContext&, const NativeArguments& arguments);
    Value showOffers(ExtensionContext& context, const NativeArguments&);
    void showOffer(display::Sprite& panel, const Offer& offer, double y);
    void offerReported(const Offer& offer, int status);

    std::string _appId;
    std::string _secret;
    std::string _userId;
    std::string _network;
    std::shared_ptr<display::Sprite> _wall;
    std::vector<std::unique_ptr<HttpTransfer>> _reports;
    /// Offers by id: reported and not yet answered; credited by the network in this run.
    std::set<std::string, std::less<>> _reporting;
    std::set<std::string, std::less<>> _done;
};

/// Banner and interstitial ads, drawn over the game and marked as the device's. Zones are made with a kind
/// ("banner" or "interstitial"); a closed interstitial reports "INTERSTITIAL_WILL_DISMISS".
class BannerAdsHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.mirel.extensions.bannerAds";
    static constexpr const char* BANNER_NAME = "deviceBannerAd";
    static constexpr const char* INTERSTITIAL_NAME = "deviceInterstitialAd";

    bool bannerIsShown() const { return _banner != nullptr; }
    bool interstitialIsShown() const { return _interstitial != nullptr; }
    /// How many times a banner was shown, refreshes included.
    int bannersShown = 0;
    bool closeInterstitial();

protected:
    NativeMethods methods() override;

private:
    Value showZone(ExtensionContext& context, const NativeArguments& arguments);
    Value hideZone(ExtensionContext&, const NativeArguments& arguments);

    std::map<std::string, std::string, std::less<>> _zoneKinds;
    std::set<std::string> _cached;
    std::shared_ptr<display::Sprite> _banner;
    std::shared_ptr<display::Sprite> _interstitial;
};

} // namespace mirel::platform::native
