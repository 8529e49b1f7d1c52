/*
 * Tests the device services through both of their sides: the extension classes that the game
 * calls, and the native halves that stand for the device. Device::manufacturer selects the
 * platform, so a test sets it before it creates or asks for an extension. It then changes the half
 * or calls the extension, and runs frames where the answer comes as an event. Other tests cover
 * the device's own panels, the store's keys and restored payments, and what the desktop answers.
 */
#include "extensions/QVEAnalytics.h"
#include "extensions/WrenloExtensionContext.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"
#include "platform/native/AnalyticsHalf.h"
#include "platform/native/AppStoreHalf.h"
#include "platform/native/DeviceLook.h"
#include "platform/native/DeviceServicesHalf.h"
#include "platform/native/StandInStore.h"
#include "platform/Codecs.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/display/Display.h"
#include "support/GameTest.h"
#include "system/nativebridge/tapjoy/TapJoyManager.h"

namespace mirel::nativebridge {
namespace {

using namespace extensions;
using platform::NativeExtensions;
using platform::native::DeviceServicesHalf;

class DeviceHalvesTest : public GameTest {
protected:
    // Dereferences the result without a check, so a test may call this only where the platform has
    // such a half.
    static DeviceServicesHalf& deviceHalf() {
        return *NativeExtensions::instance().half<DeviceServicesHalf>(DeviceServicesHalf::EXTENSION_ID);
    }

