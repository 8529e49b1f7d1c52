#include "core/vexlin/ServerCommunicationManager.h"
#include "drive/Script.h"
#include "drive/Targets.h"
#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UILayer.h"
#include "foundation/ICommandCall.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/guided/GuidedSpotlightHelper.h"
#include "game/guided/WorldSteps.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/quest/ui/QuestAcceptPrompt.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "hud/bars/TopBar.h"
#include "hud/guided/HintWindow.h"
#include "iso/BuildableManager.h"
#include "iso/PlayMode.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/BuildableService.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/QuestStep.h"
#include "model/content/QuestType.h"
#include "model/player/PlayerQuests.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "support/GameTest.h"
#include "system/ui/ModalWindowManager.h"

#include <fstream>
#include <set>
#include <sstream>

namespace mirel::guided {
namespace {

using game::QuestType;
using iso::BuildableStateMachine;
using shell::FrontController;
using testing::IsEmpty;

/// The texts that show inside `root` and meet the area, but for those inside `skipped`; with `names`, only the
/// fields of those names.
Strings textsUnder(const Rectangle& area, const display::DisplayObject& root,
                   const display::DisplayObject* skipped = nullptr, const std::set<std::string>& names = {}) {
    Strings found;
    const auto visit = [&](const auto& self, const display::DisplayObject& object) -> void {
        if (&object == skipped || !object.visible() || object.alpha() <= 0)
            return;
        if (const auto* field = dynamic_cast<const display::TextField*>(&object)) {
            if (!field->text().empty() && (names.empty() || names.contains(field->name())) &&
                field->getBounds(nullptr).intersects(area))
                found.push_back(field->text());
        } else if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
            for (int index = 0; index < container->numChildren(); ++index)
                self(self, *container->getChildAt(index));
        }
    };
    visit(visit, root);
    return found;
}

/// The whole game, with the tutorial's step controllers driven by hand.
class GuidedSteps : public GameTest {
protected:
    ~GuidedSteps() override { EXPECT_EQ(game.errors(), Strings()); }

    void play(std::string_view lines) { drive::Script(game, _output).runAll(lines); }

    /// Serves these rows after the sample's; before the start.
    void patch(std::string_view rows) {
        const std::string path = fmt::format("{}/{}.patch.json", tempDir(), game.options().patches.size());
        std::ofstream(path) << rows;
        game.options().patches.push_back(path);
    }

    /// Starts play, and puts away whatever greets a new player.
    void start() {
        game.start();
        closeWindows();
    }

    /// Talks conversations to their end and closes other windows, until none is open.
    void closeWindows() {
        for (int round = 0; round < 20 && windows().activeWindow(); ++round) {
            // A conversation of one step ends with its next button.
            if (ui::classNameOf(*windows().activeWindow()) == "ConversationWindow") {
                play("wait 1500");
                play(drive::findShowing("close_btn") ? "tap close_btn" : "tap next_btn");
            }
            else
                windows().closeWindow();
            game.runFor(1s);
        }
        ASSERT_EQ(windows().activeWindow(), nullptr);
    }

    static ui::ModalWindowManager& windows() { return *FrontController::instance().windowManager(); }
    static GuidedExperienceManager& overlay() { return *hud::HUD::instance().guided(); }
    static const game::QuestStep& step(std::string_view uid) {
        return model::Model::instance().questStepCodec().getItem(uid);
    }
    static iso::BuildableObject& building(std::string_view uid) {
        iso::BuildableObject* found = GuidedSpotlightHelper::findBuildable(uid);
        if (!found)
            throw std::logic_error(fmt::format("no {} in the place", uid));
        return *found;
    }
    static bool barsLocked() { return !hud::HUD::instance().topBar()->sprite()->mouseEnabled(); }
    static bool pointerShows() { return overlay().pointer().sprite()->stage() != nullptr; }
    static int stateOf(std::string_view quest) { return model::player().clientData().getIntData(quest); }
    /// The names and titles of what the tutorial has lifted that its arrow covers.
    static Strings namesUnderTheArrow() {
        const auto* lifted = overlay().liftedClip();
        if (!lifted || !overlay().pointer().sprite()->isShowing())
            return {};
        const Rectangle arrow = overlay().pointer().sprite()->getBounds(nullptr);
        return textsUnder(arrow, *lifted, nullptr, {"title_txt", "label_txt"});
    }

