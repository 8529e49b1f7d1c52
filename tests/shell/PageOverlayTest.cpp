#include "shell/PageOverlay.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "support/GameTest.h"

namespace mirel::shell {
namespace {

Value::List ask(const std::string& url, Value options = Value::map()) {
    return {url, "360", "640", std::move(options)};
}

class PageOverlayTest : public GameTest {};

TEST_F(PageOverlayTest, ShowsOneAtATimeEachAddressOnceAndCallsTheGameFunctionThatClosingNames) {
    int closings = 0;
    platform::HostPage::instance().addCallback("offerClosed", {this, [&](const Value::List&) {
                                                                   ++closings;
                                                                   return Value();
                                                               }});
    PageOverlay overlay;
    auto& stage = display::Stage::instance();

    EXPECT_TRUE(
        overlay.pop(ask("https://pay.example/adunit?app=mirel", Value::map({{"onClose", "offerClosed"}}))));
    ASSERT_TRUE(stage.find(PageOverlay::NAME));
    EXPECT_FALSE(overlay.pop(ask("https://pay.example/adunit?app=other")));
    EXPECT_TRUE(overlay.close());
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(overlay.close());

    // The same address is not shown again; another is, and closing it names no function.
    EXPECT_FALSE(overlay.pop(ask("https://pay.example/adunit?app=mirel")));
    EXPECT_FALSE(overlay.showing());
    EXPECT_TRUE(overlay.pop(ask("https://pay.example/adunit?app=other")));
    EXPECT_TRUE(overlay.close());
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(overlay.pop({}));
}

} // namespace
} // namespace mirel::shell
