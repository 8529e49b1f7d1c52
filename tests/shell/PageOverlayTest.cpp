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

/// The first text field below the object whose text begins with the words.
const display::TextField* fieldStarting(const display::DisplayObject& object, std::string_view words) {
    if (const auto* field = dynamic_cast<const display::TextField*>(&object))
        return field->text().starts_with(words) ? field : nullptr;
    if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
        for (int index = 0; index < container->numChildren(); ++index) {
            if (const auto* found = fieldStarting(*container->getChildAt(index), words))
                return found;
        }
    }
    return nullptr;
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
        const char* page;
    } cases[] = {{"en-US", "Gems for your village", "Close", "This page"},
                 {"de-DE", "Edelsteine für dein Dorf", "Schließen", "Diese Seite"},
                 {"de", "Edelsteine für dein Dorf", "Schließen", "Diese Seite"},
                 {"fr-FR", "Gems for your village", "Close", "This page"}};
    const std::string before = platform::Device::instance().language;
    for (const auto& [language, title, close, page] : cases) {
        platform::Device::instance().language = language;
        PageOverlay overlay;
        ASSERT_TRUE(overlay.pop(ask("https://pay.example/adunit?app=mirel&currency=hard")));
        Strings texts;
        collectTexts(*display::Stage::instance().find(PageOverlay::NAME), texts);
        EXPECT_THAT(texts, testing::IsSupersetOf({title, close})) << language;
        // What the game asked for stands as it came.
        EXPECT_THAT(texts, testing::Contains("hard")) << language;
        // The page's address stands clear of the page's name, however long the name is in that language.
        const auto& shown = *display::Stage::instance().find(PageOverlay::NAME);
        const auto* name = fieldStarting(shown, page);
        const auto* address = fieldStarting(shown, "https://pay.example");
        ASSERT_TRUE(name && address) << language;
        EXPECT_GE(address->x(), name->x() + name->width()) << language;
        overlay.close();
    }
    platform::Device::instance().language = before;
}

} // namespace
} // namespace mirel::shell