    drive::Session game;

private:
    std::ostringstream _output;
};

TEST_F(GuidedSteps, ASearchForABuildingEndsWithItsStep) {
    start();
    iso::BuildableObject& bench = building("bench");
    bench.setIsStored(true);
    auto& click = ClickBuildableStep::instance();
    auto& boost = BuildableBoostStep::instance();
    for (IGuideStep* control : std::initializer_list<IGuideStep*>{&click, &boost}) {
        control->doCurrentStep(step("farm_bench"), "q_hens_and_carrots");
        game.runFor(500ms);
        control->stop();
    }
    overlay().unlockControls();

    // A bench that comes back later is not pointed at, and nothing is locked for it.
    bench.setIsStored(false);
    game.runFor(2s);
    EXPECT_FALSE(barsLocked());
    EXPECT_FALSE(FrontController::instance().getInTutorialMode());
    EXPECT_FALSE(overlay().modal().isEnabled());
    EXPECT_FALSE(pointerShows());
}

// "Show me" points for a while. A second one while the first shows lasts its own while, and one that finds
// nothing leaves the last to end when it was due to.
TEST_F(GuidedSteps, APointingForAWhileEndsOnceAndOnTime) {
    start();
    auto& spotlight = GuidedSpotlightHelper::instance();
    int ended = 0;
    const auto end = [&] {
        return Callback<>(&overlay(), [&] {
            ++ended;
            overlay().unlockControls();
            overlay().hidePointer();
            spotlight.stop();
        });
    };
    ASSERT_TRUE(spotlight.pointToBuildable("oak", {}, 2000ms, end()));
    game.runFor(1500ms);
    ASSERT_TRUE(spotlight.pointToBuildable("pine", {}, 2000ms, end()));
    game.runFor(1500ms);
    EXPECT_TRUE(pointerShows());
    EXPECT_EQ(ended, 0);

    EXPECT_FALSE(spotlight.pointToBuildable("unicorn", {}, 2000ms, end()));
    game.runFor(3s);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(pointerShows());
    EXPECT_FALSE(barsLocked());
}

// The building that a "Show me" looks for goes while the camera moves to it: the find ends as one that found
// nothing, and the bars that it locked take taps again.
TEST_F(GuidedSteps, AFindWhoseBuildingGoesOnTheWayEndsAndUnlocksTheBars) {
    start();
    auto& spotlight = GuidedSpotlightHelper::instance();
    int ended = 0;
    const Callback<> end(&overlay(), [&] {
        ++ended;
        overlay().unlockControls();
        spotlight.stop();
    });
    const std::string bench = building("bench").objectId();
    ASSERT_TRUE(spotlight.pointToBuildable("bench", {}, 2000ms, end));
    EXPECT_TRUE(barsLocked());
    model::Model::instance().buildableManager().sellBuildable("place1", bench);
    game.runFor(4s);
    ASSERT_EQ(GuidedSpotlightHelper::findBuildable("bench"), nullptr) << "the bench is still in the place";
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(barsLocked());
    EXPECT_FALSE(pointerShows());
}

// A second "Show me" while the first's pointer shows finds its building gone on the way: it ends as one that
// found nothing, and takes the first's pointer down with it, as the end of a find does with a pointer shown.
TEST_F(GuidedSteps, AFindThatGivesWayTakesDownThePointerOfTheFindBefore) {
    start();
    auto& spotlight = GuidedSpotlightHelper::instance();
    const Callback<> end(&overlay(), [&] {
        const bool shown = spotlight.isPointing();
        overlay().unlockControls();
        if (shown)
            overlay().hidePointer();
        spotlight.stop();
    });
    ASSERT_TRUE(spotlight.pointToBuildable("oak", {}, 2000ms, end));
    game.runFor(1500ms);
    ASSERT_TRUE(pointerShows());
    const std::string bench = building("bench").objectId();
    ASSERT_TRUE(spotlight.pointToBuildable("bench", {}, 2000ms, end));
    model::Model::instance().buildableManager().sellBuildable("place1", bench);
    game.runFor(4s);
    EXPECT_FALSE(pointerShows());
    EXPECT_FALSE(barsLocked());
}

// The building that the pointer stands over is taken out of the place, and the camera moves in the same frame,
// as a travel or a drag's glide moves it: the pointer stays where it stood, over nothing to follow.
TEST_F(GuidedSteps, ThePointerFollowsNoBuildingThatWasTakenAway) {
    start();
    auto& spotlight = GuidedSpotlightHelper::instance();
    const Weak<iso::BuildableObject> bench = &building("bench");
    ASSERT_TRUE(spotlight.pointToBuildable("bench", "Sit down"));
    game.runFor(2s);
    ASSERT_TRUE(pointerShows());
    const Point before = overlay().pointer().sprite()->position();

    auto& world = gpurenderer::World::instance();
    world.removeObject(*bench);
    ASSERT_TRUE(bench) << "the bench is no longer kept to the frame's end";
    world.camera().move(world.camera().x() + 3, world.camera().y());
    EXPECT_EQ(overlay().pointer().sprite()->position(), before);
    spotlight.stop();
}

TEST_F(GuidedSteps, AmongManyTheOneShownIsOutOfTheMistAndNearest) {
    start();
    const auto& map = *gpurenderer::World::instance().getMap();
    for (const char* uid : {"oak", "pine", "rock"}) {
        const iso::BuildableObject& shown = building(uid);
        EXPECT_TRUE(map.isTileRevealed(toInt(shown.x()), toInt(shown.y()))) << uid;
        const auto& camera = gpurenderer::World::instance().camera();
        const Point looked(camera.x(), camera.y());
        for (const auto& other : engine::Command::instance().sPlace().objectsOf<iso::BuildableObject>()) {
            if (other->buildableUID() != uid || !map.isTileRevealed(toInt(other->x()), toInt(other->y())))
                continue;
            EXPECT_LE(Point(shown.x(), shown.y()).distanceTo(looked), Point(other->x(), other->y()).distanceTo(looked))
                << uid;
        }
    }
}

TEST_F(GuidedSteps, WhatABuildingOrAMarkerCoversIsNotShown) {
    start();
    auto& world = gpurenderer::World::instance();
    const iso::BuildableObject& cottage = building("cottage");
    world.camera().move(cottage.x(), cottage.y());
    // Rocks on the free tiles behind the cottage: its picture or its marker hides some of them.
    for (int y = toInt(cottage.y()) - 6; y < toInt(cottage.y()); ++y)
        for (int x = toInt(cottage.x()) - 3; x < toInt(cottage.x()) + 3; ++x)
            vexlin::ServerCommunicationManager::instance().buildableService().placeNewBuildableFromMarket(
                "place1", "rock", x, y);
    game.runFor(1s);

    // As the player sees it: the rock is in front at the middle of its picture, and no marker lies there.
    const auto isHidden = [&](const iso::BuildableObject& rock) {
        const IntRect& art = rock.projectionRect;
        const Point middle = gpurenderer::CoordinateConvertor::convertFromProjectionToScreenSpace(
            {(art.x1 + art.x2) / 2.0, (art.y1 + art.y2) / 2.0});
        if (world.getObjectUnderPoint(middle, true) != &rock)
            return true;
        for (const auto& [id, marker] : engine::Command::instance().uiLayer().uiElements())
            if (marker->worldSpace() != engine::UIElement::NOT_ATTACHED && marker->visible() &&
                marker->getBounds(nullptr).contains(middle))
                return true;
        return false;
    };
    const iso::BuildableObject& shown = building("rock");
    EXPECT_FALSE(isHidden(shown));
    const Point looked(world.camera().x(), world.camera().y());
    const auto nearer = [&](const auto& rock) {
        return Point(rock->x(), rock->y()).distanceTo(looked) < Point(shown.x(), shown.y()).distanceTo(looked);
    };
    int hiddenNearer = 0;
    for (const auto& rock : engine::Command::instance().sPlace().objectsOf<iso::BuildableObject>())
        if (rock->buildableUID() == "rock" && nearer(rock))
            hiddenNearer += isHidden(*rock) ? 1 : 0;
    EXPECT_GT(hiddenNearer, 0) << "the cottage hides no rock nearer to the camera";
}

// The henhouse in front of the berry bush and the beehive beside it, each waiting: the bush's marker rises over
// theirs. Where the tutorial points at the bush, the spot that takes taps reaches up to the foot of its marker as
// it shows, as it reaches the foot of one that stays in its place, and still covers the bush.
TEST_F(GuidedSteps, TheSpotReachesAMarkerThatRoseOverAnother) {
    start();
    play(R"(call cheat.player.reward {"value": "9*LEVEL 3000*GOLD"}
        restart
        start
        tap defaultStrip.menuItem_1
        tap tabFactory_mc.tab2_btn
        tap henhouse.purchase_btn
        wait 1500
        place-near 63 74
        wait 1500
        tap defaultStrip.menuItem_1
        tap tabFactory_mc.tab1_btn
        tap subTabFactory_mc.tab4_btn
        tap beehive.purchase_btn
        wait 1500
        place-near 61 75
        wait 1500
        skip 70
        wait 2000)");
    const engine::UIElement* raised = nullptr;
    for (const auto& marker : engine::Command::instance().uiLayer().worldSpaceElements())
        if (marker->isMarker() && marker->lift() > 0 && marker->object())
            raised = marker.get();
    ASSERT_TRUE(raised) << "no marker rose over another";
    auto* bush = dynamic_cast<iso::BuildableObject*>(raised->object());
    ASSERT_TRUE(bush);
    // The one that the tutorial shows of its kind.
    for (const auto& other : engine::Command::instance().sPlace().objectsOf<iso::BuildableObject>())
        if (other->buildableUID() == bush->buildableUID() && other.get() != bush)
            other->setIsStored(true);

    ASSERT_EQ(GuidedSpotlightHelper::instance().pointToBuildable(bush->buildableUID(), "Pick the berries"), bush);
    game.runFor(2s);
    // The arrow takes taps of its own.
    overlay().pointer().sprite()->setVisible(false);
    const auto shaded = [](Point at) {
        display::DisplayObject* target = display::Stage::instance().targetAt(at);
        return target && overlay().modal().shade->contains(target);
    };
    const Rectangle marker = raised->getBounds(nullptr);
    const IntRect& art = bush->projectionRect;
    const Point middle = gpurenderer::CoordinateConvertor::convertFromProjectionToScreenSpace(
        {(art.x1 + art.x2) / 2.0, (art.y1 + art.y2) / 2.0});
    EXPECT_FALSE(shaded({marker.x + marker.width / 2, marker.y + marker.height - 3}));
    EXPECT_FALSE(shaded(middle));
    EXPECT_TRUE(shaded({marker.x - 300, marker.y}));
}

TEST_F(GuidedSteps, TheBoostStepHearsOnlyOfItsOwnBuilding) {
    start();
    auto& boost = BuildableBoostStep::instance();
    boost.doCurrentStep(step("tut_boost"), "q_first_day");
    game.runFor(1s);

    iso::BuildableObject& bakery = building("bakery");
    const int state = std::exchange(bakery.state, BuildableStateMachine::MINOR_STATE_COLLECT);
    boost.stateChanged(bakery);
    bakery.state = state;
    EXPECT_FALSE(bakery.preventInteraction) << "another building was boosted for free";

    boost.userBoostedBuildable("bakery");
    EXPECT_NE(boost.questStep(), nullptr);
    boost.userBoostedBuildable("wheat_field");
    EXPECT_EQ(boost.questStep(), nullptr);
    overlay().unlockControls();
}

TEST_F(GuidedSteps, TheTravelStepGivesTheTapsBackAsItStops) {
    start();
    auto& travel = ClickFriendBarItemStep::instance();
    travel.doCurrentStep(step("tut_explore"), "q_first_day");
    EXPECT_TRUE(overlay().modal().isEnabled());
    EXPECT_FALSE(overlay().sprite()->mouseChildren());
    ASSERT_NE(overlay().hints().hintWindow(), nullptr);

    travel.stop();
    EXPECT_FALSE(overlay().modal().isEnabled());
    EXPECT_TRUE(overlay().sprite()->mouseEnabled());
    EXPECT_TRUE(overlay().sprite()->mouseChildren());
    EXPECT_EQ(overlay().hints().hintWindow(), nullptr);
    play("tap defaultStrip.menuItem_1 \n expect window BasicMarket");
}

TEST_F(GuidedSteps, TheHintKeepsOffWhatTheCameraCentresOn) {
    start();
    HintControl& hints = overlay().hints();
    const auto& camera = gpurenderer::World::instance().camera();
    const Point centre = gpurenderer::CoordinateConvertor::convertFromTileToScreen({camera.x(), camera.y()});
    ASSERT_GT(centre.y, 768 / 2) << "the camera centres below the top bar";
    for (const auto& [spot, hintBelow] :
         {std::pair{centre, true}, {Point{200, 150}, true}, {Point{200, 700}, false}}) {
        hints.placeHint(spot);
        game.runFor(300ms);
        EXPECT_EQ(hints.hintWindow()->sprite()->y() > 768 / 2, hintBelow) << spot.y;
    }
}

TEST_F(GuidedSteps, TheHintSlidesOffTheTextsBelowIt) {
    start();
    HintControl& hints = overlay().hints();
    hints.placeHintEnum(HintControl::_HINT_TOP_LEFT);
    game.runFor(500ms);
    const display::MovieClip& hint = *hints.hintWindow()->sprite();
    const double top = hint.y();

    // A line across the top, as a mode bar shows, pushes the hint below it.
    auto& line = display::Stage::instance().addNew<display::TextField>();
    line.setSize(1024, 40);
    line.setPosition(0, top + 10);
    line.setText("Tap something to pick it up.");
    game.runFor(100ms);
    EXPECT_GE(hint.y(), line.y() + line.height());
    // Slid there, it stays while nothing else moves: placing it moves it, and a still screen would be drawn anew.
    int stillFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const display::Revision before = display::latestRevision();
        game.step();
        stillFrames += display::latestRevision() == before;
    }
    EXPECT_GT(stillFrames, 0);

