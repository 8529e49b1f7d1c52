/*
 * Checks what the game reports about its players, errors, loading and speed, and how the central
 * log keeps its entries. The fixture swaps the sender of BITrack for a callback that collects
 * query strings, so most tests log in, track something, let the game time run and compare the
 * list. The mobile tracker goes through a native extension instead, which its test replaces with a
 * recording function.
 */
#include "extensions/CentralLog.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "model/Model.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"
#include "services/BITrack.h"
#include "services/EngagementMonitor.h"
#include "services/InGameBITracking.h"
#include "services/LoadBITracking.h"
#include "services/PerformanceBITracking.h"
#include "services/QVETrackingFactory.h"
#include "support/GameTest.h"

namespace mirel::services {
namespace {

using namespace testing;

class AnalyticsTest : public GameTest {
protected:
    AnalyticsTest() {
        shell::Properties::instance().setAppConfig(Value::map({{"biUrl", "file://" + tempDir()}}));
        // Just the part behind the marker is kept, so the expectations do not depend on the
        // temporary directory in biUrl.
        BITrack::instance().sendCallback = {
            this, [this](const std::string& address) { sent.push_back(after(address, "/flash_log?")); }};
    }

    // These three values come back in the tail of the events as user_id, app and network; until
    // this call events are held, even through a flush.
    static void logIn() { BITrack::instance().initialize("7", "mirel", "www"); }

