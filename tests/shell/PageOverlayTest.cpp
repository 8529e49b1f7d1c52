/*
 * Opens the page's panel over the game, reads the texts off the display stage and checks what the
 * panel says, when it may open and what closing it does. An offer and an invitation share one
 * place on the stage, found by one name, so one has to be closed before the other can show. Two
 * helpers walk the display tree, since the tests judge the panel by what is drawn. The language
 * comes from the device singleton, which the tests change and put back.
 */
#include "shell/PageOverlay.h"
#include "platform/Device.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "support/GameTest.h"

#include <fmt/format.h>

namespace mirel::shell {
namespace {

// The request is a list whose order matters: address, two sizes as text, then the options, where
// "onClose" may name a game function.
Value::List ask(const std::string& url, Value options = Value::map()) {
    return {url, "360", "640", std::move(options)};
}

class PageOverlayTest : public GameTest {};

/// Every text that the object shows, in the order drawn.
void collectTexts(const display::DisplayObject& object, Strings& texts) {
    // Text fields are tested first and end the descent; any other object that is no container adds
    // nothing.
    if (const auto* field = dynamic_cast<const display::TextField*>(&object))
        texts.push_back(field->text());
    else if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object))
        for (int index = 0; index < container->numChildren(); ++index)
            collectTexts(*container->getChildAt(index), texts);
}

/// The first text field below the object whose text begins with the words.
const display::TextField* fieldStarting(const display::DisplayObject& object, std::string_view words) {
    // A text field settles its own branch, match or not. Containers are searched child by child,
    // depth first, so the earliest match in drawing order wins.
    if (const auto* field = dynamic_cast<const display::TextField*>(&object))
        return field->text().starts_with(words) ? field : nullptr;
    if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
        for (int index = 0; index < container->numChildren(); ++index) {
            if (const auto* found = fieldStarting(*container->getChildAt(index), words))
                return found;
        }
    }
    // Null tells the caller that no text matched, so it has to be checked before the field is
    // used.
    return nullptr;
}

TEST_F(PageOverlayTest, ShowsOneAtATimeEachAddressOnceAndCallsTheGameFunctionThatClosingNames) {
    int closings = 0;
    // The callback counts in a local variable by reference, so it must not be called once this
    // test has returned.
    platform::HostPage::instance().addCallback("offerClosed", {this, [&](const Value::List&) {
                                                                   ++closings;
                                                                   return Value();
                                                               }});
    PageOverlay overlay;
    auto& stage = display::Stage::instance();

    EXPECT_TRUE(
        overlay.pop(ask("https://pay.example/adunit?app=mirel", Value::map({{"onClose", "offerClosed"}}))));
    ASSERT_TRUE(stage.find(PageOverlay::NAME));
    // Refused because a panel is showing, not because of its address. A refusal does not use the
    // address up: the same one opens further down, once the first panel is closed.
    EXPECT_FALSE(overlay.pop(ask("https://pay.example/adunit?app=other")));
    EXPECT_TRUE(overlay.close());
    EXPECT_EQ(closings, 1);
    // With nothing showing, close() returns false and does not call the game function again, so
    // the count stays at 1.
    EXPECT_FALSE(overlay.close());

    // The same address is not shown again; another is, and closing it names no function.
    EXPECT_FALSE(overlay.pop(ask("https://pay.example/adunit?app=mirel")));
    EXPECT_FALSE(overlay.showing());
    EXPECT_TRUE(overlay.pop(ask("https://pay.example/adunit?app=other")));
    EXPECT_TRUE(overlay.close());
    EXPECT_EQ(closings, 1);
    // An empty request, without even an address, is refused.
    EXPECT_FALSE(overlay.pop({}));
}