    // With texts down to the middle it goes to the bottom, above the bars there, and with texts everywhere
    // it stays.
    line.setSize(1024, 768 / 2 + 20 - line.y());
    game.runFor(100ms);
    EXPECT_GT(hint.y(), 768 / 2);
    line.setPosition(0, 0);
    line.setSize(1024, 768);
    game.runFor(100ms);
    EXPECT_EQ(hint.y(), top);

    // Where no place is clear of every text, a window's title is still kept clear.
    auto& title = display::Stage::instance().addNew<display::TextField>();
    title.setName("title_txt");
    title.setSize(600, 40);
    title.setPosition(0, top + 10);
    title.setText("Wheat Field");
    game.runFor(100ms);
    EXPECT_GE(hint.y(), title.y() + title.height());
    title.removeFromParent();
    line.removeFromParent();
    hints.removeHint();
}

/// Quests whose hint names the bakery, which stands in the place, and the windmill, which does not yet.
class BadClicks : public GuidedSteps {
protected:
    BadClicks() {
        patch(R"({"Constant": [{"uid": "VALID_BAD_CLICKS", "string": "1"}],
                  "Quest": [
                    {"uid": "q_find_bakery", "tags": ["@LIST", "@AUTO_START"], "label@Strings": "q_picnic_name", "icon": "apple.png",
                     "steps@Condition": ["picnic_bread"], "badClickHint": "bakery:bread_bake_hint"},
                    {"uid": "q_find_mill", "tags": ["@LIST", "@AUTO_START"], "label@Strings": "q_picnic_name", "icon": "apple.png",
                     "steps@Condition": ["feast_flour"], "badClickHint": "windmill:feast_flour_hint"}]})");
    }

    /// Opens the quest, and counts how many wrong taps are refused.
    void offer(const char* quest) {
        start();
        game.call("cheat.player.reward", json(fmt::format(R"({{"value": "1*{}"}})", quest)));
        game.runFor(1s);
        closeWindows();
        ASSERT_EQ(stateOf(quest), QuestType::INPOGROGRESS_REGULAR);
    }
};

