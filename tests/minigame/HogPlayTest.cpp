#include "../village/VillageTest.h"

#include "drive/Targets.h"
#include "foundation/SubscribableHashtable.h"
#include "hud/HUD.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/MinigameModule.h"
#include "game/module/minigame/hog/HogModule.h"
#include "game/module/minigame/hog/SceneManager.h"
#include "game/module/minigame/hog/anim/FoundHogAnimators.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "model/Model.h"
#include "model/content/ConstantCodec.h"
#include "platform/FrameLoop.h"
#include "platform/Window.h"
#include "platform/display/Display.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Renderer.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

#include <algorithm>

namespace mirel::game::hog {
namespace {

/// A play of the sample's pantry, on the real screens.
class HogPlay : public VillageTest {
protected:
    void startPantry() {
        play("console startScene pantry_sc \n wait 3000 \n expect window Minigame_HOG");
        scene = SceneManager::instance().getActiveScene();
        ASSERT_TRUE(scene && scene->isReady);
    }
    /// Taps the item's clip in the scene.
    void find(const SceneItemType& item) { play("tap sceneContainer_mc." + item.getClipName()); }
    /// On the barrel, which belongs to the picture and hides nothing.
    void miss() { play("tap-at 950 520"); }
    static bool lockedOut() { return SceneManager::instance().isLockedOut(); }
    static void setConstant(const std::string& uid, const std::string& text) {
        shell::FrontController::instance().getConstantCodec().getConstant(uid).string = text;
    }
    /// The items on tiles, which are the ones that can be found now.
    static std::vector<SceneItemType*> onTiles() { return SceneManager::instance().getBottomUI()->getTileItemsRefs(); }

