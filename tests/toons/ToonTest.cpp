/*
 * Tests the toons at two depths: their logic alone, with the commands for the engine caught as
 * text, and whole in a running village, where the drawn object and the registry of displays are
 * looked at too. File names and the store of pictures are tested without a fixture. Where time
 * matters, a test runs the game for a set span and then compares positions, lines or pictures, so
 * the spans and the expected values belong together.
 */
#include "game/module/social/Virals.h"
#include "game/module/toons/FigureConstructor.h"
#include "game/module/toons/StickAvatar.h"
#include "game/module/toons/ToonConsole.h"
#include "game/module/toons/ToonManager.h"
#include "game/module/toons/ToonStage.h"
#include "gpurenderer/world/World.h"
#include "iso/VillageTest.h"
#include "iso/world/TagGenerator.h"
#include "model/player/PlayerData.h"
#include "model/player/WorldModel.h"
#include "platform/FrameLoop.h"
#include "platform/gpu/Texture.h"
#include "shell/FrontController.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"
#include "skeleton/stickPeople/scene/StickView.h"

#include <cmath>
#include <set>

namespace mirel::game {
namespace {

using testing::ElementsAre;

/// The toon logic alone: what it would tell the engine goes into `sent`.
struct ToonLogic : GameTest {
    ToonLogic() {
        shell::FrontController::instance().setCallback({this, [this](const std::string& text) {
                                                            sent.push_back(text);
                                                        }});
    }

    double worker() const { return model::Model::instance().playerData().getScalar("WORKER"); }