TEST_F(BadClicks, AfterTheAllowedWrongTapsTheRightBuildingIsShown) {
    offer("q_find_bakery");
    iso::BuildableObject& field = building("wheat_field");
    EXPECT_FALSE(overlay().userClickedObject(field));
    game.runFor(1s);
    EXPECT_FALSE(pointerShows()) << "the first wrong tap is refused in silence";

    EXPECT_FALSE(overlay().userClickedObject(field));
    game.runFor(1500ms);
    EXPECT_TRUE(pointerShows());
    EXPECT_TRUE(barsLocked());
    EXPECT_TRUE(FrontController::instance().getInTutorialMode());
    ASSERT_NE(overlay().hints().hintWindow(), nullptr);
    play("expect text Hint_mc.desc_txt The bakery turns three wheat into a loaf.");

    EXPECT_TRUE(overlay().userClickedObject(building("bakery")));
    EXPECT_FALSE(pointerShows());
    EXPECT_FALSE(barsLocked());
    EXPECT_FALSE(FrontController::instance().getInTutorialMode());
    EXPECT_FALSE(overlay().modal().isEnabled());
}

TEST_F(BadClicks, ABuildingThatIsNotThereLocksNothing) {
    offer("q_find_mill");
    iso::BuildableObject& field = building("wheat_field");
    for (int tap = 0; tap < 3; ++tap)
        EXPECT_FALSE(overlay().userClickedObject(field));
    game.runFor(1500ms);
    EXPECT_FALSE(pointerShows());
    EXPECT_FALSE(barsLocked());
    EXPECT_FALSE(FrontController::instance().getInTutorialMode());
    play("drag 300 200 700 300 \n tap defaultStrip.menuItem_1 \n expect window BasicMarket");
}

