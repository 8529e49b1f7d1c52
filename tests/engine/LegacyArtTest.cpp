/*
 * Follows legacy art from its registration in the media library to what shows on the screen. Art
 * is found by its sprite id, loaded from a file and cut into frames, and an instance tells its
 * consumer when to redraw. Further tests cover movies that talk back, filters on objects and an
 * element tied to the pointer; these send tag lines through the engine fixture.
 */
#include "EngineTest.h"
#include "engine/display/LayerManager.h"
#include "engine/display/PlaceView.h"
#include "engine/ui/HostedMovie.h"
#include "engine/ui/UILayer.h"
#include "legacy/CustomCursor.h"
#include "legacy/FiltersMutatorManager.h"
#include "legacy/GPUFilterSettings.h"
#include "legacy/MediaArtInstance.h"
#include "legacy/MediaLibrary.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/movie/MovieLibrary.h"

namespace mirel::legacy {
namespace {

struct CountingDisplay : IDisplay {
    // Counts every call, whatever the flag says, so a needless notice shows up as well.
    void setDirty(bool) override { ++redraws; }
    int redraws = 0;
};

class LegacyArt : public engine::EngineTest {
protected:
    static MediaLibrary& library() { return MediaLibrary::instance(); }

    /// Two frames of 64 pixels. The first is red on the left and green on the right, the second blue.
    Art& addStrip(int mirror) {
        // Blue fills the whole strip first. The two rectangles cover only the left 64 pixels, so
        // the second frame stays blue.
        display::BitmapData strip(128, 64, true, 0xFF0000FF);
        strip.fillRect({0, 0, 32, 64}, 0xFFFF0000);
        strip.fillRect({32, 0, 32, 64}, 0xFF00FF00);
        EXPECT_TRUE(platform::writeFile(tempDir() + "/strip.png", platform::encodePng(strip.image())));
        library().addArtAsset(
            {.spriteId = "1:2", .scale = {0.5, 0.5}, .url = address("strip.png"), .mirror = mirror});
        library().createSpriteAnim("1:2", 2, 2, 1, 100);
        Art& art = *library().getArtAtIndex("1:2");
        // Frames can be read only after the file has loaded, so the helper waits for that before
        // it hands out the art.
        EXPECT_TRUE(runUntil([&] { return art.isLoaded(); }));
        return art;
    }

    CountingDisplay consumer;
};

TEST_F(LegacyArt, OnlyValidIdsGetPlaceholders) {
    // A third part is tolerated, while a zero id, a negative part or a letter in the first part
    // gives no art.
    for (const char* id : {"12", "12:5", "1:2:x"})
        EXPECT_THAT(library().getArtAtIndex(id), testing::NotNull()) << id;
    for (const char* id : {"0:0", "3:-1", "a:1"})
        EXPECT_THAT(library().getArtAtIndex(id), testing::IsNull()) << id;

    const auto instance = create<MediaArtInstance>(&consumer);
    instance->setArtIndex("3:-1");
    Rectangle box;
    // Without art the answer is false, yet the box is still filled with a 4 by 4 rectangle.
    EXPECT_FALSE(instance->getLocalRect(box));
    EXPECT_EQ(box, Rectangle(0, 0, 4, 4));
}

TEST_F(LegacyArt, FramesAreCutScaledAndMirrored) {
    Art& art = addStrip(Art::MIRROR_X);
    // At a scale of 0.5 the 64 pixels become 32, with the colours meeting at 16. Mirrored, column
    // 4 shows what was at 27, which is green.
    EXPECT_EQ(art.getFrame(0)->width(), 32);
    EXPECT_EQ(art.getFrame(0)->getPixel(4, 16), 0x00FF00);
    // Asked for at 2, the frame is 64 wide again: column 56 shows what was at 7, which is red.
    EXPECT_EQ(art.getFrame(0, 2)->getPixel(56, 32), 0xFF0000);
    EXPECT_EQ(art.getFrame(1)->getPixel(16, 16), 0x0000FF);
    // The strip has frames 0 and 1 only; an index past the end gives a half-transparent red
    // picture.
    EXPECT_EQ(art.getFrame(2)->getPixel32(0, 0), 0x80FF0000);
    EXPECT_EQ(library().getUrlClone("1:2", art.artUrl())->pixelWidth(), 64);
}

TEST_F(LegacyArt, AnInstanceHearsOfItsArtOnceAndHoldsItFiveSecondsLonger) {
    Art& art = addStrip(Art::MIRROR_NONE);
    const auto instance = create<MediaArtInstance>(&consumer);
    instance->setArtIndex("1:2");
    MediaArtInstance::update();
    // The second update finds nothing new and must not ask for another redraw.
    MediaArtInstance::update();
    EXPECT_EQ(consumer.redraws, 1);

    // The art outlives its last instance for a while: still loaded after 4 seconds, released by 6.
    instance->destroy();
    runFor(4s);
    EXPECT_TRUE(art.isLoaded());
    runFor(2s);
    EXPECT_FALSE(art.isLoaded());
}

// Passes the text of any call straight into its channel, so a test can make the movie say what it
// likes. The channel must be configured before the first call.
struct TalkingMovie : display::MovieClip, engine::IHostedMovie {
    void configureCallBack(TextChannel channel) override { _channel = std::move(channel); }
    void callMethod(std::string_view, const std::string& text) override { _channel(text); }