    // Collects copies of the events. The listener shares ownership of the list, so the list
    // outlives this call and stays valid for as long as the listener is registered.
    template <class Heard>
    std::shared_ptr<std::vector<Heard>> hear(EventDispatcher& source, std::string_view type) {
        auto heard = std::make_shared<std::vector<Heard>>();
        source.addEventListener(type, this, [heard](Heard& event) { heard->push_back(event); });
        return heard;
    }
};

// The device draws its own panels for two pixels to the point. A phone of more pixels shows them larger, so that
// they keep their share of the screen and their buttons their size under a finger; a tablet of two pixels to the
// point, and a smaller screen, show them as drawn.
TEST_F(DeviceHalvesTest, TheDevicesOwnPanelsKeepTheirShareOfAPhoneOfManyPixels) {
    namespace look = platform::native::look;
    struct Screen {
        int width, height;
        double panelHeight;
    };
    // The scale follows the shorter side against 750: 1080 / 750 = 1.44, so a panel of 230 becomes
    // about 331 high. Turning the phone on its side changes nothing.
    constexpr Screen SCREENS[] = {{1334, 750, 230}, {2400, 1080, 230 * 1080 / 750.0}, {1080, 2400, 230 * 1080 / 750.0},
                                  {2048, 1536, 230}, {1024, 768, 230}};
    auto& stage = display::Stage::instance();
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        stage.resize(screen.width, screen.height);
        const auto shade = look::shade("alert");
        stage.addChild(shade);
        // Bounds are taken in stage coordinates, so they include the scale; in the panel's own
        // coordinates the enlargement would not show.
        const auto box = look::panel(*shade, 460, 230).getBounds(&stage);
        EXPECT_NEAR(box.height, screen.panelHeight, 2);
        EXPECT_NEAR(box.x + box.width / 2, screen.width / 2.0, 1) << "in the middle";
        EXPECT_NEAR(box.y + box.height / 2, screen.height / 2.0, 1);

        // The foot hangs 16 drawn units below the edge, scaled like the panel: 16 pixels at 750,
        // and about 23 at 1080.
        const auto sheet = look::panel(*shade, 560, 250, look::Place::FOOT).getBounds(&stage);
        EXPECT_NEAR(sheet.y + sheet.height, screen.height + 16 * screen.panelHeight / 230, 2)
            << "a sheet's rounded foot stands below the edge";
        // The stage is shared by all rounds, so the shade has to go before the next size is tried.
        stage.removeChild(shade);
    }
}

TEST_F(DeviceHalvesTest, TheMemoryCardReportsItsChangesAndAMockAlwaysReadsGone) {
    // Without this the desktop answers apply, where the card reads as unavailable from the start.
    platform::Device::instance().manufacturer = "Mirel Android";
    WrenloExtensionContext::instance();
    const auto storage = create<AndroidStorage>();
    const auto received = hear<MediaStatusEvent>(*storage, MediaStatusEvent::STATUS_RECEIVED);
    const auto mocked = hear<MediaStatusEvent>(*storage, MediaStatusEvent::MOCK_STATUS_RECEIVED);
    EXPECT_TRUE(storage->checkMediaAvailability());

    // Two causes, two event types: the changed card is reported as STATUS_RECEIVED and the mock as
    // MOCK_STATUS_RECEIVED. Both wait for a frame, and each arrives once.
    deviceHalf().setMediaAvailable(false);
    storage->mockMediaAvailability();
    EXPECT_TRUE(received->empty()) << "reports come on a later frame";
    runFrames();
    ASSERT_EQ(received->size(), 1u);
    EXPECT_FALSE(received->front().isAvailable) << "the card is asked afresh";
    ASSERT_EQ(mocked->size(), 1u);
    EXPECT_FALSE(mocked->front().isAvailable);

    deviceHalf().setMediaAvailable(true);
    runFrames();
    ASSERT_EQ(received->size(), 2u);
    EXPECT_TRUE(received->back().isAvailable);

    // The other platforms' storage is always there, beside the installation.
    EXPECT_TRUE(IOSStorage().checkMediaAvailability());
    EXPECT_TRUE(StubStorage().getExternalFilesDir().ends_with("/../Library/Caches"));
}

TEST_F(DeviceHalvesTest, AReferralNamesTheDeviceAndThePackageAndReadsInvalidWhereItHasNoData) {
    platform::Device::instance().manufacturer = "Mirel Android";
    // The half must hold the referrer before uaInitialize asks for it.
    deviceHalf().referrerId = "campaign-7";
    const auto referrals = create<UserAcquisition>();
    std::vector<std::string> heard;
    referrals->addEventListener(UserAcquisitionEvent::ACQUISITION_RECEIVED, this, [&](AppiaAcquisitionEvent& event) {
        heard = {event.referrerId(), event.deviceId(), event.packageName()};
    });
    referrals->uaInitialize();
    runFrames();
    // Stops the test if no event came, since the indexing below would then reach into an empty
    // vector.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "campaign-7");
    EXPECT_EQ(heard[1], WrenloExtensionContext::instance().identity().getDeviceInfo()->openUdid);
    EXPECT_EQ(heard[2], UserAcquisition::PACKAGE_NAME);

    // Each field falls back to "INVALID" by itself: once the referrer is set, the package name
    // still reads "INVALID".
    AppiaAcquisitionEvent empty;
    EXPECT_EQ(empty.referrerId(), "INVALID");
    empty.acquisitionData.set("referrerId", "r");
    EXPECT_EQ(empty.referrerId(), "r");
    EXPECT_EQ(empty.packageName(), "INVALID");
}

TEST_F(DeviceHalvesTest, TheDesktopHasNeitherCardNorReferrals) {
    const auto storage = create<AndroidStorage>();
    EXPECT_FALSE(storage->checkMediaAvailability());
    EXPECT_EQ(storage->getExternalFilesDir(), "");
    // These calls have no result to check. They only have to return, and the frames give anything
    // they put off a chance to run.
    storage->mockMediaAvailability();
    create<UserAcquisition>()->uaInitialize();
    runFrames();
}

TEST_F(DeviceHalvesTest, AnalyticsWaitForTheFlushAndKeepNoSecret) {
    platform::Device::instance().manufacturer = "Mirel iOS";
    QVEAnalytics analytics("KEY-1", "SECRET-1");
    analytics.logAnalyticsEvent("opened");
    analytics.logAnalyticsEventWithContext("game_action", json(R"({"level": 3, "action": "market"})"));
    const auto* half = NativeExtensions::instance().half<platform::native::AnalyticsHalf>(
        platform::native::AnalyticsHalf::EXTENSION_ID);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->apiKey, "KEY-1");
    ASSERT_EQ(half->queued().size(), 2u);
    // Context values reach the queue as text, so the number 3 becomes "3".
    EXPECT_EQ(half->queued()[1].details, json(R"({"level": "3", "action": "market"})"));
    EXPECT_TRUE(half->sent().empty());