TEST_F(GuidedSteps, EachIntroConversationAcceptsItsOwnQuest) {
    start();
    game.call("cheat.player.reward", json(R"({"value": "1*q_daily_bread"})"));
    play("expect window ConversationWindow");
    game.call("cheat.player.reward", json(R"({"value": "1*q_wood_and_stone"})"));
    closeWindows();

    for (const char* quest : {"q_daily_bread", "q_wood_and_stone"})
        EXPECT_EQ(stateOf(quest), QuestType::INPOGROGRESS_REGULAR) << quest;
    EXPECT_THAT(model::player().quests().currentlyAcceptedQuests, IsEmpty());
}

TEST_F(GuidedSteps, TheQuestWindowOpensAgainAfterAnyClose) {
    start();
    game.call("cheat.player.reward", json(R"({"value": "1*q_picnic"})"));
    game.runFor(1s);
    closeWindows();
    hud::HUD::instance().openQuestWindow();
    play("expect window QuestDescription");

    // Not by the HUD, and opened again before the closed window is gone.
    FrontController::instance().closeWindow();
    hud::HUD::instance().openQuestWindow();
    play("wait 1000 \n expect window QuestDescription");
}

/// The real new game, with its tutorial.
class Tutorial : public GuidedSteps {
protected:
    static void tapMenuButton() {
        const auto button = drive::findShowing("defaultStrip.menuButton");
        ASSERT_TRUE(button) << button.error();
        (*button)->dispatchEvent(display::MouseEvent(display::MouseEvent::MOUSE_DOWN));
        ASSERT_FALSE(game::ContextMenuModule::instance().defaultMenuOpen());
    }

    static std::string hintTitle() {
        const auto title = drive::findShowing("Hint_mc.title_txt");
        const auto* field = title ? dynamic_cast<const display::TextField*>(*title) : nullptr;
        return field ? field->text() : "";
    }

    /// Starts the new game and closes its first conversation, after which the tutorial's first hint shows.
    void openTheTutorial() {
        play(R"(story
                start
                expect window ConversationWindow
                wait 1500
                tap close_btn)");
    }

    /// Follows the pointer until the hint has that title. Drops take their time to come down and fly off.
    void followUntil(std::string_view title) {
        for (int tap = 0; tap < 10 && hintTitle() != title; ++tap)
            play("tap-pointer \n wait 1500");
        ASSERT_EQ(hintTitle(), title);
    }