    Scene* scene = nullptr;
};

// The closed menu rests above the bar, which a window taller than the screens shows: it neither shows there nor
// takes taps, and still opens below the bar.
TEST_F(HogPlay, TheClosedSoundMenuStaysOutOfSightAboveTheBarOfATallWindow) {
    startPantry();
    play("resize 700 900 \n wait 500");
    auto* music = SceneManager::instance().getTopUI()->getSprite()->findClip("system_mc.settingsButtons_mc.music_btn");
    ASSERT_TRUE(music);
    const Rectangle box = music->getBounds(nullptr);
    ASSERT_GT(box.y, 0);
    auto* hit = display::Stage::instance().targetAt({box.x + box.width / 2, box.y + box.height / 2});
    EXPECT_FALSE(hit && music->contains(hit));
    play("tap topBar_mc.toggle_btn \n wait 800 \n hover settingsButtons_mc.music_btn");
}

TEST_F(HogPlay, FindsInOneChainScoreAStepMoreEachAndTheChainEndsWithItsWindow) {
    startPantry();
    auto& scenes = SceneManager::instance();
    ASSERT_EQ(scene->staticHiddenItems.size(), 10u);
    // 1000 over 10 items, a chain step of half that, and a window of 3 s.
    const auto items = onTiles();
    find(*items[0]);
    session.runFor(1s);
    find(*items[1]);
    session.runFor(1s);
    find(*items[2]);
    EXPECT_EQ(scenes.currentSceneChainBonus(), 50u + 100);
    session.runFor(4s);
    find(*items[3]);
    EXPECT_EQ(scenes.currentSceneChainBonus(), 150u);
    session.runFor(3s);
    EXPECT_EQ(scenes.getTopUI()->getSprite()->findText("score_txt")->text(), "550");
}

TEST_F(HogPlay, ARunOfMissesLocksTheSceneForItsTimeAndANewPlayLiftsTheLock) {
    startPantry();
    for (int i = 0; i < 4; ++i)
        miss();
    EXPECT_FALSE(lockedOut());
    miss();
    ASSERT_TRUE(lockedOut());
    // The seconds keep their unit, and stay on the line of the word before them.
    const auto lockoutText = [] {
        return display::Stage::instance().require<display::TextField>("hogLockout_mc.badClick_txt").text();
    };
    EXPECT_EQ(lockoutText(), "Too many wrong guesses! Take a breath and look again in\u00A05s");
    session.runFor(4500ms);
    EXPECT_TRUE(lockedOut());
    EXPECT_EQ(lockoutText(), "Too many wrong guesses! Take a breath and look again in\u00A01s");
    session.runFor(1s);
    EXPECT_FALSE(lockedOut());

    // A lockout that a new play meets ends there, and leaves no count or timer behind it.
    for (int i = 0; i < 5; ++i)
        miss();
    ASSERT_TRUE(lockedOut());
    SceneManager::instance().startScene("pantry_sc");
    EXPECT_FALSE(lockedOut());
    EXPECT_FALSE(display::Stage::instance().getChildByName("hogLockout_mc"));
    session.runFor(6s);
    EXPECT_FALSE(lockedOut());
}

TEST_F(HogPlay, WithoutARuleMissesNeverLockTheScene) {
    setConstant("BAD_CLICKS_RULE", "");
    startPantry();
    for (int i = 0; i < 8; ++i)
        miss();
    EXPECT_FALSE(lockedOut());
    find(*onTiles().front());
    EXPECT_EQ(scene->getHiddenItems().size(), 9u);
}

TEST_F(HogPlay, AGuidedItemIsTheOnlyOneThatATapFinds) {
    startPantry();
    auto& scenes = SceneManager::instance();
    const auto items = onTiles();
    scenes.guidedItemUid = items[1]->uid;
    find(*items[0]);
    EXPECT_EQ(scene->getHiddenItems().size(), 10u);
    find(*items[1]);
    EXPECT_EQ(scene->getHiddenItems().size(), 9u);
    scenes.guidedItemUid.clear();
}

TEST_F(HogPlay, QuittingRecordsTheAbandonAndLetsGoOfTheScenesAnimations) {
    startPantry();
    int quits = 0;
    SceneManager::instance().events().addEventListener(SceneManager::QUIT, this, [&] { ++quits; });
    find(*onTiles().front());
    // The play was paid for: the close button asks first.
    play("tap HogScreens_mc.close_btn \n tap HogLeaveWindow_mc.ok_btn \n wait 500");
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(scene->isReady);
    EXPECT_TRUE(session.runUntil([] { return FoundHogAnimations::instance().count() == 0; }, 4s));
    EXPECT_TRUE(session.errors().empty());
}

TEST_F(HogPlay, ANewPlayLetsGoOfTheFindsOfTheLastOneInMidFlight) {
    startPantry();
    find(*onTiles().front());
    ASSERT_GT(FoundHogAnimations::instance().count(), 0u);
    play("tap HogScreens_mc.close_btn \n wait 100");
    startPantry();
    EXPECT_EQ(FoundHogAnimations::instance().count(), 0u);
    session.runFor(4s);
    EXPECT_EQ(SceneManager::instance().getTopUI()->getSprite()->findText("score_txt")->text(), "0");
    EXPECT_FALSE(drive::findShowing("hogPoints_mc")) << "the last play's points still show";
    EXPECT_TRUE(session.errors().empty());
}

TEST_F(HogPlay, ABlitzSceneHidesEveryItemAndScoresOnlyItsFinds) {
    ASSERT_TRUE(Minigame_HOG::playScene("lakeblitz_sc"));
    session.runFor(3s);
    scene = SceneManager::instance().getActiveScene();
    ASSERT_TRUE(scene && scene->isReady);
    EXPECT_EQ(scene->getSceneMode(), SceneType::BLITZ_MODE);
    EXPECT_EQ(scene->staticHiddenItems.size(), 22u);
    EXPECT_FALSE(scene->sceneInstance()->shouldAllowInactivityHint());
    find(*onTiles().front());
    session.runFor(4s);
    auto& scenes = SceneManager::instance();
    EXPECT_EQ(scenes.currentSceneTimeBonus(), 0u);
    // 2200 over 22 items: the first find of a chain scores the base points alone.
    EXPECT_EQ(scenes.currentSceneFinalScore(), 100u);
}

TEST_F(HogPlay, ARaceEndsWhenItsTimeIsUpOrThePlayerLeavesAndSendsWhatWasFound) {
    setConstant("BLITZ_PLAY_SECONDS", "20");
    // The second race plays a scene whose movie is loaded already, which is ready as soon as it starts.
    for (const bool leave : {true, false}) {
        ASSERT_TRUE(Minigame_HOG::playScene("lakeblitz_sc"));
        session.runFor(3s);
        ASSERT_TRUE(SceneManager::instance().getActiveScene());
        find(*onTiles().front());
        session.runFor(2s);
        if (leave)
            play("tap HogScreens_mc.close_btn");
        else
            session.runFor(19s);
        play("wait 1500 \n expect scalar lakeblitz_sc_totalScore " + std::string(leave ? "100" : "200"));
        // The score went out as it stood: later taps find nothing.
        EXPECT_EQ(SceneManager::instance().currentSceneFinalScore(), 100u);
        EXPECT_FALSE(SceneManager::instance().allowClicks);
        EXPECT_GT(SceneManager::instance().endTime(), 0);
        play("expect window HogResultWindow \n tap map_btn \n tap HogScreens_mc.close_btn \n wait 1000 \n"
             "expect window none");
    }
}

TEST_F(HogPlay, ARaceWhoseTimeRunsOutDuringALockoutLiftsItFromTheResult) {
    setConstant("BLITZ_PLAY_SECONDS", "6");
    ASSERT_TRUE(Minigame_HOG::playScene("lakeblitz_sc"));
    session.runFor(3s);
    // In the sky, which hides nothing.
    for (int i = 0; i < 5; ++i)
        play("tap-at 400 120");
    ASSERT_TRUE(lockedOut());
    session.runFor(4500ms);
    EXPECT_FALSE(lockedOut());
    EXPECT_FALSE(display::Stage::instance().getChildByName("hogLockout_mc"));
    play("expect window HogResultWindow \n tap map_btn");
}

TEST_F(HogPlay, ASecondStartDuringTheLoadOpensOneWindowWithItsOwnParameters) {
    auto& front = shell::FrontController::instance();
    front.handleUIClientEvent("startHOG,false,pantry_sc");
    front.handleUIClientEvent("startHOG,false,attic_sc");
    session.runFor(3s);
    auto& windows = *front.windowManager();
    auto* container = dynamic_cast<Minigame_HOG*>(windows.activeWindow());
    ASSERT_TRUE(container);
    EXPECT_EQ(windows.queueLength(), 0u);
    ASSERT_TRUE(container->currentScene);
    EXPECT_EQ(container->currentScene->uid, "attic_sc");
}

TEST_F(HogPlay, TheMapIsBuiltAsItsWindowComesInAndAPlayStartsOnceItIsIn) {
    auto& windows = *shell::FrontController::instance().windowManager();
    const auto comesIn = [&] {
        for (int frame = 0; frame < 300; ++frame) {
            if (windows.isOpen() && dynamic_cast<Minigame_HOG*>(windows.activeWindow()))
                return true;
            session.runFor(platform::FrameLoop::FRAME_TIME);
        }
        return false;
    };
    const std::function<bool(const display::DisplayObject&, std::string_view)> holds =
        [&](const display::DisplayObject& object, std::string_view name) {
            const auto* container = object.asContainer();
            return object.name() == name ||
                   (container && std::ranges::any_of(container->children(),
                                                     [&](const auto& child) { return holds(*child, name); }));
        };

    shell::FrontController::instance().handleUIClientEvent("startHOG,false,pantry_sc");
    ASSERT_TRUE(comesIn());
    // Its picture, taken as the entrance starts, has no cards yet: the window's own pictures are made meanwhile.
    EXPECT_TRUE(holds(*windows.activeWindow()->getSprite(), "card_pantry_sc"));
    MinigameModule::instance().closeGame();
    session.runFor(1s);

    play("console startScene pantry_sc");
    ASSERT_TRUE(comesIn());
    EXPECT_FALSE(SceneManager::instance().getActiveScene());
    session.runFor(3s);
    EXPECT_TRUE(SceneManager::instance().getActiveScene());
}

TEST_F(HogPlay, TheMinigameClosesOnlyItsOwnWindow) {
    play("console startScene pantry_sc \n wait 3000");
    auto& windows = *shell::FrontController::instance().windowManager();
    ASSERT_TRUE(dynamic_cast<Minigame_HOG*>(windows.activeWindow()));
    MinigameModule::instance().closeGame();
    session.runFor(1s);
    EXPECT_FALSE(windows.activeWindow());
    // Nothing runs now, so a second close finds no window of its own and closes none.
    hud::HUD::instance().openModalWindow("INVENTORY");
    session.runFor(1s);
    const auto* open = windows.activeWindow();
    ASSERT_TRUE(open);
    MinigameModule::instance().closeGame();
    session.runFor(500ms);
    EXPECT_EQ(windows.activeWindow(), open);
}

// A start behind another window waits in the queue; a second start replaces it there, so that one map comes in
// once the other window has closed, filled, and its close closes it.
TEST_F(HogPlay, AStartBehindAnotherWindowReplacesTheMapThatWaitedThere) {
    auto& front = shell::FrontController::instance();
    auto& windows = *front.windowManager();
    hud::HUD::instance().openModalWindow("INVENTORY");
    session.runFor(1s);
    for (int start = 0; start < 2; ++start) {
        front.handleUIClientEvent("startHOG,false,pantry_sc");
        session.runFor(2s);
    }
    EXPECT_EQ(windows.queueLength(), 1u);
    windows.closeWindow();
    session.runFor(3s);
    ASSERT_TRUE(dynamic_cast<Minigame_HOG*>(windows.activeWindow()));
    play("expect window Minigame_HOG \n hover card_pantry_sc.play_btn \n tap close_btn \n wait 1000");
    EXPECT_FALSE(windows.activeWindow());
    EXPECT_EQ(windows.queueLength(), 0u);
}

TEST_F(HogPlay, TheWindowTellsTheGameStateOfAMasteryThatChangedWhileItWasOpen) {
    auto& state = model::Model::instance().gameState();
    auto& scalars = shell::FrontController::instance().scalarStorage();
    const auto openAndClose = [&](const std::function<void()>& meanwhile) {
        play("console startScene pantry_sc \n wait 3000 \n expect window Minigame_HOG");
        meanwhile();
        MinigameModule::instance().closeGame();
        session.runFor(1s);
    };

    openAndClose([] {});
    EXPECT_EQ(state.getString("award.stars", "none"), "none");
    openAndClose([&] { scalars.setScalar("attic_sc_mastery", scalars.getScalar("attic_sc_mastery") + 3); });
    EXPECT_EQ(state.getString("award.stars"), "3");
    // A mastery that stands where it stood at the opening is no change, whatever it is.
    state.setString("award.stars", "seen");
    openAndClose([] {});
    EXPECT_EQ(state.getString("award.stars"), "seen");
}

TEST_F(HogPlay, ACardOfTheMapFitsTheLongerGermanNameOfItsScene) {
    model::Model::instance().setLocale("de_DE");
    play(R"(call cheat.player.reward {"value": "1*q_curio"})" "\n wait 4000 \n expect window Minigame_HOG"
         "\n expect text card_pantry_sc.title_txt Die Vorratskammer");
    EXPECT_EQ(overflowingTexts({"title_txt", "mode_txt"}), Strings());
}

class HogPictures : public GameTest {};

/// A game in a window, played by lines of script and by frames drawn.
struct Played {
    drive::Session game{{.window = true}};
    std::ostringstream said;
    drive::Script script{game, said};

