/*
 * Checks the values that the device services compute and what they answer on each platform.
 * Receipts, push payloads, retry delays and reminder days are compared with worked-out results,
 * without any service being contacted. The remaining tests ask for the device context or the
 * banner ads after choosing a platform through Device::manufacturer. The banner test also lets
 * time run, because a shown banner reloads itself.
 */
#include "extensions/WrenloExtensionContext.h"
#include "extensions/central/net/AutoRetryURLLoader.h"
#include "extensions/notifications/UrbanAirshipTokenProcessor.h"
#include "foundation/Properties.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"
#include "platform/Random.h"
#include "platform/native/AdsHalves.h"
#include "support/GameTest.h"
#include "system/nativebridge/android/MonetizationManagerAndroid.h"
#include "system/nativebridge/burstly/BurstlyManagerMobile.h"
#include "system/nativebridge/common/BaseNotificationManager.h"

namespace mirel::nativebridge {
namespace {

using extensions::iap::PurchaseItem;
using extensions::notifications::UrbanAirshipOptions;

class DeviceServicesTest : public GameTest {};

// Only the signed data matters to the receipt tests, so the other purchase fields are fixed.
PurchaseItem purchaseWith(std::string originalJson) {
    return PurchaseItem("gems", "GPA.12.34", "inapp", 1.7e12, 0, "com.jastrel.mirel", "", "token", "c2lnbg==",
                        std::move(originalJson));
}

TEST_F(DeviceServicesTest, TheAndroidReceiptIsJsonWhateverTheSignedDataHolds) {
    // Plain signed data reads exactly as the store's verification expects it.
    EXPECT_EQ(MonetizationManagerAndroid::receiptOf(purchaseWith(R"({"orderId":"GPA.1"})")),
              R"({"signature": "c2lnbg==", "signedData": "{\"orderId\":\"GPA.1\"}"})");
    // A backslash, and a raw line break and tab, which JSON does not allow unescaped inside a
    // string. Parsing the receipt must give back the same text, with no fields besides the two.
    for (const std::string& signedData : {std::string(R"({"a":"b\\c"})"), std::string("{\"a\":\"line\nbreak\t\"}")}) {
        const auto receipt = parseJson(MonetizationManagerAndroid::receiptOf(purchaseWith(signedData)));
        ASSERT_TRUE(receipt) << signedData;
        EXPECT_EQ((*receipt)["signedData"].toText(), signedData);
        EXPECT_EQ(receipt->size(), 2u);
    }
    // Only the first dot is replaced, and an id without a dot stays as it is.
    EXPECT_EQ(MonetizationManagerAndroid::recordIdOf("GPA.12.34"), "GPA_12.34");
    EXPECT_EQ(MonetizationManagerAndroid::recordIdOf("12345"), "12345");
}

TEST_F(DeviceServicesTest, ThePushPayloadHoldsWhatIsSetForThePlatform) {
    struct Case {
        const char* manufacturer;
        int badge;
        bool withTimezone;
        const char* payload; ///< null when the PUT has no body
    };
    // Quiet time is set in every row but makes no payload by itself, as the second row shows: it
    // needs a time zone or an iOS badge. A badge of -1 means none, while 0 is a real value and is
    // sent. Android leaves the badge of 3 out.
    const Case cases[] = {
        {"Mirel iOS", -1, true, R"({"quiettime":{"start":"22:00","end":"08:00"},"tz":"Europe/Berlin"})"},
        {"Mirel iOS", -1, false, nullptr},
        {"Mirel iOS", 0, false, R"({"badge":0,"quiettime":{"start":"22:00","end":"08:00"}})"},
        {"Mirel Android", 3, true, R"({"quiettime":{"start":"22:00","end":"08:00"},"tz":"Europe/Berlin"})"},
    };
    for (const auto& [manufacturer, badge, withTimezone, payload] : cases) {
        platform::Device::instance().manufacturer = manufacturer;
        UrbanAirshipOptions options;
        options.apiHost = "push.example.org";
        options.badgeNumber = badge;
        options.quietTimeStart = "22:00";
        options.quietTimeEnd = "08:00";
        if (withTimezone)
            options.timezone = "Europe/Berlin";
        EXPECT_EQ(options.hasPayload(), payload != nullptr) << manufacturer << badge;
        if (payload) {
            EXPECT_EQ(options.payloadToJson(), payload) << manufacturer << badge;
        }
        // Slash, plus and space in the token are percent-encoded, so that it stays a single path
        // segment. The segment before it depends on the platform.
        EXPECT_EQ(options.tokenizeApiUrl("a/b+c d"),
                  std::string("https://push.example.org/api/") + (contains(manufacturer, "iOS") ? "device_tokens" : "apids") +
                      "/a%2Fb%2Bc%20d/");
    }
    UrbanAirshipOptions local;
    local.apiHost = "127.0.0.1:8642";
    EXPECT_TRUE(local.apiEndpoint().starts_with("http://127.0.0.1:8642/api/")) << "only this machine goes without TLS";
    // Shows the first four characters and the length, and nothing of the rest.
    EXPECT_EQ(extensions::notifications::maskedSecret("0123456789abcdef"), "0123...(16 characters)");
}

TEST_F(DeviceServicesTest, RetriesWaitLongerEachTime) {
    using extensions::central::AutoRetryURLLoader;
    // The two ends of the random range, the upper one just below 1, so the bounds are tested where
    // they are tightest.
    for (const double chance : {0.0, 0.999999}) {
        platform::Random::replace(Callback<double()>::unowned([chance] { return chance; }));
        for (std::uint32_t attempt = 0; attempt <= 4; ++attempt) {
            // Attempt 0 waits like attempt 1, between 2000 and 4000 ms. Attempt 4 waits from 16000
            // up to, but not including, 32000 ms, so the ranges of successive attempts from 1 on
            // never overlap.
            const double a = std::max(attempt, 1u);
            const double wait = AutoRetryURLLoader::getRandomizedExponentialTimeout(attempt, 1000);
            EXPECT_GE(wait, std::pow(2, a) * 1000);
            EXPECT_LT(wait, std::pow(2, a + 1) * 1000);
        }
    }
}

TEST_F(DeviceServicesTest, ComeBackRemindersBeginOnDayOne) {
    // Within range the first day is 8 less the days left: 8 - 7 = 1, 8 - 4 = 4, 8 - 0 = 8. With 8
    // days left that would give 0, so it is raised to 1. Values outside the range, -1 and 9, give
    // 8.
    const std::pair<int, int> cases[] = {{7, 1}, {8, 1}, {4, 4}, {0, 8}, {-1, 8}, {9, 8}};
    for (const auto& [daysLeft, firstDay] : cases)
        EXPECT_EQ(BaseNotificationManager::firstComeBackDay(daysLeft), firstDay) << daysLeft;
}

TEST_F(DeviceServicesTest, TheDesktopHasNoDeviceToAskAndAnswersNothing) {
    auto& device = extensions::WrenloExtensionContext::instance();
    EXPECT_EQ(extensions::WrenloExtensionContext::currentContext(), nullptr);
    EXPECT_FALSE(device.isBrowserAvailable());
    EXPECT_FALSE(device.cloudExist("save"));
    EXPECT_FALSE(device.audioGainFocus());
    EXPECT_EQ(device.getOpenGLInfo(), std::nullopt);
    EXPECT_EQ(device.getExternalFilesDir(), std::nullopt);
    // Neither call has a result to check; on the desktop they just have to return.
    device.exitGame();
    device.initMuteSwitch();

    const auto first = device.identity().getUserId();
    // The id has the shape of an upper-case UUID: 36 characters, a dash after the first eight, and
    // otherwise hex digits and dashes.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first[8], '-');
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF-"), std::string::npos);
    EXPECT_EQ(device.identity().getDeviceInfo()->openUdid, "this is unique");
}

TEST_F(DeviceServicesTest, APhoneDescribesItselfInTheRecordOfTwentyOneFacts) {
    for (const char* manufacturer : {"Mirel iOS", "Mirel Android"}) {
        // Drops the instances of the round before, so that the context is made anew for the next
        // manufacturer instead of still describing the first.
        Instances::clear();
        platform::Device::instance().manufacturer = manufacturer;
        const auto info = extensions::WrenloExtensionContext::instance().identity().getDeviceInfo();
        ASSERT_TRUE(info) << manufacturer;
        const bool isIOS = contains(manufacturer, "iOS");
        // Each platform fills its own field and leaves the other's empty: ad tracking on iOS, the
        // Android id on Android.
        EXPECT_EQ(info->IOSAdTrackEnabled.empty(), !isIOS) << manufacturer;
        EXPECT_EQ(info->androidID.empty(), isIOS) << manufacturer;
        EXPECT_FALSE(info->openUdid.empty());
    }
    // A record of another name and without fields yields no device info instead of a half-filled
    // one.
    EXPECT_EQ(extensions::DeviceInfo::fromRecord(platform::nativeRecord("Something", {})), std::nullopt);
}

TEST_F(DeviceServicesTest, AHiddenBannerStaysHiddenHoweverOftenItWasAskedFor) {
    platform::Device::instance().manufacturer = "Mirel Android";
    // The names passed to init are looked up in this section, so the configuration has to be in
    // place first.
    shell::Properties::instance().setAppConfig(json(R"({"burstly-android": {"appID": "ads",
        "banners": {"testBanner": "b"}, "interstitials": {"testInterstitial": "i"}, "buttons": {"testButton": "t"}}})"));
    const auto ads = create<BurstlyManagerMobile>();
    ads->init("testBanner", "testInterstitial", "testButton");
    const auto* half = platform::NativeExtensions::instance().half<platform::native::BannerAdsHalf>(
        platform::native::BannerAdsHalf::EXTENSION_ID);

    ads->showBanner();
    ads->showBanner();
    ads->hideBanner();
    runFor(65s);
    // Both calls to showBanner count, and 65 s after hiding the count is still 2. A refresh left
    // over from either call would have raised it.
    EXPECT_EQ(half->bannersShown, 2) << "no refresh is left behind";
    EXPECT_FALSE(half->bannerIsShown());

    ads->showBanner();
    runFor(31s);
    // 2 from before, 1 for this call and 1 for the reload that falls within the 31 s.
    EXPECT_EQ(half->bannersShown, 4) << "a showing banner is reloaded";
    EXPECT_TRUE(ads->isShowingBanner());
}

} // namespace
} // namespace mirel::nativebridge
