#include "platform/native/AdsHalves.h"

#include "platform/display/Display.h"
#include "platform/native/DeviceLook.h"

#include <fmt/format.h>

namespace mirel::platform::native {

using namespace display;

namespace {

constexpr double WALL_WIDTH = 620;
constexpr double WALL_HEIGHT = 360;
constexpr double BANNER_WIDTH = 468;
constexpr double BANNER_HEIGHT = 60;
constexpr const char* DISPLAY_AD_TEXT = "Seeds for every bed, from the valley's nursery";
constexpr double DISPLAY_AD_WIDTH = 420;
constexpr double DISPLAY_AD_HEIGHT = 50;

NativeMethod nothing() {
    return [](ExtensionContext&, const NativeArguments&) { return Value(); };
}

void release(std::shared_ptr<Sprite>& sprite) {
    sprite->removeFromParent();
    releaseAtFrameEnd(std::move(sprite));
}

} // namespace

NativeMethods OfferWallHalf::methods() {
    const auto keep = [this](std::string OfferWallHalf::*member) {
        return [half = Weak<OfferWallHalf>(this), member](ExtensionContext&, const NativeArguments& arguments) {
            if (half)
                half.get()->*member = nativeValue(arguments, 0).toText();
            return Value();
        };
    };
    const auto report = [](const char* code) {
        return [code](ExtensionContext& context, const NativeArguments&) {
            context.dispatchStatusEventAsync(code, "");
            return Value();
        };
    };
    return {{"connect", bind(&OfferWallHalf::connect)},
            {"setUserId", keep(&OfferWallHalf::_userId)},
            {"setOfferNetwork", keep(&OfferWallHalf::_network)},
            {"setLoggingEnabled", nothing()},
            {"setTransitionEffect", nothing()},
            {"showOffers", bind(&OfferWallHalf::showOffers)},
            {"getFullScreenAd", report("TJ_GET_FULLSCREEN_AD")},
            {"showFullScreenAd", report("TJ_VIEW_CLOSED")},
            {"getDailyRewardAd", report("TJ_GET_DAILY_REWARD_AD_FAILED")},
            {"showDailyRewardAd", report("TJ_VIEW_CLOSED")},
            {"getDisplayAd", [](ExtensionContext& context, const NativeArguments&) {
                 context.dispatchStatusEventAsync(
                     "TJ_GET_DISPLAY_AD", toJson(Value::map({{"text", DISPLAY_AD_TEXT},
                                                             {"width", DISPLAY_AD_WIDTH},
                                                             {"height", DISPLAY_AD_HEIGHT}})));
                 return Value();
             }}};
}

Value OfferWallHalf::connect(ExtensionContext&, const NativeArguments& arguments) {
    _appId = nativeValue(arguments, 0).toText();
    _secret = nativeValue(arguments, 1).toText();
    return true;
}

Value OfferWallHalf::showOffers(ExtensionContext& context, const NativeArguments&) {
    if (_wall || _network.empty()) {
        context.dispatchStatusEventAsync("TJ_SHOW_OFFERWALL_FAILED", "");
        return {};
    }
    auto& stage = Stage::instance();
    _wall = look::shade(WALL_NAME);
    auto& panel = look::panel(*_wall, WALL_WIDTH, WALL_HEIGHT);
    look::text(panel, "Earn gems with offers", 24, look::INK, true).setPosition(24, 40);
    double y = 100;
    for (const Offer& offer : OFFERS) {
        look::text(panel, offer.title, 18, look::INK).setPosition(24, y + 14);
        showOffer(panel, offer, y);
        y += 76;
    }
    look::button(panel, "close_btn", "Close", false, (WALL_WIDTH - look::BUTTON_WIDTH) / 2,
                 WALL_HEIGHT - look::BUTTON_HEIGHT - 20)
        .addEventListener(MouseEvent::CLICK, this, [this] { closeWall(); });
    stage.addChild(_wall);
    return {};
}

void OfferWallHalf::showOffer(Sprite& panel, const Offer& offer, double y) {
    const double x = WALL_WIDTH - look::BUTTON_WIDTH - 24;
    if (_done.contains(offer.id)) {
        auto& done = panel.addNew<Sprite>();
        done.setName(fmt::format("{}_done", offer.id));
        done.setPosition(x, y);
        done.graphics().beginFill(0xE5E5EA).drawRoundRect(0, 0, look::BUTTON_WIDTH, look::BUTTON_HEIGHT, 26);
        auto& label = look::text(done, "Done", 20, look::GREY, true);
        label.setName("label_txt");
        label.setPosition((look::BUTTON_WIDTH - label.width()) / 2, (look::BUTTON_HEIGHT - label.height()) / 2);
        return;
    }
    look::button(panel, fmt::format("{}_btn", offer.id),
                 fmt::format(fmt::runtime(look::words("Earn {} gems")), offer.gems), true, x, y)
        .addEventListener(MouseEvent::CLICK, this, [this, id = std::string(offer.id)] { completeOffer(id); });
}

bool OfferWallHalf::completeOffer(std::string_view offerId) {
    const auto* offer = std::ranges::find(OFFERS, offerId, &Offer::id);
    if (!_wall || offer == std::end(OFFERS) || _done.contains(offer->id) || _reporting.contains(offer->id))
        return false;
    // The offer network hears of it with the application's credentials, and credits the player at the server
    // with what the offer pays, once.
    HttpRequest request(_network + "/complete");
    request.method = "POST";
    request.user = _appId;
    request.password = _secret;
    request.contentType = "application/json";
    request.body = toJson(Value::map({{"userId", _userId}, {"offer", offer->id}}));
    _reporting.insert(offer->id);
    _reports.push_back(Http::instance().start(
        request, {this, [this, offer](HttpResponse& response) { offerReported(*offer, response.status); }}));
    return true;
}

void OfferWallHalf::offerReported(const Offer& offer, int status) {
    _reporting.erase(offer.id);
    // Credited now or before: either way the offer has paid. Anything else may be tried again.
    if (status != 200 && status != 409)
        return;
    _done.insert(offer.id);
    if (!_wall)
        return;
    auto* panel = _wall->getChildByName<Sprite>("panel");
    auto* button = panel ? panel->getChildByName(fmt::format("{}_btn", offer.id)) : nullptr;
    if (!button)
        return;
    const double y = button->y();
    button->removeFromParent();
    showOffer(*panel, offer, y);
}

bool OfferWallHalf::closeWall() {
    if (!_wall)
        return false;
    release(_wall);
    reportToAll("TJ_VIEW_CLOSED", "");
    return true;
}

NativeMethods BannerAdsHalf::methods() {
    return {{"init", nothing()},
            {"initZone",
             [half = Weak<BannerAdsHalf>(this)](ExtensionContext&, const NativeArguments& arguments) {
                 if (half)
                     half->_zoneKinds[nativeValue(arguments, 0).toText()] = nativeValue(arguments, 1).toText();
                 return Value();
             }},
            {"showZone", bind(&BannerAdsHalf::showZone)},
            {"hideZone", bind(&BannerAdsHalf::hideZone)},
            {"isCached",
             [half = Weak<BannerAdsHalf>(this)](ExtensionContext&, const NativeArguments& arguments) {
                 return Value(half && half->_cached.contains(nativeValue(arguments, 0).toText()));
             }},
            {"cacheZone",
             [half = Weak<BannerAdsHalf>(this)](ExtensionContext&, const NativeArguments& arguments) {
                 if (half)
                     half->_cached.insert(nativeValue(arguments, 0).toText());
                 return Value();
             }},
            {"setUserInfo", nothing()}};
}

Value BannerAdsHalf::showZone(ExtensionContext&, const NativeArguments& arguments) {
    const std::string zone = nativeValue(arguments, 0).toText();
    const auto kind = _zoneKinds.find(zone);
    if (kind == _zoneKinds.end())
        return {};
    auto& stage = Stage::instance();
    if (kind->second == "interstitial") {
        if (_interstitial)
            return {};
        _interstitial = look::shade(INTERSTITIAL_NAME);
        auto& panel = look::panel(*_interstitial, 520, 300);
        look::text(panel, "Advertisement", 24, look::INK, true).setPosition(24, 40);
        look::text(panel, "A word from a sponsor of this device.", 17, look::GREY).setPosition(24, 90);
        look::button(panel, "close_btn", "Close ad", true, (520 - look::BUTTON_WIDTH) / 2, 300 - look::BUTTON_HEIGHT - 24)
            .addEventListener(MouseEvent::CLICK, this, [this] { closeInterstitial(); });
        stage.addChild(_interstitial);
        return {};
    }
    if (_banner)
        release(_banner);
    ++bannersShown;
    _banner = look::advert(BANNER_NAME, fmt::format(fmt::runtime(look::words("Banner {}: gardening tools for every season")), bannersShown),
                           BANNER_WIDTH, BANNER_HEIGHT);
    const double scale = look::scale();
    _banner->setScale(scale);
    _banner->setPosition((stage.stageWidth() - BANNER_WIDTH * scale) / 2, stage.stageHeight() - (BANNER_HEIGHT + 4) * scale);
    stage.addChild(_banner);
    return {};
}

Value BannerAdsHalf::hideZone(ExtensionContext&, const NativeArguments& arguments) {
    if (_zoneKinds[nativeValue(arguments, 0).toText()] != "interstitial" && _banner)
        release(_banner);
    return {};
}

bool BannerAdsHalf::closeInterstitial() {
    if (!_interstitial)
        return false;
    release(_interstitial);
    reportToAll("INTERSTITIAL_WILL_DISMISS", "");
    return true;
}

} // namespace mirel::platform::native