    void drawFor(int frames) {
        for (int i = 0; i < frames; ++i)
            game.step(true);
    }

    /// What the sweep of all that the last frame did not show lets go of, in texture bytes: little, where the
    /// game let go of it already.
    std::size_t sweptByForgettingUnshown() {
        const gpu::Renderer& renderer = platform::Window::instance().renderer();
        const std::size_t before = renderer.textureBytes();
        display::Stage::instance().forgetUnshownPictures();
        drawFor(1);
        return before - std::min(before, renderer.textureBytes());
    }
};

// The scene left for the map is not seen again: its pictures, some a screen large, go as the map comes back,
// not seconds later while the map's own are made beside them.
TEST_F(HogPictures, TheSceneLeftForTheMapLetsGoOfItsPictures) {
    Played played;
    drive::Session& game = played.game;
    drive::Script& script = played.script;
    const auto drawFor = [&](int frames) { played.drawFor(frames); };
    script.runAll("start \n console startScene pantry_sc");
    drawFor(3 * platform::FrameLoop::FRAME_RATE);
    ASSERT_TRUE(drive::findShowing("sceneContainer_mc.honey_jar"));
    script.run("tap HogScreens_mc.close_btn");
    script.run("tap HogLeaveWindow_mc.ok_btn");
    drawFor(platform::FrameLoop::FRAME_RATE / 2);
    ASSERT_TRUE(drive::findShowing("card_pantry_sc"));
    // What the map does not show, let go of at once: the scene's pictures, some 6 MB, are gone already.
    EXPECT_LT(played.sweptByForgettingUnshown(), 1024 * 1024);
    EXPECT_EQ(game.errors(), Strings());
}

// The map is not seen while a scene plays from it: its pictures go as the scene starts.
TEST_F(HogPictures, TheScenePlayedFromTheMapLetsGoOfTheMapsPictures) {
    Played played;
    drive::Session& game = played.game;
    drive::Script& script = played.script;
    const auto drawFor = [&](int frames) { played.drawFor(frames); };
    script.run("start");
    shell::FrontController::instance().handleUIClientEvent("startHOG,false,pantry_sc");
    drawFor(3 * platform::FrameLoop::FRAME_RATE);
    ASSERT_TRUE(drive::findShowing("card_pantry_sc"));
    script.run("tap card_pantry_sc.play_btn");
    drawFor(3 * platform::FrameLoop::FRAME_RATE);
    ASSERT_TRUE(drive::findShowing("sceneContainer_mc.honey_jar"));
    EXPECT_LT(played.sweptByForgettingUnshown(), 256 * 1024);
    EXPECT_EQ(game.errors(), Strings());
}

// The curio map closed is not seen until it opens again: its pictures, its backdrop a screen large among them,
// go as it closes, not while the village's windows are opened after it.
TEST_F(HogPictures, TheCurioMapClosedLetsGoOfItsPictures) {
    Played played;
    drive::Session& game = played.game;
    drive::Script& script = played.script;
    const auto drawFor = [&](int frames) { played.drawFor(frames); };
    script.run("start");
    drawFor(platform::FrameLoop::FRAME_RATE);
    const gpu::Renderer& renderer = platform::Window::instance().renderer();
    const std::size_t village = renderer.textureBytes();
    shell::FrontController::instance().handleUIClientEvent("startHOG,false,pantry_sc");
    drawFor(3 * platform::FrameLoop::FRAME_RATE);
    ASSERT_TRUE(drive::findShowing("card_pantry_sc"));
    ASSERT_GT(renderer.textureBytes(), village + 3 * 1024 * 1024);
    script.run("tap HogScreens_mc.close_btn");
    drawFor(platform::FrameLoop::FRAME_RATE);
    ASSERT_FALSE(drive::findShowing("card_pantry_sc"));
    // Some 7 MB more were held; what the village shows again once the map is gone stays.
    EXPECT_LT(renderer.textureBytes(), village + 2 * 1024 * 1024);
    EXPECT_EQ(game.errors(), Strings());
}

} // namespace
} // namespace mirel::game::hog
