#include "shell/PageOverlay.h"
#include "platform/Device.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "support/GameTest.h"

namespace mirel::shell {
namespace {

Value::List ask(const std::string& url, Value options = Value::map()) {
    return {url, "360", "640", std::move(options)};
}

class PageOverlayTest : public GameTest {};

/// Every text that the object shows, in the order drawn.
void collectTexts(const display::DisplayObject& object, Strings& texts) {
    if (const auto* field = dynamic_cast<const display::TextField*>(&object))
        texts.push_back(field->text());
    else if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object))
        for (int index = 0; index < container->numChildren(); ++index)
            collectTexts(*container->getChildAt(index), texts);
}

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

TEST_F(PageOverlayTest, SpeaksTheLanguageOfTheDevice) {
    const struct {
        const char* language;
        const char* title;
        const char* close;
    } cases[] = {{"en-US", "Gems for your village", "Close"},
                 {"de-DE", "Edelsteine für dein Dorf", "Schließen"},
                 {"de", "Edelsteine für dein Dorf", "Schließen"},
                 {"fr-FR", "Gems for your village", "Close"}};
    const std::string before = platform::Device::instance().language;
    for (const auto& [language, title, close] : cases) {
        platform::Device::instance().language = language;
        PageOverlay overlay;
        ASSERT_TRUE(overlay.pop(ask("https://pay.example/adunit?app=mirel&currency=hard")));
        Strings texts;
        collectTexts(*display::Stage::instance().find(PageOverlay::NAME), texts);
        EXPECT_THAT(texts, testing::IsSupersetOf({title, close})) << language;
        // What the game asked for stands as it came.
        EXPECT_THAT(texts, testing::Contains("hard")) << language;
        overlay.close();
    }
    platform::Device::instance().language = before;
}

} // namespace
} // namespace mirel::shell