TEST_F(PageOverlayTest, SpeaksThePlayersLanguageAndShowsNothingOfTheRequest) {
    // A locale in the address goes before the device's language: "de-DE" with "&locale=en_US"
    // gives English. Without one the device decides, and French, which the panel does not speak,
    // falls back to English.
    const struct {
        const char* device;
        const char* asked;
        const char* title;
        const char* close;
        const char* page;
    } cases[] = {
        {"en-US", "", "Gems for your village", "Close", "Offered by"},
        {"de-DE", "", "Edelsteine für dein Dorf", "Schließen", "Ein Angebot der Seite"},
        {"en-US", "&locale=de_DE", "Edelsteine für dein Dorf", "Schließen", "Ein Angebot der Seite"},
        {"de-DE", "&locale=en_US", "Gems for your village", "Close", "Offered by"},
        {"fr-FR", "", "Gems for your village", "Close", "Offered by"}};
    const std::string before = platform::Device::instance().language;
    for (const auto& [device, asked, title, close, page] : cases) {
        platform::Device::instance().language = device;
        // A new overlay for each row, made after the language is set. Rows with nothing added
        // share one address, which a single overlay would show only once.
        PageOverlay overlay;
        ASSERT_TRUE(overlay.pop(ask(fmt::format(
            "https://pay.example/adunit?app=mirel&currency=hard&zone=popup&userId=p1000001{}", asked))));
        Strings texts;
        collectTexts(*display::Stage::instance().find(PageOverlay::NAME), texts);
        // The panel holds further texts, so only the presence of these two is required.
        EXPECT_THAT(texts, testing::IsSupersetOf({title, close})) << device << asked;
        // A player sees an offer, not what the game sent to ask for it.
        for (const char* request : {"mirel", "hard", "popup", "p1000001", "Currency", "Zone", "Player"})
            EXPECT_THAT(texts, testing::Not(testing::Contains(testing::HasSubstr(request))))
                << device << asked;
        // The page's address stands clear of the page's name, however long the name is in that language.
        const auto& shown = *display::Stage::instance().find(PageOverlay::NAME);
        const auto* name = fieldStarting(shown, page);
        const auto* address = fieldStarting(shown, "https://pay.example");
        ASSERT_TRUE(name && address) << device << asked;
        // Measured from the right edge of the name: were it at 20 and 100 wide, the address would
        // have to start at 120 or beyond.
        EXPECT_GE(address->x(), name->x() + name->width()) << device << asked;
        overlay.close();
    }
    // The device outlives the test, so its language is put back for whatever runs next in this
    // process.
    platform::Device::instance().language = before;
}

/// The page has no friends to choose from on a desktop: it says so in the player's language, each time it is
/// asked, and claims nothing was sent. It waits while another panel shows.
TEST_F(PageOverlayTest, AnswersAnInvitationInThePlayersLanguageAndSendsNothing) {
    // The language handed to invite() goes before the device's; when it is empty, as in the last
    // row, the device's is used.
    const struct {
        const char* device;
        const char* language;
        const char* title;
        const char* close;
    } cases[] = {{"en-US", "en_US", "Invite friends", "Close"},
                 {"en-US", "de_DE", "Freunde einladen", "Schließen"},
                 {"de-DE", "en_US", "Invite friends", "Close"},
                 {"de-DE", "", "Freunde einladen", "Schließen"}};
    const std::string before = platform::Device::instance().language;
    // One overlay serves all the rows and both rounds, which shows that invitations, unlike
    // addresses, may be repeated.
    PageOverlay overlay;
    for (const auto& [device, language, title, close] : cases) {
        platform::Device::instance().language = device;
        for (int time = 0; time < 2; ++time) {
            ASSERT_TRUE(overlay.invite(language)) << device << language;
            Strings texts;
            collectTexts(*display::Stage::instance().find(PageOverlay::NAME), texts);
            EXPECT_THAT(texts, testing::IsSupersetOf({title, close})) << device << language;
            // Claims in both languages are looked for in each row, so a text in the wrong language
            // would be caught too.
            for (const char* claim : {"Sent!", "Gesendet", "went out", "Invited"})
                EXPECT_THAT(texts, testing::Not(testing::Contains(testing::HasSubstr(claim)))) << claim;
            EXPECT_TRUE(overlay.close());
            EXPECT_FALSE(display::Stage::instance().find(PageOverlay::NAME));
        }
    }
    platform::Device::instance().language = before;

    ASSERT_TRUE(overlay.pop(ask("https://pay.example/adunit?app=mirel")));
    // Refused while the offer shows and not kept for later: the game has to ask again after
    // closing, as the last line does.
    EXPECT_FALSE(overlay.invite("en_US"));
    overlay.close();
    EXPECT_TRUE(overlay.invite("en_US"));
}

} // namespace
} // namespace mirel::shell