    Strings sent;
};

TEST_F(AnalyticsTest, EventsWaitForTheLoginAndTheIntervalThenLeaveNewestFirst) {
    InGameBITracking::trackPageview("map");
    BITrack::instance().flush();
    logIn();
    // The page view was tracked before this call and so carries the timestamp NaN, while the error
    // below gets 1000 seconds as 1000000 milliseconds.
    model::Model::instance().setZeroTime(1000);
    // The message holds characters that have a meaning in a query. Escaped, they cannot end the
    // parameter or add a second user_id.
    InGameBITracking::trackError("", "shop", "a&user_id=9 #\n");
    runFor(29s);
    EXPECT_THAT(sent, IsEmpty());

    // The wait now totals 31 seconds; at 29 nothing had left, so the interval ends between the two
    // checks.
    runFor(2s);
    const std::string header = "&app=mirel&user_id=7&network=www&view_network=www&lang=en_US";
    EXPECT_THAT(
        sent,
        ElementsAre("tag=error&timestamp=1000000&context=shop&message=a%26user_id%3D9%20%23%0A" + header,
                    "tag=pageview&timestamp=NaN&location=map&engaged=0" + header));
}

TEST_F(AnalyticsTest, MoneyAndTimingsLeaveAtOnce) {
    logIn();
    InGameBITracking::trackPurchase("in_app_purchase", "gems", "GEMSTONE", -40);
    LoadBITracking::trackDataLoadingStart("player.get");
    // Nothing else moves the time between start and end, so the elapsed time is exactly 120.
    platform::Time::advance(120ms);
    LoadBITracking::trackDataLoadingEnd("player.get");
    // No start was tracked for this asset: the event still leaves, but without an elapsed time, so
    // app follows the location directly.
    LoadBITracking::trackAssetLoadingEnd(0, "home");

    EXPECT_THAT(sent, ElementsAre(HasSubstr("amount=40&level=1&balance=-2147483648"),
                                  HasSubstr("context=page_load&location=start&action=player.get&app"),
                                  HasSubstr("location=end&action=player.get&elapsed_time_ms=120&"),
                                  HasSubstr("location=assetLoading_home_end&app")));
    EXPECT_EQ(Log::getLastLog()->message, "Key does not exists");
}

TEST_F(AnalyticsTest, APhoneWithoutDeviceServicesStillDescribesItself) {
    platform::Device::instance().manufacturer = "Android";
    // Without the extension the model falls back to the manufacturer and the imei to the text
    // NULL.
    platform::NativeExtensions::instance().uninstall("com.jastrel.wrenloextensions");
    logIn();
    LoadBITracking::trackSystem();
    BITrack::instance().flush();
    EXPECT_THAT(sent, ElementsAre(AllOf(HasSubstr("machine=Android&model=Android"), HasSubstr("imei=NULL"))));
}

TEST_F(AnalyticsTest, APerformanceSeriesMeasuresEachIntervalAndStops) {
    logIn();
    PerformanceBITracking series;
    // The intervals are minutes and add up: the first report comes at 30000 ms, the second 60000
    // ms after it, at 90000. The patterns leave room for up to 99 ms of delay.
    series.start({0.5, 1});
    runFor(3min);
    EXPECT_THAT(sent, ElementsAre(ContainsRegex("fps=(59|60)\\.[0-9]{2}&.*time_since_start=300[0-9]{2}&"),
                                  ContainsRegex("time_since_start=900[0-9]{2}&")));
    EXPECT_FALSE(series.running());
}

TEST_F(AnalyticsTest, EngagementWearsOffOnlyWithBothSettings) {
    auto& monitor = EngagementMonitor::instance();
    monitor.setIdleTimeout(10);
    monitor.setUserEngaged();
    runFor(11s);
    EXPECT_TRUE(monitor.engaged());

    // The timeout of 10 alone did not end the engagement after 11 seconds; with this second
    // setting it holds at 9 seconds and is over at 11.
    monitor.setMaxNumIdlePopups(3);
    monitor.setUserEngaged();
    runFor(9s);
    EXPECT_TRUE(monitor.engaged());
    runFor(2s);
    EXPECT_FALSE(monitor.engaged());
}

TEST_F(AnalyticsTest, TheMobileTrackerSendsOneEventForEachWellFormedPrice) {
    std::vector<Value> values;
    // Serves both native functions by keeping the last argument: the secret for initialize, the
    // whole event array for the other.
    const auto keep = [&](platform::ExtensionContext&, const platform::NativeArguments& arguments) {
        values.push_back(std::get<Value>(arguments.back()));
        return Value();
    };
    platform::Device::instance().manufacturer = "iOS";
    shell::Properties::instance().setAppConfig(json(R"({"iosQveAnalyticsSecret": "S"})"));
    platform::NativeExtensions::instance().install(
        "com.qve.analytics", {{"initialize", keep}, {"logAnalyticsEventWithContext", keep}});

    // Only the first price has one count and one name, and it leaves as GOLD with -5. The second
    // lacks a count and the third has one too many.
    QVETrackingFactory::getTracker().logInAppCurrencyAction("market", "buy", "hat",
                                                            {"5*GOLD", "GOLD", "1*2*GOLD"}, true);
    EXPECT_THAT(values,
                ElementsAre(Value("S"), json(R"(["", "market", "buy", "hat", "GOLD", "-5", "0", "0"])")));
}

TEST_F(AnalyticsTest, TheCentralLogIsARingWithALevelOfItsOwn) {
    using extensions::central::Log;
    Log::instance().logLimit = 3;
    Log::instance().logLevel = 1;
    for (const char* message : {"a", "b", "c"})
        Log::warn(message);
    Log::info("too quiet");
    // The entry is stored before the throw, and as the fourth in a ring of three it pushes out
    // "a".
    EXPECT_THROW(Log::error("d", true), extensions::central::LoggedError);

    // A request beyond the size returns all three entries, oldest first; 1 returns the newest and
    // -1 the oldest.
    EXPECT_EQ(Log::getLogAsString(10), "0 (WARN): b\n0 (WARN): c\n0 (ERROR): d");
    EXPECT_EQ(Log::getLogAsString(1), "0 (ERROR): d");
    EXPECT_EQ(Log::getLogAsString(-1), "0 (WARN): b");
    EXPECT_EQ(mirel::Log::getLastLog(), nullptr);
}

} // namespace
} // namespace mirel::services