    // Nothing is sent before this call, which moves both events from the queue to the sent list.
    analytics.flushAnalyticsQueue();
    EXPECT_TRUE(half->queued().empty());
    EXPECT_EQ(half->sent().size(), 2u);
}

TEST_F(DeviceHalvesTest, AProvidedStoreKeyServesOnlyAFolderThatHasNone) {
    using platform::native::StandInStore;
    const std::string first = tempDir() + "/first";
    const std::string second = tempDir() + "/second";
    // Asking for the key of a new folder creates one, so the first folder has its own key from
    // here on.
    const auto made = StandInStore::privateKey(first);
    ASSERT_TRUE(made);

    ASSERT_TRUE(StandInStore::provideKey(second, *made));
    EXPECT_EQ(StandInStore::privateKey(second).valueOr(""), *made);
    // The two fallbacks differ on purpose: if neither key could be read, "" and "none" would still
    // fail the comparison.
    EXPECT_EQ(StandInStore::publicKey(second).valueOr(""), StandInStore::publicKey(first).valueOr("none"));

    // Providing a key to a folder that has one reports success but changes nothing, so the key
    // read afterwards is still the first.
    ASSERT_TRUE(StandInStore::provideKey(first, "another key"));
    EXPECT_EQ(StandInStore::privateKey(first).valueOr(""), *made);
}

TEST_F(DeviceHalvesTest, ARestoreEndsWithThePaymentsThatWereNeverFinished) {
    platform::Device::instance().manufacturer = "Mirel iOS";
    const Value kept = json(R"({"orders": 1, "transactions": [{"id": "1000000001", "productId": "gems_pouch",
        "time": 1700000000000, "signedData": "{}", "signature": "c2ln"}]})");
    // The file has to be written before the context is created, so that the store finds an
    // unfinished transaction from an earlier run.
    ASSERT_TRUE(platform::writeFile(platform::DataFolder::instance().path("device/store-transactions.json"),
                                    toJson(kept)));
    const auto store = platform::ExtensionContext::createExtensionContext(platform::native::AppStoreHalf::EXTENSION_ID);
    std::vector<Value> reports;
    store->addEventListener(platform::StatusEvent::STATUS, this, [&](platform::StatusEvent& status) {
        // The level of this status carries the report as JSON text. Statuses with other codes are
        // passed over.
        if (status.code == "restoreComplete")
            reports.push_back(*parseJson(status.level));
    });
    store->call("restoreCompletedTransactions");
    runFrames();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0]["transactions"].size(), 1u);
    EXPECT_EQ(reports[0]["transactions"][0]["transactionIdentifier"].toText(), "1000000001");
    // The unfinished payment comes back as a purchase, under the identifier it was kept with.
    EXPECT_EQ(reports[0]["transactions"][0]["state"].toInt(), platform::native::AppStoreHalf::PURCHASED);
}

TEST_F(DeviceHalvesTest, ADisplayAdTakesThePlaceOfTheOneBeforeAndGivesWayOnAndroid) {
    platform::Device::instance().manufacturer = "Mirel Android";
    const auto offers = create<TapJoyManagerAndroid>();
    offers->init("app", "secret");
    // No container has been set yet, so this ad has nowhere to go; the call must still get through
    // its frames.
    offers->showDisplayAd();
    runFrames();
    auto container = create<display::Sprite>();
    offers->setDisplayAdContainer(container.get());
    offers->showDisplayAd();
    // Asked for twice in a row, the ad still leaves one child in the container, because a new one
    // replaces the one before.
    offers->showDisplayAd();
    runFrames();
    ASSERT_EQ(container->numChildren(), 1);
    EXPECT_EQ(container->getChildAt(0)->name(), "displayAd");
    EXPECT_EQ(container->getChildAt(0)->x(), 0) << "the game's container places it";
    EXPECT_EQ(container->getChildAt(0)->y(), 0);

    // The display ad gives way only when the full-screen ad arrives on a later frame. Until then
    // the container keeps it.
    offers->showFullScreenAd();
    EXPECT_EQ(container->numChildren(), 1) << "the full-screen ad has not come yet";
    runFrames();
    EXPECT_EQ(container->numChildren(), 0);
}

} // namespace
} // namespace mirel::nativebridge