    /// Sows the field and hurries it along through the boost window.
    void sowAndHurry() {
        play(R"(tap-pointer
                expect text Hint_mc.title_txt Hurry it along
                wait 500
                tap-pointer
                expect window BoostWindow
                wait 500
                tap-pointer)");
    }

    /// From the start to the lesson that buys a flower bed in the market.
    void followToTheFlowers() {
        openTheTutorial();
        sowAndHurry();
        followUntil("Plant some flowers");
    }
};

TEST_F(Tutorial, TheMenuBarComesBackForEachButtonThatItPointsAt) {
    openTheTutorial();
    play("expect text Hint_mc.title_txt Sow the field");
    // Folded by the player, it stays under the shade.
    tapMenuButton();
    play("wait 1000");
    sowAndHurry();
    followUntil("Lift the mist");
    followUntil("Plant some flowers");
    // A drop that was picked up opened the bar for its flight, and folds it again a second later, when the
    // market's button has been lifted out of it.
    play("wait 500");
    game::ContextMenuModule::instance().showDefaultMenu();
    play("wait 2000 \n tap-pointer \n expect window BasicMarket");
}

TEST_F(Tutorial, ArrangeModeEndsWhenTheTutorialGoesOn) {
    followToTheFlowers();
    // The placing is given up, and the menu is free for a moment before the market is pointed at again.
    play(R"(wait 2000
            tap-pointer
            expect window BasicMarket
            wait 500
            tap-pointer
            wait 500
            tap-pointer
            wait 1500
            tap save_btn
            tap defaultStrip.menuItem_3
            wait 2500)");
    EXPECT_EQ(FrontController::instance().getPlayMode(), iso::PlayMode::PLAY);
    play("tap-pointer \n expect window BasicMarket");
}

// The market may come up by another way than its lifted button, such as a window that was held back while the
// village was being arranged. The flower bed bought from it is placed with the placing menu, and the market's
// button is not lifted out of the menu again meanwhile.
TEST_F(Tutorial, AFlowerBedFromAMarketOpenedAnotherWayIsPlaced) {
    followToTheFlowers();
    play("wait 2000");
    ASSERT_NE(overlay().liftedClip(), nullptr);
    auto& place = engine::Command::instance().sPlace();
    const auto flowerBeds = [&place] {
        return std::ranges::count_if(place.objectsOf<iso::BuildableObject>(),
                                     [](const auto& bed) { return bed->buildableUID() == "flower_bed"; });
    };
    const auto before = flowerBeds();
    hud::HUD::instance().openModalWindow("MARKET");
    play(R"(expect window BasicMarket
            wait 500
            tap-pointer
            wait 500
            tap-pointer
            wait 1500)");
    EXPECT_EQ(FrontController::instance().getPlayMode(), iso::PlayMode::PLACE_NEW);
    EXPECT_NE(place.cursorObjControl().getGob(), nullptr);
    EXPECT_EQ(overlay().liftedClip(), nullptr);
    EXPECT_TRUE(drive::findShowing("contextStrip.menuItem_3"));
    play("tap-pointer \n wait 1500");
    EXPECT_EQ(FrontController::instance().getPlayMode(), iso::PlayMode::PLAY);
    EXPECT_EQ(flowerBeds(), before + 1);
}

// The baking lesson points at the bakery while a building bought on the way is still being placed: that tap
// picks the bakery up and opens nothing, so the pointer stays; and a window other than the crafting window,
// opened once the pointer has gone, is not shaded over.
TEST_F(Tutorial, TheBakingLessonWaitsForTheCraftingWindow) {
    openTheTutorial();
    play("follow-pointer Bake a loaf \n wait 1500");
    auto& modes = game::MobileBuildModeManager::instance();
    modes.startPlacingNewItem(model::Model::instance().buildableCodec().getBuildable("workshop"), 1,
                              iso::PlayMode::PLACE_NEW);
    play("wait 500 \n tap-pointer \n wait 1000");
    EXPECT_NE(ClickBuildableStep::instance().questStep(), nullptr);
    EXPECT_TRUE(pointerShows());

    ClickBuildableStep::instance().stop();
    modes.resetMoveMode();
    modes.deactivateEditMode();
    FrontController::instance().setPlayMode(iso::PlayMode::PLAY);
    hud::HUD::instance().openModalWindow("INVENTORY");
    play("expect window InventoryWindow \n wait 1000");
    EXPECT_FALSE(overlay().modal().isEnabled());
    play("tap close_btn \n wait 1000 \n tap-object bakery \n expect window CraftingPopUp \n wait 1000");
    EXPECT_TRUE(overlay().modal().isEnabled());
}