    TextChannel _channel;
};

TEST_F(LegacyArt, AMovieReachesNeitherTagsNorConsole) {
    auto& movies = display::MovieLibrary::instance();
    movies.declare({{"Talker", display::MovieLibrary::build<TalkingMovie>}});
    ASSERT_TRUE(platform::writeFile(tempDir() + "/talk.movie", R"({"symbols": {"Talker": {}}})"));
    // The symbol to show follows the file's address after a comma.
    library().addArtAsset({.spriteId = "5", .url = address("talk.movie") + ",Talker"});

    const auto instance = create<MediaArtInstance>(&consumer);
    instance->setArtIndex("5");
    ASSERT_TRUE(runUntil([&] { return instance->getMovieCurrentFrame() == 1; }));
    // One console command and one tag line, so both ways into the engine are tried.
    for (const std::string& text : {std::string("!pause"), "$echo " + house("7", 1, 1)})
        instance->call("say", text);
    EXPECT_THAT(logged("Dropped a command"), testing::SizeIs(2));
    // Gives a command that slipped through the time to act; otherwise the checks below would prove
    // little.
    runFrames(2);
    EXPECT_FALSE(engine::Command::instance().pauseRender());
    EXPECT_EQ(object("7"), nullptr);
}

struct FilteredObject : engine::GameObject {
    using GameObject::GameObject;
    void setFilters(FilterSettings filters) override {
        // Clearing first makes the list stand for the latest set of filters alone, in the order
        // given.
        reaches.clear();
        for (const auto& filter : filters)
            reaches.push_back(filter->getInflationPoint().x);
    }

    std::vector<double> reaches;
};

TEST_F(LegacyArt, HoverEffectsComeAndGoOverThoseThatAlwaysShow) {
    using testing::ElementsAre;
    const auto target = create<FilteredObject>(engine::GameObject::Setup{.objectId = "9"});
    place().addGOB(target);
    run({"[O_EFFECT]|9|always|glow||blur=3&colour=1", "[O_EFFECT]|9|hover|dropshadow||blur=2.9&offset=3.5",
         "[O_EFFECT]|9|hover|glow||", "[O_EFFECT]|9|always|blur||blurX=4.8"});
    // The blur (4) stands before the glow (3), although its line came last. The unknown parameter
    // is logged and the glow still applies.
    EXPECT_THAT(target->reaches, ElementsAre(4, 3));
    EXPECT_THAT(logged("parameter"), ElementsAre("colour is not a parameter for glow."));

    auto& effects = engine::Command::instance().placeView().filtersMutatorManager();
    effects.enableHoverEffect(target.get());
    // Three filters, not four: the hover glow takes the place of the glow that always shows, whose
    // 3 is gone, and the drop shadow joins in.
    EXPECT_THAT(target->reaches, ElementsAre(4, 7, 5));
    // Null ends the hover. With the blur deleted as well, only the glow with its 3 is left.
    effects.enableHoverEffect(nullptr);
    run({"[O_DELEFFECT]|9|always|blur"});
    EXPECT_THAT(target->reaches, ElementsAre(3));
    // A reset also removes the effects that always show.
    effects.reset();
    EXPECT_THAT(target->reaches, testing::IsEmpty());
}

TEST_F(LegacyArt, AnElementFollowsThePointerWhileTheGameHasTheFocus) {
    ASSERT_TRUE(load(placeTags("home")));
    auto& cursor = engine::LayerManager::CURSOR().getSprite();
    run({"[UI_ELEMENT]|4|0|hand|0|0", "[UI_ATTACHCURSOR]|4"});
    display::Stage::instance().handleInput(display::Input::move({30, 40}));
    EXPECT_TRUE(cursor.visible());
    EXPECT_EQ(cursor.position(), Point(30, 40));

    platform::Application::instance().setActive(false);
    EXPECT_FALSE(cursor.visible());
    // The cursor has to come back first, so that its hiding below is due to the deleted element
    // and not to the lost focus.
    platform::Application::instance().setActive(true);
    run({"[UI_DELETE]|4"});
    EXPECT_FALSE(cursor.visible());
    EXPECT_EQ(cursor.numChildren(), 0);
}

} // namespace
} // namespace mirel::legacy
