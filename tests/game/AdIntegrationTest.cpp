#include "../iso/VillageTest.h"
#include "foundation/Log.h"
#include "game/module/ads/AdIntegrationModule.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "standin/HostPage.h"

namespace mirel::game {
namespace {

using namespace display;

/// The sample's offer is left out: each test brings its own row.
constexpr const char* NO_SAMPLE_OFFER =
    R"({"content": {"objects": {"WEB": [{"uid": "gem_offer_busy_hands", "tags": []})";

class AdIntegration : public iso::VillageTest {
protected:
    // The constant ends inside an open array, and the tail closes the array and three objects. The
    // comma goes in only along with a row, as a trailing one would be invalid JSON.
    void startWith(const std::string& row = {}) {
        start(std::string(NO_SAMPLE_OFFER) + (row.empty() ? "" : ", " + row) + "]}}}");
    }

    static void tap() { Stage::instance().dispatchEvent(MouseEvent(MouseEvent::CLICK)); }
    static void changePlayer() { model::Model::instance().playerData().dispatchEvent(Event::CHANGE); }

    /// The overlays that the page was asked for since the last look.
    int overlays() {
        // Time passes first, so that requests still on their way are counted too.
        game.runFor(2s);
        int count = 0;
        for (const auto& call : game.standIn().page().received())
            count += call.function == "RodirevozuvaZoze.popOverlay";
        // The page's record keeps growing, so what was counted before is subtracted: with 1 seen
        // and 2 recorded, the answer is 1.
        const int fresh = count - _seen;
        _seen = count;
        return fresh;
    }

private:
    int _seen = 0;
};

TEST_F(AdIntegration, ConditionsReadAmountOperatorAndName) {
    startWith();
    // The level is read from the player rather than written as a number, so the LEVEL rows hold
    // for whatever level the sample starts with.
    const double level = model::player().getScalar("LEVEL");
    // "3*clicks" holds from three on, and "5<clicks" puts the amount on the left, so six taps are
    // needed and five fail. Parts after the name are ignored, as in "3*clicks*4". An amount that
    // is no number counts as zero, so "x*clicks" holds without a tap. Without an operator nothing
    // holds, even at nine.
    const struct {
        std::string condition;
        std::uint32_t taps;
        bool holds;
    } cases[] = {
        {"3*clicks", 3, true},       {"3*clicks", 2, false},     {"5<clicks", 5, false},
        {"5<clicks", 6, true},       {"3>clicks", 2, true},      {"3*clicks*4", 3, true},
        {"2=clicks=3", 2, true},     {"x*clicks", 0, true},      {"3clicks", 9, false},
        {fmt::format("{}=LEVEL", level), 0, true},               {fmt::format("{}<LEVEL", level), 0, false},
    };
    for (const auto& [condition, taps, holds] : cases)
        EXPECT_EQ(AdIntegrationModule::holds(condition, taps), holds) << condition << " at " << taps;
}

TEST_F(AdIntegration, ATapConditionAsksForTheOverlayFromItsTapOnAndTapsStopBeingCountedAfterIt) {
    startWith(R"({"uid": "third_tap", "tags": ["@AD_INTEGRATION"], "conditions": ["3*clicks"],
                  "meta": "country:us country:de width:500"})");
    tap();
    tap();
    EXPECT_EQ(overlays(), 0);
    tap();
    EXPECT_EQ(overlays(), 1);
    for (int i = 0; i < 5; ++i)
        tap();
    // Eight taps were sent, three before the overlay and five after it. The first of the later
    // ones is still counted, then counting stops at four.
    EXPECT_EQ(AdIntegrationModule::instance().tapCount(), 4u);
    changePlayer();
    // One more overlay in all from the five further taps and the player change, since the tap
    // condition stays true once reached.
    EXPECT_EQ(overlays(), 1);

    const auto calls = game.standIn().page().received();
    const auto overlay = std::ranges::find(calls, "RodirevozuvaZoze.popOverlay", &standin::HostPage::Call::function);
    ASSERT_NE(overlay, calls.end());
    // The row's meta sets only the width, 500, so 320 does not come from it.
    EXPECT_EQ(overlay->arguments[1].toText(), "320");
    EXPECT_EQ(overlay->arguments[2].toText(), "500");
    // A key given twice in the meta keeps both values, joined by a space.
    EXPECT_EQ(AdIntegrationModule::instance().webCodec().getItem("third_tap").getMeta("country"), "us de");
}

TEST_F(AdIntegration, BothConditionsOfARowMustHold) {
    startWith(R"({"uid": "busy_and_grown", "tags": ["@AD_INTEGRATION"], "conditions": ["2*clicks", "300<GOLD"],
                  "meta": "country:us"})");
    tap();
    tap();
    // The tap condition is met by now, so the unmet gold condition is what holds the overlay back.
    changePlayer();
    EXPECT_EQ(overlays(), 0);
    // Guards the set-up: with more than 300 gold to begin with, the second condition would already
    // hold and the change to 350 would prove nothing.
    ASSERT_LE(model::player().getScalar("GOLD"), 300);
    model::player().setScalar("GOLD", 350);
    EXPECT_GE(overlays(), 1);
}

TEST_F(AdIntegration, WithoutAHostPageOnlyALogLineIsLeft) {
    startWith(R"({"uid": "first_tap", "tags": ["@AD_INTEGRATION"], "conditions": ["1*clicks"], "meta": "country:us"})");
    // Replaces the page with an empty one after the game has started, so the tap meets its
    // condition but has nobody to ask.
    platform::HostPage::instance().attach({});
    tap();
    // A device without a host page is a normal one: a warning, no error.
    EXPECT_FALSE(game.takeErrors("showMonetizationOverlay"));
    // The log is searched directly because the message must be present as a warning, which the
    // error check above does not show.
    EXPECT_TRUE(std::ranges::any_of(Log::getAllLogEntries(), [](const LogEntry& entry) {
        return entry.type == Log::WARN &&
               contains(entry.message, "showMonetizationOverlay failed due to EI not available");
    }));
}

TEST_F(AdIntegration, TheAddressEncodesItsValuesAndNamesNoUserWithoutAViewer) {
    startWith();
    const std::string url = AdIntegrationModule::instance().overlayUrl();
    EXPECT_TRUE(url.starts_with("https://pay.mirel.example/adunit?app=")) << url;
    // With no viewer the id falls back to "no_user_id", and the nested address is percent-encoded
    // so that its colon and slashes stay within one parameter.
    EXPECT_TRUE(contains(url, "&network=facebook&currency=hard&zone=popup&userId=no_user_id&baseUrlPath="
                              "https%3A%2F%2Fsocial.mirel.example%2Frwt"))
        << url;
}

} // namespace
} // namespace mirel::game