    // Grows through the whole test. Tests clear it after their setup, so that the lines compared
    // are those of the step that follows.
    Strings sent;
};

TEST_F(ToonLogic, TheManagerCountsTheToonsFreeToWork) {
    model::Model::instance().playerData().setScalar("WORKER", 5);
    auto& manager = ToonManager::instance();
    // The 5 set above is a leftover that the manager has to replace with its own count as it is
    // made.
    EXPECT_EQ(worker(), 0);
    // The library holds one toon before any is added, which is why two more make 3 below.
    EXPECT_EQ(manager.lib.getTotalNumToons(), 1u);

    manager.addToon("12", "wren", 0, 0, "start", false, true);
    manager.addToon("13", "wren", 0, 0, "start", false, true);
    EXPECT_EQ(worker(), 2);
    ASSERT_NE(manager.lib.get(12), nullptr);
    EXPECT_EQ(manager.lib.getTotalNumToons(), 3u);

    manager.doWork(12, "TOON_BUILD", 1000, "bakery", "2", 5, 0);
    // Toon 12 is at work and no longer counts as free, so 2 becomes 1. Removing it then changes
    // nothing, while removing the idle 13 takes the count to 0.
    EXPECT_EQ(worker(), 1);
    EXPECT_FALSE(manager.lib.get(12)->workToon()->target_location());
    manager.removeToon(12);
    EXPECT_EQ(worker(), 1);
    manager.removeToon(13);
    manager.removeToon(99);
    EXPECT_EQ(worker(), 0);
    // An id that is not a number must not be read as the digits within it.
    manager.addToon("x1", "wren");
    EXPECT_EQ(manager.lib.get(1), nullptr);
}

TEST_F(ToonLogic, ASlideStartsALegThatFacesItsWayAndWalks) {
    Toon toon("7");
    sent.clear();
    toon.addWayPoint(3, 4, 0, 500, 1);
    // The way from (0, 0) to (3, 4) has the angle atan2(4, 3), about 0.927 radians. The animation
    // is given 4 ms more than the leg of 500 ms, and the last argument of addWayPoint chooses
    // between walking (1) and running (0).
    EXPECT_THAT(sent, ElementsAre("$echo [O_CLIENTEVENT]|7|setFacing|" + toText(std::atan2(4, 3)) + ",200",
                                  "$echo [O_CLIENTEVENT]|7|playAnimation|walk,1,504"));
    // Half of the 500 ms brings the toon half way, to (1.5, 2); the tolerance allows for where the
    // frames fall.
    runFor(250ms);
    EXPECT_NEAR(toon.realX(), 1.5, 0.1);
    EXPECT_NEAR(toon.realY(), 2, 0.1);

    // Legs queued behind it run in turn, and the toon stands when the last has ended.
    toon.addWayPoint(5, 4, 0, 300, 0);
    toon.addWayPoint(5, 6, 0, 300, 0);
    sent.clear();
    // The second covers the 250 ms left of the first leg and two legs of 300 ms, 850 ms in all,
    // and leaves time for the idle stance to start but not to repeat after its 1500 ms.
    runFor(1s);
    EXPECT_THAT(sent, ElementsAre(testing::HasSubstr("setFacing"), testing::EndsWith("run,1,304"),
                                  testing::HasSubstr("setFacing"), testing::EndsWith("run,1,304"),
                                  testing::EndsWith("idleStance,1,1500")));
    EXPECT_EQ(toon.realX(), 5);
    EXPECT_EQ(toon.realY(), 6);
}

TEST_F(ToonLogic, ALegOfNoTimeIsAtItsEndAndAGoneToonIdlesNoMore) {
    Toon toon("7");
    // No frame is run before the position is read: a leg of 0 ms has to put the toon at its end
    // within the call.
    toon.addWayPoint(8, 2, 0, 0, 1);
    EXPECT_EQ(toon.realX(), 8);
    EXPECT_EQ(toon.realY(), 2);

    toon.addWayPoint(1, 1, 0, 400, 1);
    // The toon goes in the middle of its leg. The 15 s that follow are ten times the length of an
    // idle stance, so a timer left running would show itself in `sent`.
    toon.destroy();
    sent.clear();
    runFor(15s);
    EXPECT_THAT(sent, ElementsAre());
}

TEST_F(ToonLogic, WorkWaitsForTheWalkAndTheToonFacesItsTarget) {
    Toon toon("7");
    toon.addWayPoint(2, 0, 0, 800, 1);
    toon.startWork("bakery", "2", "TOON_BUILD", 3000, skeleton::Point3d{2, 5, 0});
    sent.clear();
    // The walk takes 800 ms, so at 400 ms the work asked for must not have sent anything, not even
    // a turn towards the target.
    runFor(400ms);
    EXPECT_THAT(sent, ElementsAre());
    // The art is not set up, so the work keeps waiting for it.
    runFor(500ms);
    EXPECT_TRUE(std::ranges::none_of(sent, [](const auto& line) { return contains(line, "anim_work"); }));

    toon.stopWork();
    toon.boostWork();
    EXPECT_EQ(sent.back(), "$echo [O_CLIENTEVENT]|7|playAnimation|celebrateHard,1,3000");
    EXPECT_EQ(toon.state(), Toon::STATE_FOLLOW);
}

TEST(FigureAddresses, TurnsAndCorrectionsComeFromTheFileName) {
    struct Case {
        std::string address;
        double turn;
    };
    // A turn is the number after "_a", in degrees. In "horse_aback" letters follow instead, which
    // gives 0.
    for (const auto& [address, turn] : {Case{"CMS:avatar/hammer_a90.bvh", 90}, {"horse_aback.bvh", 0},
                                        {"flag_a-45.bvh", -45}, {"plain.bvh", 0}})
        EXPECT_EQ(FigureConstructor::turnFromAddress(address), turn) << address;
    // The correction is written in degrees after "_r" but answered in radians: 10 degrees are
    // 0.174533.
    EXPECT_NEAR(FileControlsClass::correctionFromAddress("digging2_r10.bvh"), 0.174533, 1e-6);
    EXPECT_EQ(FileControlsClass::correctionFromAddress("walk.bvh"), 0);
}

TEST_F(ToonLogic, APackChoosesAmongItsFilesAndKeepsTheKeysItIsNotTold) {
    FigureConstructor figure("root");
    EXPECT_EQ(figure.getOneAnimOrRandom("walk"), "CMS:avatar/anim/avatar_walk.bvh");
    // A key without files answers with the bare folder.
    EXPECT_EQ(figure.getOneAnimOrRandom("nothing"), "CMS:avatar/anim/");
    // A star separates files to choose among, and an entry without "=" is passed over. Bare names
    // are put under the animation folder, while full addresses stay as they are.
    figure.setAnimPack("walk=a.bvh*b.bvh,broken,jump=CMS:avatar/anim/x.bvh,fly=http://example.invalid/f.bvh");
    EXPECT_THAT((Strings{figure.getOneAnimOrRandom("walk")}),
                testing::AnyOf(ElementsAre("CMS:avatar/anim/a.bvh"), ElementsAre("CMS:avatar/anim/b.bvh")));
    EXPECT_EQ(figure.getOneAnimOrRandom("jump"), "CMS:avatar/anim/x.bvh");
    EXPECT_EQ(figure.getOneAnimOrRandom("fly"), "http://example.invalid/f.bvh");
    EXPECT_EQ(figure.getOneAnimOrRandom("run"), "CMS:avatar/anim/avatar_run.bvh");
}

TEST_F(ToonLogic, AMountStillLoadingIsDroppedWhenTheFigureDismounts) {
    const auto display = create<StickAvatar>();
    display->mountFigure("CMS:avatar/pony.bvh,saddle,pony.png");
    // No frame has run since the mount was asked for, so a figure counts as mounted while its
    // files are still to come.
    ASSERT_TRUE(display->isMounted());
    display->unmountFigure();
    EXPECT_FALSE(display->isMounted());
    EXPECT_EQ(display->mount(), nullptr);
    // The one figure left in the scene is the rider's own; the second dismount finds nothing to
    // remove.
    EXPECT_EQ(display->scene().figures.size(), 1u);
    display->unmountFigure();
}

TEST_F(ToonLogic, AFlickerOfNoFlicksDoesNothingAndOneBlinksItsLastLineTwiceItsFlicksOver) {
    auto figure = std::make_shared<skeleton::Figure>();
    auto mesh = std::make_shared<skeleton::Mesh>();
    mesh->addVertex("gun", 0, 0, 0, 1, true);
    auto flash = std::make_shared<skeleton::Outline>();
    // The outline is shared with the mesh, so the test can read from `flash` whether the line is
    // shown.
    mesh->addLine("flare", "root", "gun", {}, {}, flash);
    figure->setMesh(mesh);

    // Both flickers act on the same figure: had the one of no flicks any effect, it would spoil
    // the pattern read below.
    NodeFlicker none(figure, 1000, 0);
    NodeFlicker blink(figure, 1000, 5);
    std::string seen;
    // The offset of 25 ms keeps the samples away from the moments of change. Each half of 100 ms
    // is then seen twice, at 25 and 75 ms, which makes "1100" for one blink.
    runFor(25ms);
    // Ten blinks of 200 ms take 40 samples of 50 ms; the last four show that the line stays hidden
    // afterwards.
    for (int step = 0; step < 44; ++step) {
        seen += flash->show ? "1" : "0";
        runFor(50ms);
    }
    // On at 0, 200 … 1800 ms and off at 100, 300 … 1900 ms: seen a quarter and three quarters into each half.
    std::string expected;
    for (int flick = 0; flick < 10; ++flick)
        expected += "1100";
    EXPECT_EQ(seen, expected + "0000");
}

/// The toon in the running village, drawn by the skeleton library into the world.
struct ToonInTheVillage : iso::VillageTest {
    const ToonObject* object() const { return ToonStage::instance().objectOf("901"); }
};

TEST_F(ToonInTheVillage, AToonIsDrawnWhereItStandsSortedWithTheWorldAndGoesWhenItIsRemoved) {
    start();
    ToonManager::instance().addToon("901", "wren", 62, 63, "start", false, true);
    // The object may be there before its picture is, so frames are run until both are.
    ASSERT_TRUE(game.runUntil([&] { return object() && object()->hasPicture(); }));
    const auto* display = StickAvatar::getAvatarInstance("901");
    ASSERT_NE(display, nullptr);
    EXPECT_GT(ToonManager::instance().lib.get(901)->getHeight(), 30u);
    EXPECT_TRUE(contains(gpurenderer::World::instance().shownObjects(), static_cast<const gpurenderer::IsoVisual*>(object())));
    EXPECT_EQ(std::pair(object()->x(), object()->y()), std::pair(62.0, 63.0));

    iso::TagGenerator::instance().sendCommand("$echo [O_SLIDE]|901|66|61|0|1000");
    // Half way from (62, 63) to (66, 61) x would be 64. The wide bounds allow for a slide that
    // starts a little late.
    game.runFor(500ms);
    EXPECT_GT(object()->x(), 63);
    EXPECT_LT(object()->x(), 65.5);
    // With 1200 ms run in all, the slide of 1000 ms is over and the toon stands exactly on its
    // tile.
    game.runFor(700ms);
    EXPECT_EQ(std::pair(object()->x(), object()->y()), std::pair(66.0, 61.0));
    // The slide names a toon that the engine does not have among its own game objects, so this
    // error is expected.
    EXPECT_TRUE(game.takeErrors("attempted access to non existant game object: 901"));

    ToonManager::instance().removeToon(901);
    EXPECT_EQ(object(), nullptr);
    // The registry keeps the display that it had, until a neighbour's village empties it.
    EXPECT_NE(StickAvatar::getAvatarInstance("901"), nullptr);
    StickAvatar::clearInstances();
    EXPECT_EQ(StickAvatar::getAvatarInstance("901"), nullptr);
}

TEST_F(ToonInTheVillage, AVisitEmptiesTheRegistryOfToonsAndNamesTheNeighbourForPosts) {
    start();
    ToonManager::instance().addToon("901", "wren", 62, 63, "start", false, true);
    game.runFor(100ms);
    ASSERT_NE(StickAvatar::getAvatarInstance("901"), nullptr);

    model::Model::instance().worldModel().visitNeighbor("1000002");
    // No frame is run after the visit begins, so the registry has to be emptied within the call.
    EXPECT_EQ(StickAvatar::getAvatarInstance("901"), nullptr);
    EXPECT_EQ(Virals::instance().getVisiting(), "1000002");
}

TEST_F(ToonInTheVillage, AToonAtWorkShowsThePicturesOfItsLoopAgainRatherThanPaintingThem) {
    start();
    ToonManager::instance().addToon("901", "wren", 62, 63, "start", false, true);
    // Ten minutes of work, so that it does not end while the pictures are watched.
    ToonManager::instance().doWork(901, "TOON_BUILD", 600000, "bakery", "2", 66, 58);
    // Its first swings start from where the one before left it.
    game.runFor(4s);
    ASSERT_TRUE(object() && object()->hasPicture());

    // A swing of 0.7 s starts on a frame, and its frames fall on whole milliseconds in nearly the same way
    // every third swing: its pictures come again every 2 s or so.
    std::vector<const gpu::Texture*> shown;
    for (int frame = 0; frame < 300; ++frame) {
        game.runFor(platform::FrameLoop::FRAME_TIME);
        const auto* texture = object()->texture().get();
        // A picture that stays for several frames is listed once, so `shown` counts changes of
        // picture.
        if (shown.empty() || shown.back() != texture)
            shown.push_back(texture);
    }
    const std::set<const gpu::Texture*> distinct(shown.begin(), shown.end());
    // Many changes and more than 20 different pictures show that the toon really moves. The last
    // check asks that a picture comes more than twice on average: 130 changes may use at most 64
    // pictures.
    EXPECT_GT(shown.size(), 120u);
    EXPECT_GT(distinct.size(), 20u);
    EXPECT_LT(distinct.size() * 2, shown.size());
}

TEST(ToonPictures, APictureIsFoundByItsDrawingAndFiltersAndTheLeastUsedGoFirst) {
    // Another word makes another digest, which stands for another drawing.
    const auto drawing = [](std::uint64_t word) {
        skeleton::StickDrawing made;
        made.words = {1, word};
        return made.digest();
    };
    // The store goes by the width and height stated here; the texture itself stays 1 by 1, so
    // large pictures cost the test nothing.
    const auto picture = [](int side) {
        return ToonPictures::Picture{
            .texture = gpu::Texture::fromColor(1, 1, 0), .width = side, .height = side};
    };
    // Three pictures fill the kept bytes.
    const int side = int(std::sqrt(ToonPictures::MAX_BYTES / 4 / 3));
    // At 4 bytes a pixel, three squares of this side take just about all the room. The side is
    // rounded down, so the third still fits and a fourth does not.
    ToonPictures pictures;
    const auto* first = pictures.keep(drawing(1), {}, picture(side)).texture.get();
    pictures.keep(drawing(2), {}, picture(side));
    pictures.keep(drawing(3), {display::GlowFilter{}}, picture(side));

    // Finding a picture counts as using it. The first and third are looked up here and the second
    // is not, which decides what goes when the fourth comes.
    ASSERT_NE(pictures.find(drawing(1), {}), nullptr);
    EXPECT_EQ(pictures.find(drawing(1), {})->texture.get(), first);
    // The third was kept with a glow, so the same drawing without filters is not found.
    EXPECT_EQ(pictures.find(drawing(3), {}), nullptr);
    EXPECT_NE(pictures.find(drawing(3), {display::GlowFilter{}}), nullptr);
    EXPECT_EQ(pictures.find(drawing(4), {}), nullptr);

    // The second was used least lately.
    pictures.keep(drawing(4), {}, picture(side));
    EXPECT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures.find(drawing(2), {}), nullptr);
    EXPECT_NE(pictures.find(drawing(1), {}), nullptr);
    // One picture larger than all that may be kept is kept alone.
    pictures.keep(drawing(5), {}, picture(2 * side));
    // Twice the side is four times the area, about 4/3 of the room: all the others go, and still
    // it stays.
    EXPECT_EQ(pictures.size(), 1u);
}

TEST_F(ToonInTheVillage, TheConsoleAddsAToonOfAKnownCharacterOnceAndOnlyOnATile) {
    start();
    const auto worker = [] { return model::Model::instance().playerData().getScalar("WORKER"); };
    EXPECT_EQ(toonConsole("add 901 wren 62 63"), "added toon 901");
    // These leave the toons as they were: an id in use, an unknown character, and coordinates that
    // are not numbers, which are answered with the usage.
    const std::pair<const char*, const char*> refused[] = {
        {"add 901 wren 64 64", "toon 901 is there already"},
        {"add 902 nobody 62 63", "no character nobody"},
        {"add 903 wren abc def", "toon add ID"},
        {"move 901 abc 1 0 100", "toon add ID"},
    };
    for (const auto& [line, answer] : refused)
        EXPECT_THAT(toonConsole(line), testing::StartsWith(answer)) << line;
    // Nothing is drawn before a frame has run.
    EXPECT_EQ(toonConsole("list"), "901 wren FOLLOW at 62,63 playing -");
    // The refused lines have added no free toon to the count.
    EXPECT_EQ(worker(), 1);
    toonConsole("remove 901");
    EXPECT_EQ(worker(), 0);
}

} // namespace
} // namespace mirel::game