TEST_F(Tutorial, TheArrowOutlivesAWindowThatClosesWhileItOpens) {
    play(R"(story
            start
            wait 1500
            tap close_btn
            tap-pointer
            wait 2000
            expect text Hint_mc.title_txt Hurry it along
            tap-pointer
            wait 50
            skip 60
            wait 1500
            expect window none
            expect text Hint_mc.title_txt Bring in the harvest)");
    const Rectangle arrow = overlay().pointer().sprite()->getBounds(nullptr);
    EXPECT_GT(arrow.width, 0) << "the window took the arrow's drawing with it";
    play("tap-pointer \n wait 1000 \n expect text Hint_mc.title_txt Pick it up");
}

/// The tutorial at the window sizes that players have: the hint keeps clear of the bars and the pointer.
class TutorialAtSize : public Tutorial, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    TutorialAtSize() {
        game.options().width = GetParam().first;
        game.options().height = GetParam().second;
    }

    /// What the arrow's tip touches when it touches something other than what the tutorial has lifted; empty
    /// when it touches that, or when nothing is lifted.
    static std::string tipMisses() {
        const auto* lifted = dynamic_cast<const display::DisplayObjectContainer*>(overlay().liftedClip());
        const auto& arrow = *overlay().pointer().sprite();
        if (!lifted || !arrow.isShowing())
            return "";
        const Point tip = arrow.localToGlobal({});
        display::DisplayObject* touched = display::Stage::instance().targetAt(tip);
        if (touched && lifted->contains(*touched))
            return "";
        return fmt::format("the tip at {} {} touches {}, not {}", tip.x, tip.y, touched ? touched->name() : "nothing",
                           lifted->name());
    }

    /// What the hint covers of the bars, the arrow and what the tutorial has lifted; empty when nothing.
    static Strings coveredByHint() {
        const auto hint = drive::findShowing("tutorial.Hint_mc");
        if (!hint)
            return {};
        const Rectangle bounds = (*hint)->getBounds(nullptr);
        std::vector<std::pair<std::string, const display::DisplayObject*>> kept;
        const auto addParts = [&](const std::string& path) {
            const auto bar = drive::findShowing(path);
            const auto* container =
                bar ? dynamic_cast<const display::DisplayObjectContainer*>(*bar) : nullptr;
            for (int index = 0; container && index < container->numChildren(); ++index) {
                if (const auto& part = container->getChildAt(index); part->visible())
                    kept.emplace_back(path + "." + part->name(), part);
            }
        };
        addParts("HUD_mc.TopBar_mc");
        addParts("HUD_mc.contextMenu");
        if (const auto friends = drive::findShowing("HUD_mc.friendBar_mc"))
            kept.emplace_back("friend bar", *friends);
        if (overlay().pointer().sprite()->isShowing())
            kept.emplace_back("pointer", overlay().pointer().sprite().get());
        if (const auto* lifted = overlay().liftedClip())
            kept.emplace_back("lifted " + lifted->name(), lifted);
        // The boost lesson talks about the crop and the time that it still takes.
        for (const char* part :
             {"BoostWindow_mc.boostTarget_mc", "BoostWindow_mc.desc_txt", "BoostWindow_mc.progress_mc"}) {
            if (const auto shown = drive::findShowing(part))
                kept.emplace_back(part, *shown);
        }

        Strings covered;
        for (const auto& [name, object] : kept) {
            const Rectangle other = object->getBounds(nullptr);
            if (!other.isEmpty() && other.intersects(bounds))
                covered.push_back(name);
        }
        return covered;
    }
};

TEST_P(TutorialAtSize, TheHintCoversNeitherTheBarsNorWhatItPointsAt) {
    openTheTutorial();
    std::set<std::string> titles;
    for (int tap = 0; tap < 25; ++tap) {
        play("wait 1500");
        const std::string title = hintTitle();
        EXPECT_THAT(coveredByHint(), IsEmpty()) << title << ", tap " << tap;
        titles.insert(title);
        // The last step shown is the bakery's Make button.
        if (title == "Bake a loaf" && windows().activeWindow())
            break;
        EXPECT_EQ(tipMisses(), "") << title << ", tap " << tap;
        EXPECT_THAT(namesUnderTheArrow(), IsEmpty()) << title << ", tap " << tap;
        play("tap-pointer");
    }
    EXPECT_THAT(titles,
                testing::IsSupersetOf({"Sow the field", "Hurry it along", "Bring in the harvest",
                                       "Pick it up", "Lift the mist", "Plant some flowers", "Bake a loaf"}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialAtSize,
                         testing::Values(std::pair{960, 640}, std::pair{1024, 768}, std::pair{1280, 720},
                                         std::pair{1920, 1080}),
                         [](const auto& size) {
                             return fmt::format("{}x{}", size.param.first, size.param.second);
                         });

/// The curio map of a guided quest at the window sizes that players have.
class CurioMapAtSize : public GuidedSteps, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    CurioMapAtSize() {
        game.options().width = GetParam().first;
        game.options().height = GetParam().second;
    }
};

TEST_P(CurioMapAtSize, TheHintAndTheArrowLeaveTheMapReadable) {
    play(R"(start
            call cheat.player.reward {"value": "1*q_curio"}
            wait 4000
            expect window Minigame_HOG
            expect text Hint_mc.desc_txt Find everything that Marta has lost in her pantry.)");
    const auto hint = drive::findShowing("tutorial.Hint_mc");
    ASSERT_TRUE(hint) << hint.error();
    // The locked attic's card says what opens it, and the hint leaves that and the lake's lock in sight.
    EXPECT_THAT(textsUnder((*hint)->getBounds(nullptr), display::Stage::instance(), *hint), IsEmpty());
    EXPECT_THAT(namesUnderTheArrow(), IsEmpty());
    // Nothing has been searched yet, and the hint's count of the guide's one step would read as done.
    for (const char* counted : {"tutorial.Hint_mc.verb_txt", "tutorial.Hint_mc.bar_mc"})
        EXPECT_FALSE(drive::findShowing(counted)) << counted;
    play(R"(tap-pointer
            wait 4000
            tap sceneContainer_mc.old_key
            wait 2500
            expect text Hint_mc.desc_txt Well spotted! Now find the rest of the things named along the bottom.)");
    // Its words have no title above them, and stand in the middle of the bubble: a guide of one step counts no
    // steps, so no bar takes the foot of the bubble.
    const auto box = [](const char* path) {
        const auto found = drive::findShowing(path);
        return found ? (*found)->getBounds(nullptr) : Rectangle();
    };
    EXPECT_FALSE(drive::findShowing("tutorial.Hint_mc.progress_bg"));
    const Rectangle bubble = box("tutorial.Hint_mc.bg");
    const Rectangle words = box("tutorial.Hint_mc.desc_txt");
    const double middle = (bubble.top() + bubble.bottom()) / 2;
    EXPECT_NEAR(words.y + words.height / 2, middle, bubble.height * 0.08);

    // The last word stands over the result and leaves its score in sight; the bars below the screens do not
    // keep it from the foot of the screen.
    play(R"(tap ok_btn
            wait 1000
            tap sceneContainer_mc.apple
            wait 400
            tap sceneContainer_mc.bottle
            wait 400
            tap sceneContainer_mc.herb_pot
            wait 400
            tap sceneContainer_mc.honey_jar
            wait 400
            tap sceneContainer_mc.pear
            wait 400
            tap sceneContainer_mc.onion
            wait 400
            tap sceneContainer_mc.bread
            wait 2600
            tap sceneContainer_mc.cheese
            wait 400
            tap sceneContainer_mc.mushroom
            wait 5000
            expect window HogResultWindow
            wait 1000
            expect text desc_txt You found them all! Come back to the curio map whenever you like.)");
    const auto last = drive::findShowing("tutorial.Hint_mc");
    ASSERT_TRUE(last) << last.error();
    EXPECT_THAT(textsUnder((*last)->getBounds(nullptr), display::Stage::instance(), *last),
                testing::Not(testing::Contains("Total")));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CurioMapAtSize,
                         testing::Values(std::pair{960, 640}, std::pair{1024, 768}, std::pair{1920, 1080}),
                         [](const auto& size) {
                             return fmt::format("{}x{}", size.param.first, size.param.second);
                         });

/// A quest offered in its own skin, whose screens ask whom to play and the player's name first.
class OwnOffer : public GuidedSteps {
protected:
    OwnOffer() {
        patch(R"({"Quest": [{"uid": "q_own_offer", "tags": ["@LIST"], "label@Strings": "q_picnic_name",
                   "icon": "apple.png", "questGiverImage": "portrait_tobin.png",
                   "questAcceptOverrideArt": "QuestAcceptIntro_mc", "steps@Condition": ["picnic_apples"]}]})");
    }
};

TEST_F(OwnOffer, TheScreensAskWhomToPlayAndANameBeforeTheQuest) {
    start();
    game.call("cheat.player.reward", json(R"({"value": "1*q_own_offer"})"));
    const auto prompt = create<game::QuestAcceptPrompt>();
    prompt->setData(model::Model::instance().questCodec().getQuest("q_own_offer"));
    play(R"(expect window QuestAcceptPrompt
            wait 600
            expect text QuestAcceptIntro_mc.title_txt A quick picnic
            tap next_btn
            tap female_btn
            expect text input_name_txt Your name
            tap next_btn
            expect text input_name_txt Please enter a name)");
    const auto& skin = dynamic_cast<display::MovieClip&>(*prompt->getSprite());
    EXPECT_EQ(skin.currentLabel(), "name");
    EXPECT_EQ(skin.findClip("avatar_mc")->currentLabel(), "female");

    play(R"(tap input_name_txt
            type robin
            key enter
            expect text STRING_quest_offer Somebody could use your help.
            tap ok_btn
            expect window QuestDescription)");
    EXPECT_EQ(model::player().getName(), "Robin");
    EXPECT_EQ(stateOf("q_own_offer"), QuestType::INPOGROGRESS_REGULAR);
}

} // namespace
} // namespace mirel::guided
