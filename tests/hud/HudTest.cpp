/*
 * Runs the HUD inside a whole game session and checks what a player would see of it. A test starts
 * the game, in some cases with JSON that adds or alters content, then changes the player, builds
 * widgets or plays a script of taps. It lets game time pass and reads texts, positions or pixels
 * off the display tree. Model, HUD, windows and stage are singletons of the running session, so
 * start has to come before they are used. Layout tests repeat themselves over a list of screen
 * sizes through atEachScreen.
 */
#include "hud/HUD.h"

#include "../iso/VillageTest.h"
#include "drive/Script.h"
#include "drive/Targets.h"
#include "game/module/conversation/ConversationModule.h"
#include "game/module/editMode/EditMode.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/social/AlliesList.h"
#include "game/module/staffing/StaffingView.h"
#include "hud/Shortcuts.h"
#include "hud/SmallNotices.h"
#include "hud/bars/Currencies.h"
#include "hud/bars/SettingsButtonsSetup.h"
#include "hud/bars/TopBar.h"
#include "hud/guided/HintWindow.h"
#include "hud/popups/CollectionPopups.h"
#include "hud/popups/NotEnoughWindow.h"
#include "hud/popups/RewardCards.h"
#include "hud/widgets/ActionToolTip.h"
#include "hud/widgets/Doober.h"
#include "hud/widgets/Indicators.h"
#include "hud/widgets/Progress.h"
#include "iso/PlayMode.h"
#include "model/content/LevelGraduationCodec.h"
#include "model/content/MarketItemType.h"
#include "model/player/PlayerQuestProgress.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/sound/SoundManager.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UseArtPopulateList.h"

#include <span>

namespace mirel::hud {
namespace {

using namespace display;

struct Screen {
    int width;
    int height;
};
// The smallest screen stands first, and a test below that needs only this one takes the first
// entry.
constexpr Screen EVERY_SCREEN[] = {{960, 640}, {1024, 768}, {1280, 720}, {1920, 1080}};

class Hud : public iso::VillageTest {
protected:
    /// Plays a new game at each screen size, restarting on the same save from the second on.
    template <typename Play>
    void atEachScreen(std::span<const Screen> screens, Play play) {
        bool started = false;
        for (const Screen screen : screens) {
            game.options().width = screen.width;
            game.options().height = screen.height;
            // The exchange hands back the old value, so only the first screen begins a new game.
            // What play gives the player there is still in the save on later screens, and play
            // must not give it twice.
            if (std::exchange(started, true))
                restart();
            else
                start();
            // A failed ASSERT in play leaves only play, so the remaining screens are still tried.
            play(screen);
        }
    }
};

/// Where the visible parts of a clip show on the stage; parts wholly transparent count only when asked.
Rectangle shownBounds(const DisplayObjectContainer& clip, bool withTransparent = true) {
    // Stays empty when no part shows. Only the direct children are tested for visibility and
    // alpha; what is hidden deeper down still counts towards the bounds of its part.
    Rectangle shown;
    for (const auto& part : clip.children())
        if (part->visible() && (withTransparent || part->alpha() > 0))
            shown = shown.united(part->getBounds(&Stage::instance()));
    return shown;
}

/// The pixels of the stage in that box, drawn anew.
std::vector<std::uint32_t> pixelsIn(drive::Session& game, const Rectangle& box) {
    // Draws a fresh frame first, so the capture holds the current state and not the last picture.
    game.step(true);
    // The size comes from the converted edges rather than from a converted width, so the same box
    // gives the same number of pixels each time and two captures can be compared as lists.
    const int left = toInt(box.left());
    const int top = toInt(box.top());
    return Stage::instance().capture({left, top, toInt(box.right()) - left, toInt(box.bottom()) - top}).pixels;
}

// The path walks down through named children with dots, as in energy_mc.energy_txt.
std::string textAt(const DisplayObjectContainer& clip, std::string_view path) {
    return clip.require<TextField>(path).text();
}

TEST_F(Hud, AnUnknownWindowIsOnlyLogged) {
    start();
    HUD::instance().openModalWindow("MAP");
    EXPECT_TRUE(game.takeErrors("unknown window: MAP"));
}

TEST_F(Hud, AStaffingWindowAskedForBeforeTheModelIsReadyIsAnErrorAndOpensNothing) {
    start();
    model::Model::instance().resetModel();
    HUD::instance().staffing_openWindow("7,school,");
    EXPECT_TRUE(game.takeErrors("Staffing_openwindow called before model is ready: 7,school,"));
    // A window could open in any of the managers, so all are searched. A manager with no active
    // window gives null, which the cast passes on.
    for (const auto* manager : ui::ModalWindowManager::all())
        EXPECT_EQ(dynamic_cast<game::StaffingView*>(manager->activeWindow()), nullptr);
}

TEST_F(Hud, TheOverlaysTakeTurnsAndPutEverythingBack) {
    start();
    auto& hud = HUD::instance();
    auto& controller = shell::FrontController::instance();
    // A copy of the child list. Comparing with it later checks both that the same children are
    // there and that they stand in the same order.
    const auto before = hud.sprite()->children();

    controller.setPlayMode(iso::PlayMode::EDIT);
    EXPECT_TRUE(hud.editModeHUD());
    EXPECT_FALSE(hud.topBar()->sprite()->stage());
    // Goes from one overlay straight to the other, so the edit bar has to leave without a return
    // to plain play.
    controller.setPlayMode(iso::PlayMode::PLAY_EXPLORE);
    EXPECT_FALSE(hud.editModeHUD());
    EXPECT_TRUE(hud.exploreModeHUD());
    controller.setPlayMode(iso::PlayMode::PLAY);
    EXPECT_EQ(hud.sprite()->children(), before);

    hud.revealTopBar();
    // The second call must not take the raised place for the bar's home, or the single
    // replaceTopBar below would put it back wrongly.
    hud.revealTopBar();
    EXPECT_GT(hud.sprite()->getChildIndex(hud.topBar()->sprite()),
              hud.sprite()->getChildIndex(controller.windowManager()->sprite()));
    hud.replaceTopBar();
    EXPECT_EQ(hud.sprite()->children(), before);
}

TEST_F(Hud, TheBarTakesANameLiterallyAndInventsNoEnergy) {
    // A unit every two hours: in one, the rules have refilled nothing, and the bar counts down without adding.
    start(R"({"PlayerScalar": [{"uid": "ENERGY_COUNT", "regenRate": 7200}]})");
    model::player().setName("<b>al");
    give("-5*ENERGY_COUNT");
    game.skip(1h);
    // Gives the bar time to take up the new values before its texts are read.
    game.runFor(1500ms);

    const auto& bar = *HUD::instance().topBar()->shownLayout();
    EXPECT_EQ(textAt(bar, "townName_txt"), "<b>al’s village");
    EXPECT_EQ(textAt(bar, "energy_mc.energy_txt"), "15 / 20");

    // German inflects a name that ends in s differently, so the name has its own place in the text.
    model::Model::instance().setLocale("de_DE");
    model::player().setName("Klaus");
    game.runFor(1500ms);
    EXPECT_EQ(textAt(*HUD::instance().topBar()->shownLayout(), "townName_txt"), "Dorf von Klaus");
}

TEST_F(Hud, LevelsGrantedOutrightShowAnEmptyBarAndNoNegativeExperience) {
    start();
    const auto& bar = *HUD::instance().topBar()->shownLayout();
    const auto& fill = bar.require("level_mc.xpBar_mc.bar_mc");
    give("2*LEVEL");
    game.runFor(1500ms);
    EXPECT_EQ(textAt(bar, "level_mc.lvl_txt"), "3");
    // The levels came without experience, so the player has less than level 3 starts with. The
    // difference would be negative and shows as 0.
    EXPECT_EQ(textAt(bar, "level_mc.xp_txt"), "0 / 70");
    EXPECT_EQ(fill.scaleX(), 0);

    // 20 experience still fall short of the start of level 3, so the bar does not move.
    give("20*XP");
    game.runFor(1500ms);
    EXPECT_EQ(textAt(bar, "level_mc.xp_txt"), "0 / 70");
}

TEST_F(Hud, AStickyDropWaitsAndIsCreditedWhenItGoes) {
    start(R"({"PlayerScalar": [{"uid": "pearl", "icon": "shell.png", "tags": ["@SHINY", "@STICKY"]}]})");
    // The player owns all 3 from here on, yet amountOf reports 0 while the drop lies there: what a
    // drop still carries is held back from the count.
    model::player().setScalar("pearl", 3);
    auto drop = create<Doober>();
    drop->setDoober("pearl,3,0,0");
    // Long enough to show that a sticky drop does not collect itself.
    game.runFor(6s);
    EXPECT_EQ(amountOf("pearl"), 0);

    // This was the test's handle on the drop; the frames that follow let it go and free the
    // amount.
    drop = nullptr;
    game.runFor(100ms);
    EXPECT_EQ(amountOf("pearl"), 3);
}

TEST_F(Hud, TheDropsOfALongReplyStayCloseByWhatGaveThem) {
    // Sticky drops stay where they land, so their places can be read at leisure.
    start(R"({"PlayerScalar": [{"uid": "pearl", "icon": "shell.png", "tags": ["@SHINY", "@STICKY"]}]})");
    model::player().setScalar("pearl", 12);
    std::vector<std::shared_ptr<Doober>> drops;
    for (int index = 0; index < 12; ++index) {
        drops.push_back(create<Doober>());
        // The third value counts up from 0 to 11, as for drops that follow each other in one
        // reply.
        drops.back()->setDoober(fmt::format("pearl,1,{},0", index));
    }
    game.runFor(2s);
    for (const auto& drop : drops) {
        ASSERT_GT(drop->numChildren(), 0);
        const auto* inside = drop->children().front()->asContainer();
        const auto* icon = inside ? inside->find("drop_pearl.doober_mc") : nullptr;
        // The icon is looked up by its path inside the first child and is null when that child is
        // no container. Without this check a drop that failed to load its art would go unnoticed.
        ASSERT_NE(icon, nullptr);
        // In the drops' own pixels, which grow and shrink with the world.
        const Point landed = drop->globalToLocal(icon->localToGlobal({}));
        EXPECT_LE(std::abs(landed.x), 150);
        EXPECT_LE(std::abs(landed.y), 150);
    }
}

/// The boxes of the drops' amounts that show on the stage.
void collectAmounts(const display::DisplayObject& object, std::vector<Rectangle>& boxes) {
    // A hidden or wholly transparent object hides its children too, so the walk stops here and
    // does not look at them.
    if (!object.visible() || object.alpha() <= 0)
        return;
    if (const auto* field = dynamic_cast<const display::TextField*>(&object)) {
        if (field->name() == "reward_txt" && !field->text().empty())
            boxes.push_back(field->getBounds(nullptr));
    } else if (const auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            collectAmounts(*child, boxes);
    }
}

TEST_F(Hud, TheAmountsOfSeveralGoodsPickedUpTogetherCoverNoneOfEachOther) {
    start();
    // Goods all go to the inventory, whose button their amounts show by.
    const Strings goods{"WHEAT", "FLOUR", "BREAD", "EGG"};
    std::vector<std::shared_ptr<Doober>> drops;
    for (std::size_t index = 0; index < goods.size(); ++index) {
        // The player owns the goods before the drops that show them are made.
        model::player().setScalar(goods[index], 2);
        drops.push_back(create<Doober>());
        drops.back()->setDoober(fmt::format("{},2,{},0", goods[index], index));
    }
    std::size_t together = 0;
    // Looks every 50 ms for six seconds, because the amounts move and may meet for a moment only.
    for (int step = 0; step < 120; ++step) {
        game.runFor(50ms);
        std::vector<Rectangle> boxes;
        collectAmounts(display::Stage::instance(), boxes);
        together = std::max(together, boxes.size());
        // Lines that meet share an edge, and no more than a rounding's worth of it.
        for (std::size_t first = 0; first < boxes.size(); ++first) {
            // Pairs each box with the later ones, so no pair is checked twice and no box is
            // compared with itself.
            for (std::size_t second = first + 1; second < boxes.size(); ++second)
                EXPECT_LT(boxes[first].intersection(boxes[second]).height, 1) << "at " << step * 50 << " ms";
        }
    }
    // Without two amounts on screen at the same time, the loop above would have compared nothing.
    EXPECT_GE(together, 2u);
}

// Three dials share the place named nowhere, and the registry keeps the latest. When an earlier
// dial runs out, it must hide itself without taking the entry that now belongs to its successor.
TEST_F(Hud, ADialThatEndsLeavesItsSuccessorAlone) {
    start();
    const auto dialOf = [](const std::string& times) {
        const auto dial = create<ProgressDial>();
        dial->setup("cottage,1," + times + ",1,nowhere");
        return dial;
    };
    // A total of zero seconds is already over and must not trip the computation of the share that
    // is done.
    const auto instant = dialOf("0,0");
    const auto first = dialOf("60,1");
    const auto second = dialOf("60,30");
    // The two times are the whole duration and what is left: 30 of 60 seconds are gone, which puts
    // the dial at frame 50.
    EXPECT_EQ(second->sprite()->findClip("dial_mc")->currentFrame(), 50);
    EXPECT_FALSE(second->sprite()->find("icon_mc")->visible());

    // The first dial had one second left and ends within this time, while the second has far more.
    game.runFor(1200ms);
    EXPECT_FALSE(instant->sprite()->visible());
    EXPECT_FALSE(first->sprite()->visible());
    EXPECT_EQ(ProgressDial::activeDials().find("nowhere"), second.get());
    second->onUnhosted();
    EXPECT_EQ(ProgressDial::activeDials().find("nowhere"), nullptr);
}

TEST_F(Hud, TheBarAndTheTooltipSpeakOfTheStep) {
    start(R"({"Strings": [{"uid": "tip_2", "string": "Pays [reward]"}],
              "SequenceStep": [{"uid": "cottage_host", "minorReward": ["4*GOLD"], "tooltips@Strings": ["tip_2"]}]})");
    const auto bar = create<ActionProgressBar>();
    bar->setup("cottage,1,60,15,0");
    EXPECT_EQ(textAt(*bar->sprite(), "verb_txt"), "Paused");
    // 15 of 60 seconds are left, so 45 / 60 = 0.75 of the bar is filled.
    EXPECT_EQ(bar->sprite()->find("bar_mc")->scaleX(), 0.75);
    EXPECT_FALSE(bar->sprite()->find("speedUp_btn")->visible());

    const auto tip = create<ActionToolTip>();
    tip->setGameProperties(Value::map({{"toolTipData", "cottage,1,0,2,0"}}));
    // The placeholder is filled from the step's own reward, 4*GOLD, with the display name of the
    // currency.
    EXPECT_EQ(textAt(*tip->sprite(), "desc_txt"), "Pays 4 Gold");
    tip->setGameProperties(Value::map({{"toolTipData", "cottage,1,0,1,0"}}));
    // The same tooltip now speaks of a step without a text, so the field must vanish instead of
    // keeping the last one.
    EXPECT_FALSE(tip->sprite()->find("desc_txt")->visible());
}

TEST_F(Hud, OffersAreOrderedByTheRules) {
    start(R"({"Consumable": [{"uid": "five", "amount": 5, "cost": ["1*GEMSTONE"]},
                             {"uid": "one", "amount": 1, "cost": ["90*GOLD"]},
                             {"uid": "three", "amount": 3, "cost": ["2*GOLD"]}]})");
    // Each rule takes one offer out of those that remain, and @* takes all that are left. Two
    // rules thus yield two offers and drop the third, while no rules at all keep the given order.
    // In the last case the offer for gemstones counts as dearest, the one for 2 gold as cheapest,
    // and the one for 90 gold is the rest.
    const std::pair<Strings, Strings> cases[] = {
        {{}, {"five", "one", "three"}},
        {{"@BEST", "@BEST"}, {"one", "three"}},
        {{"@MOST_EXPENSIVE", "@LEAST_EXPENSIVE", "@*"}, {"five", "three", "one"}},
    };
    for (const auto& [rules, expected] : cases) {
        // A new factory for each case, so no order carries over.
        NotEnoughItemFactory factory(*requireSkin("NotEnoughWindow_mc"));
        factory.setDataProvider({"five", "one", "three"});
        factory.orderData(rules);
        Strings uids;
        for (const auto* offer : factory.offers())
            uids.push_back(offer->uid);
        EXPECT_EQ(uids, expected);
    }
}

TEST_F(Hud, AShortfallWhosePictureFailsOpensWithoutIt) {
    start();
    // Spoils the picture's data, so loading ends in an error and not in a long wait.
    game.addFault("level", standin::Fault::MALFORMED);
    HUD::instance().notEnough("LEVEL");
    EXPECT_TRUE(game.runUntil([] { return HUD::instance().notEnoughWindowManager()->isOpen(); }, 30s));
    // Takes the error out of the log without insisting that there was one.
    game.takeErrors("level");
}

TEST_F(Hud, ARefilledClipNoLongerOffersItsLastScalar) {
    start();
    const auto bar = requireSkin("TopBar_mc");
    auto* clip = bar->findClip("home_mc.SCALAR_GOLD");
    // The view is a temporary, but what it does to the clip stays: text, icon and click listener
    // outlive it. A clip that is filled again must therefore shed the listener of its former
    // scalar.
    ui::PlayerScalarView(clip).setScalarString("5*GOLD");
    EXPECT_TRUE(clip->hasEventListener(MouseEvent::CLICK));
    ui::PlayerScalarView(clip).setScalarString("2.9*XP");
    EXPECT_FALSE(clip->hasEventListener(MouseEvent::CLICK));
    // The fraction is cut off, not rounded: 2.9 shows as 2.
    EXPECT_EQ(textAt(*clip, "amount_txt"), "2");
}

TEST_F(Hud, AConversationWithoutStepsIsOverAtOnce) {
    start(R"({"Conversation": [{"uid": "silence"}]})");
    bool ended = false;
    HUD::instance().openConversationWindow(
        mirel::game::ConversationModule::instance().conversationCodec().getItem("silence"),
        Callback<>::unowned([&] { ended = true; }));
    // Checked before any frame has run, so the callback must come from within the call that opens
    // the window.
    EXPECT_TRUE(ended);
    game.runFor(100ms);
    restart();
    // That the conversation is over is kept in the save as an amount under its uid, and the
    // restarted game reads it back.
    EXPECT_EQ(amountOf("silence"), 1000);
}

TEST_F(Hud, TheHintShowsTheFirstOpenStep) {
    start(
        R"({"Condition": [{"uid": "s1", "count": 1}, {"uid": "s2", "count": 2, "title@Strings": "gold_name"},
                            {"uid": "s3", "count": 1}, {"uid": "s4", "count": 1}],
              "Quest": [{"uid": "walk", "steps@Condition": ["s1", "s2", "s3", "s4"]}]})");
    mirel::game::PlayerQuestProgress quest("walk");
    // Progress for only two of the four steps. The first has its 1 of 1; the second has 1 of 2 and
    // is the first open one, hence "2 of 4" and a bar at 0.5. The last two have no entry at all.
    quest.prog = {1, 1};
    const auto hint = create<HintWindow>();
    hint->setData(&quest);
    EXPECT_TRUE(textAt(*hint->sprite(), "verb_txt").ends_with("2 of 4"));
    EXPECT_EQ(textAt(*hint->sprite(), "title_txt"), "Gold");
    EXPECT_EQ(hint->sprite()->find("bar_mc")->scaleX(), 0.5);
}

TEST_F(Hud, ANewSystemMenuKeepsThePlayersChoiceOfMusic) {
    start(
        R"({"Constant": [{"uid": "ZOOM_IN_LIMIT", "string": "1.5"}, {"uid": "ZOOM_OUT_LIMIT", "string": "0.5"}]})");
    auto& sounds = sound::SoundManager::instance();
    // Set before the menu exists: building it must read this choice and not switch the music on
    // again.
    sounds.setMusicPlaying(false);
    const auto bar = create<SystemButtons>();
    auto& buttons = bar->sprite()->require<MovieClip>("settingsButtons_mc");
    const auto release = [&](const char* name) {
        buttons.require(name).dispatchEvent(MouseEvent(MouseEvent::MOUSE_UP));
    };
    EXPECT_FALSE(sounds.isMusicEnabled());
    EXPECT_EQ(buttons.findClip("music_btn")->currentLabel(), "_upOff");

    release("music_btn");
    EXPECT_TRUE(sounds.isMusicEnabled());
    // Lets the settings bar finish sliding to where it rests when open.
    game.runFor(600ms);
    EXPECT_EQ(bar->sprite()->y(), -216);
    // Each press adds 0.25 until the limit of 1.5 from the content above, where the third press
    // changes nothing.
    for (const double zoom : {1.25, 1.5, 1.5}) {
        release("zoomin_btn");
        EXPECT_EQ(SystemButtons::currentZoom(), zoom);
    }
}

TEST_F(Hud, AVisitedTownAndItsGiftShowTheOwnersNameAsWritten) {
    start();
    // The name contains both markup and something that looks like a placeholder. Neither may be
    // interpreted, wherever the name is put into a text.
    const std::string name = "<i>Eve</i> [playerName]";
    // The label has to be in place before the visit begins, since the bar shows it from then on.
    model::Model::instance().allyList().getAlly("friend7").label = name;
    shell::FrontController::instance().currentWorldOwnerId = "friend7";
    model::Model::instance().worldModel().visitNeighbor("friend7");
    game.runFor(300ms);

    const auto& bar = *HUD::instance().topBar()->shownLayout();
    EXPECT_EQ(bar.name(), "visiting_mc");
    // The bar has room for the start of so long a name only; the gift below shows it whole.
    EXPECT_TRUE(textAt(bar, "townName_txt").starts_with("<i>Eve</i>")) << textAt(bar, "townName_txt");
    // The counter stays hidden until the visited world has a number of boosts to show.
    EXPECT_FALSE(bar.require("boostRemaining_mc").visible());
    model::Model::instance().worldModel().setString("remainingBoosts", "3");
    game.runFor(300ms);
    EXPECT_EQ(textAt(bar, "boostRemaining_mc.amount_txt"), "3");

    const auto gift = create<GiftDropOff>("gift_basket");
    // The name goes into the sentence as a value, so the brackets inside it are not replaced in
    // their turn.
    EXPECT_EQ(textAt(*asClip(gift->getSprite()), "desc_txt"),
              "Would you like to leave this gift for " + name + "?");

    const auto notice = create<General>("NOTICE_VISIT_GIFT", "<b>3</b> left");
    // Here the argument is a piece of text and not a name, so its markup is read and only the 3
    // remains.
    EXPECT_TRUE(textAt(*asClip(notice->getSprite()), "desc_txt").ends_with(":3 left"));
}

TEST_F(Hud, ADeletedIndicatorLeavesItsRegistry) {
    start();
    auto indicator = create<BuildableIndicator>();
    indicator->setup("1,gold.png");
    auto& registry = WidgetRegistry<BuildableIndicator>::instance();
    EXPECT_EQ(registry.find("1"), indicator.get());
    // Gives up the test's handle. The registry finds the indicator by its id but must not keep it
    // alive, nor keep an entry for it.
    indicator = nullptr;
    game.runFor(100ms);
    EXPECT_EQ(registry.find("1"), nullptr);
    BuildableIndicator::fixScale(0.5);
}

TEST_F(Hud, APooledCardShowsOnlyTheIconOfItsItem) {
    start(R"({"PlayerScalar": [{"uid": "fish_x", "icon": "fish.png"}, {"uid": "medal_x", "icon": "medal.png"},
                               {"uid": "pie_x", "icon": "pie.png"}]})");
    const auto card = create<CompleteRewardCard>();
    auto& holder = dynamic_cast<MovieClip&>(*card->getSprite().getChildAt(0)).require<MovieClip>("icon_mc");
    const auto shows = [&] { return holder.visible() && holder.numChildren() > 0; };

    // Holds the first picture back, so it arrives only after the card has moved on to another
    // item.
    game.addFault("fish.", standin::Fault::LATE);
    card->setData("1*fish_x");
    card->setData("2*medal_x");
    ASSERT_TRUE(game.runUntil(shows));
    const auto* medal = holder.getChildAt(0);
    // Lets the late fish come in now. It belongs to an item the card no longer shows and must not
    // replace the medal.
    game.clearFaults();
    game.runFor(1s);
    EXPECT_EQ(holder.getChildAt(0), medal);

    game.addFault("pie.", standin::Fault::MALFORMED);
    card->setData("3*pie_x");
    game.runFor(1s);
    // With no usable picture the holder is hidden; the medal of the item before must not stay in
    // its place.
    EXPECT_FALSE(holder.visible());
    game.takeErrors("pie");
}

TEST_F(Hud, TheLevelUpPopupShowsEachRewardWholeAndTellsACapFromWhatItCaps) {
    start();
    // A reward card shows only a picture and an amount: a raise of the energy cap drawn with the energy's bolt
    // reads as that much energy.
    auto& content = model::Model::instance();
    const auto scalars = content.playerScalarCodec().getItems();
    int raises = 0;
    auto& levels = content.levelGraduationCodec();
    for (std::uint32_t number = 1; number < levels.getLength(); ++number) {
        for (const std::string& reward : levels.getLevel(number).lvlReward) {
            for (const auto* capped : scalars) {
                // A reward such as 5*ENERGY_MAX leaves ENERGY_MAX after the star, which is matched
                // against the cap that each scalar names. Rewards that are no cap match nothing
                // and are skipped.
                if (capped->maxScalar != after(reward, "*"))
                    continue;
                ++raises;
                const auto& cap = content.playerScalarCodec().getItemType(capped->maxScalar);
                EXPECT_NE(cap.getIconURN(), capped->getIconURN()) << reward << " of level " << number;
            }
        }
    }
    // Makes sure that some level does raise a cap, as the loop would otherwise pass without a
    // comparison.
    EXPECT_GT(raises, 0);

    // The second level brings five rewards, one more than the popup shows at a time.
    drive::Script(game, std::cout).runAll(R"(call cheat.player.reward {"value": "65*XP"}
                                             expect window CompleteRewardPopup
                                             wait 1000)");
    const auto area = drive::findShowing("CompleteReward_mc.carouselFootprint_mc.removeMeArt");
    ASSERT_TRUE(area) << area.error();
    // The footprint marks the part of the carousel that shows. Its box and those of the cards are
    // both taken in stage coordinates.
    const Rectangle visible = (*area)->getBounds(nullptr);
    int whole = 0;
    int cards = 0;
    // Calls itself for the children, hence the std::function. It goes no deeper once it finds a
    // card, so each card counts once, and it skips hidden branches.
    const std::function<void(const DisplayObject&)> look = [&](const DisplayObject& object) {
        if (!object.visible())
            return;
        if (object.name() != "BigRequirementContainer_mc") {
            if (const auto* container = object.asContainer())
                for (const auto& child : container->children())
                    look(*child);
            return;
        }
        ++cards;
        const Rectangle card = object.getBounds(nullptr);
        // A pixel of slack on each side absorbs rounding. A card must lie wholly inside or wholly
        // outside; one that is neither has been cut by the edge.
        const bool inside = card.left() >= visible.left() - 1 && card.right() <= visible.right() + 1;
        const bool outside = card.right() <= visible.left() + 1 || card.left() >= visible.right() - 1;
        EXPECT_TRUE(inside || outside) << "a card cut at " << card.left() << ".." << card.right();
        whole += inside;
    };
    // Starts at the footprint's parent, below which the cards are found as well.
    look(*(*area)->parent());
    EXPECT_EQ(cards, 5);
    // Four of the five are in view, so the fifth must lie completely outside.
    EXPECT_EQ(whole, 4);
}

TEST_F(Hud, ALevelUpClosedByAnotherHandIsOfferedAgainAtTheNextChange) {
    start();
    drive::Script script(game, std::cout);
    script.runAll(R"(call cheat.player.reward {"value": "20*XP"}
                     expect window CompleteRewardPopup
                     wait 1000)");
    // As a tutorial step clears the screen for its pointer, or a window closes the one that shows for its
    // own.
    HUD::instance().closeWindow();
    // Closing from outside does not use the offer up. For a second nothing reopens by itself; then
    // an unrelated gain of gold brings the popup back, and after its own button is tapped the
    // level stands at 2.
    script.runAll(R"(wait 1000
                     expect window none
                     call cheat.player.reward {"value": "5*GOLD"}
                     expect window CompleteRewardPopup
                     wait 1000
                     tap close_btn
                     expect scalar LEVEL 2)");
}

TEST_F(Hud, AShortfallReadyBeforeTheHudIsBuiltOpensWithIt) {
    // Stops the start once the content is there, before the HUD is ready.
    game.start(drive::Milestone::CONTENT);
    // Asks through existing, which may be null, so the check itself does not bring a HUD into
    // being.
    ASSERT_FALSE(HUD::existing() && HUD::existing()->isReady());
    HUD::instance().notEnough("WOOD");
    // Takes the start up again to its end. The request made before has to wait until the HUD can
    // open a window for it.
    game.start();
    EXPECT_TRUE(game.runUntil([] { return HUD::instance().notEnoughWindowManager()->isOpen(); }));
}

TEST_F(Hud, ATradeInShowsItsShinyRewardsForEverySet) {
    start(
        R"({"Collection": [{"uid": "nature_collection", "reward": ["10*GOLD", "5*ENERGY_MAX", "2*WOOD"]}]})");
    // Trades in three sets at once, so the amounts are tripled: 10 gold become 30 and 2 wood
    // become 6. The raise of the energy cap is not among the shiny rewards and gets no card, nor
    // does it leave a gap between the other two.
    HUD::instance().collectionTradeIn("nature_collection", 3);
    game.runFor(600ms);

    auto* popup =
        dynamic_cast<CollectionTradeIn*>(shell::FrontController::instance().windowManager()->activeWindow());
    ASSERT_TRUE(popup);
    const auto skin = asClip(popup->getSprite());
    Strings amounts;
    for (const auto& card : skin->require<MovieClip>("questReward_mc").children())
        amounts.push_back(textAt(*asClip(card), "amount_txt"));
    EXPECT_EQ(amounts, (Strings{"30", "6"}));
    EXPECT_GT(skin->require<MovieClip>("image_mc").numChildren(), 0);
    EXPECT_EQ(textAt(*skin, "title_txt"), "Treasures of Wood and Water");
}

TEST_F(Hud, ABoostGlowWaxesAndWanes) {
    start();
    const auto glow = create<NeighborBoostIndicator>();
    // The glow has no children until its art has loaded.
    ASSERT_TRUE(game.runUntil([&] { return glow->numChildren() > 0; }));
    const auto& animation = *glow->getChildAt(0);
    EXPECT_GT(animation.height(), 100);
    // The art reaches up from the glow's origin, so it stands above the building's foot.
    EXPECT_LT(animation.y(), -100);
    EXPECT_FALSE(glow->mouseEnabled());

    // Both begin at the opposite end of the range, so the first frames set them to real values.
    double lowest = 1;
    double highest = 0;
    for (int frame = 0; frame < 200; ++frame) {
        game.step();
        lowest = std::min(lowest, animation.alpha());
        highest = std::max(highest, animation.alpha());
    }
    EXPECT_GE(lowest, 0.18);
    EXPECT_LE(highest, 1.0);
    // A glow that stood still would satisfy the two limits above, so the swing is checked as well.
    EXPECT_GT(highest - lowest, 0.5);
}

TEST_F(Hud, TheCurrenciesFillTheirSlotsByOrderAsText) {
    // Orders are compared as text, where "10" comes before "2". Gold therefore takes the first
    // slot and the gemstones the second, the reverse of what the numbers would give.
    start(R"({"PlayerScalar": [{"uid": "GOLD", "order": 10}, {"uid": "GEMSTONE", "order": 2}]})");
    // Builds the parts that a currency slot is looked up by: an icon, a button and an amount.
    const auto slotNamed = [](const std::string& name) {
        auto slot = create<MovieClip>();
        slot->setName(name);
        for (const auto* part : {"icon_mc", "more_btn"}) {
            auto child = create<MovieClip>();
            child->setName(part);
            slot->addChild(child);
        }
        auto amount = create<TextField>();
        amount->setName("amount_txt");
        slot->addChild(amount);
        return slot;
    };
    const auto strip = create<MovieClip>();
    strip->addChild(slotNamed("currency_1"));

    // Two currencies meet a single slot. The surplus is logged, and the first currency still fills
    // the slot there is.
    const auto lone = create<Currencies>(*strip);
    EXPECT_TRUE(game.takeErrors("More Currencies than UI"));
    EXPECT_EQ(textAt(*strip, "currency_1.amount_txt"), "250");

    strip->addChild(slotNamed("currency_2"));
    strip->addChild(slotNamed("hybridCurrency_mc"));
    // Kept in a variable so that it lives on and can follow the change of gold below.
    const auto both = create<Currencies>(*strip, false);
    EXPECT_FALSE(strip->find("hybridCurrency_mc"));
    model::player().setScalar("GOLD", 255);
    game.runFor(300ms);
    EXPECT_EQ(textAt(*strip, "currency_1.amount_txt"), "255");
    EXPECT_EQ(textAt(*strip, "currency_2.amount_txt"), "10");
}

TEST_F(Hud, AToonMarkerWaitsHiddenForItsToon) {
    start(R"({"Quest": [{"uid": "find_the_map"}]})");
    // The uid after the toon's number decides the skin: a quest, a notice, or one that is neither,
    // which is logged and falls back to the quest's skin.
    const std::pair<const char*, const char*> cases[] = {{"7,find_the_map", "QuestIndicator_mc"},
                                                         {"7,NOTICE_LVL_UP", "NoticeIndicator_mc"},
                                                         {"7,nothing", "QuestIndicator_mc"}};
    for (const auto& [arguments, skin] : cases) {
        const auto marker = create<ToonRewardIndicator>();
        marker->setup(arguments);
        game.runFor(2500ms);
        ASSERT_TRUE(marker->sprite()) << arguments;
        EXPECT_EQ(marker->sprite()->name(), skin);
        // No toon 7 turned up in all that time, so the marker has nothing to stand over and must
        // stay hidden.
        EXPECT_FALSE(marker->sprite()->visible());
    }
    EXPECT_TRUE(game.takeErrors("could not determine valid indicator type for uid [nothing]"));
}

TEST_F(Hud, AGapInARewardListHidesItsClip) {
    start();
    const auto bar = requireSkin("TopBar_mc");
    std::vector<MovieClip*> clips;
    for (const auto* name : {"home_mc.SCALAR_GOLD", "home_mc.SCALAR_GEMSTONE", "home_mc.SCALAR_LANTERN_OIL"})
        clips.push_back(bar->findClip(name));
    // Entries and clips are paired by position. The empty entry hides the second clip, and the
    // wood must not move up into it.
    ui::UseArtPopulateList({"5*GOLD", "", "2*WOOD"}, clips);
    EXPECT_EQ(textAt(*clips[0], "amount_txt"), "5");
    EXPECT_FALSE(clips[1]->visible());
    EXPECT_EQ(textAt(*clips[2], "amount_txt"), "2");
}

TEST_F(Hud, TheDialOfABuildingNearTheTopShowsClearOfTheBarOnEveryScreen) {
    // The cottage stands near the top of the first view; on a short screen its dial sat under the energy.
    atEachScreen(EVERY_SCREEN, [&](Screen screen) {
        // Looked up again on each screen, because a restart builds the world anew.
        const auto& cottage = *find("cottage");
        // After a restart the work may already be under way from the save, and its dial then shows
        // without a tap.
        if (!ProgressDial::activeDials().find(cottage.objectId()))
            drive::Script(game, std::cout).runAll("tap-object cottage");
        ASSERT_TRUE(game.runUntil([&] { return ProgressDial::activeDials().find(cottage.objectId()); }));
        game.runFor(500ms);

        const Rectangle dial = shownBounds(*ProgressDial::activeDials().find(cottage.objectId())->sprite());
        EXPECT_GT(dial.top(), 0) << screen.width;
        for (const auto& part : HUD::instance().topBar()->shownLayout()->children()) {
            // What a part hides, such as the energy's countdown while it is full, covers nothing.
            const auto* pieces = part->asContainer();
            // A part without children, such as a plain text, has only its own bounds.
            const Rectangle box = pieces ? shownBounds(*pieces) : part->getBounds(&Stage::instance());
            const bool covers = part->visible() && box.intersects(dial);
            EXPECT_FALSE(covers) << screen.width << " " << part->name();
        }
    });
}

TEST_F(Hud, TheQuestTagsShowClearOfTheFriendBarOnEveryScreen) {
    bool given = false;
    atEachScreen(EVERY_SCREEN, [&](Screen screen) {
        // The quests are in the save after the first screen, so they are given only once.
        if (!std::exchange(given, true))
            drive::Script(game, std::cout).runAll(R"(call cheat.player.reward {"value": "1*q_market_day"}
                                                     call cheat.player.reward {"value": "1*q_hens_and_carrots"})");
        game.runFor(1500ms);
        const auto* bar = HUD::instance().sprite()->find("friendBar_mc");
        ASSERT_TRUE(bar && bar->isShowing());
        const Rectangle friends = bar->getBounds(nullptr);
        int tags = 0;
        for (const char* slot : {"quest_1", "quest_2", "quest_3"}) {
            const auto tag = drive::findShowing(fmt::format("questList_mc.{}.arrow_mc", slot));
            // Two quests are given for three slots, so a slot without a tag is expected and
            // skipped.
            if (!tag)
                continue;
            ++tags;
            EXPECT_FALSE((*tag)->getBounds(nullptr).intersects(friends)) << slot << " at " << screen.width;
        }
        // Makes sure both tags were found and compared, since skipped slots would pass unnoticed.
        EXPECT_EQ(tags, 2) << screen.width;
    });
}

TEST_F(Hud, AWindowLeavesTheTopBarClearAsFarAsTheScreenHasRoom) {
    const struct {
        const char* opening;
        const char* window;
    } windows[] = {{"tap-object bakery", "CraftingPopUp"},
                   {"tap defaultStrip.menuItem_2", "InventoryWindow"},
                   {"tap defaultStrip.menuItem_4", "LocationMapPopup"},
                   {"tap settings_btn", "SettingsPopup"}};
    atEachScreen(EVERY_SCREEN, [&](Screen screen) {
        const auto& stage = Stage::instance();
        for (const auto& [opening, window] : windows) {
            drive::Script(game, std::cout).runAll(fmt::format("{} \n expect window {}", opening, window));
            game.runFor(1500ms);
            auto* open = shell::FrontController::instance().windowManager()->activeWindow();
            ASSERT_TRUE(open) << window;
            // Leaves out wholly transparent parts, which would make the window seem larger than
            // what the player sees of it.
            const Rectangle art = shownBounds(*asClip(open->getSprite()), false);
            const std::string where = fmt::format("{} at {}x{}", window, screen.width, screen.height);
            // A window too tall to fit below the bar moves down as far as the screen goes, and never shrinks.
            EXPECT_TRUE(art.top() >= HUD::instance().topBarBottom() || art.bottom() >= screen.height - 1)
                << where;
            EXPECT_LE(art.bottom(), screen.height + 1) << where;
            // The scale on the stage must equal that of the whole interface, so a window that was
            // shrunk to fit would be found out.
            EXPECT_EQ(open->getSprite()->concatenatedMatrix().a, stage.uiScale()) << where;
            HUD::instance().closeWindow();
            // Lets the window go before the next opening tap, which it would otherwise catch.
            game.runFor(1s);
        }
    });
}

TEST_F(Hud, TheTopBarOverTheMarketLeavesItsCloseButtonClearAndItsOwnButtonsComeBack) {
    atEachScreen(EVERY_SCREEN, [&](Screen screen) {
        drive::Script(game, std::cout).runAll("tap defaultStrip.menuItem_1 \n expect window BasicMarket");
        game.runFor(1500ms);
        const auto close = drive::findShowing("BasicMarket_mc.close_btn");
        ASSERT_TRUE(close) << close.error();
        const Rectangle closing = (*close)->getBounds(nullptr);
        for (const char* hanging : {"newspaper_btn", "PVP", "sale_btn"}) {
            const auto* button = HUD::instance().topBar()->sprite()->getChildByName(hanging);
            // A button that is absent, hidden or faded out covers nothing, so only one that can be
            // seen is held against the close button.
            const bool covers = button && button->isShowing() && button->alpha() > 0 &&
                                button->getBounds(nullptr).intersects(closing);
            EXPECT_FALSE(covers) << hanging << " at " << screen.width << "x" << screen.height;
        }
        // Closes the market by that very button and then taps the newspaper, which works only if
        // the hanging buttons have come back.
        drive::Script(game, std::cout).runAll(R"(tap BasicMarket_mc.close_btn
                                                 expect window none
                                                 wait 1000
                                                 tap newspaper_btn
                                                 expect window NewspaperPopup)");
        HUD::instance().closeWindow();
        game.runFor(1s);
    });
}

TEST_F(Hud, TheModeBarsDoneButtonKeepsItsSizeOnEveryScreen) {
    // The bar is drawn at twice the usual size, and its button at twice its own, so that it shows at its own.
    constexpr Screen screens[] = {{960, 640}, {1024, 768}, {1920, 1080}};
    atEachScreen(screens, [&](Screen screen) {
        drive::Script(game, std::cout).runAll("tap defaultStrip.menuItem_3 \n wait 1500");
        const auto& done = HUD::instance().editModeHUD()->sprite()->require<DisplayObject>("save_btn");
        const Rectangle box = done.getBounds(&Stage::instance());
        // The tighter of the two ratios counts. For 960 x 640 it is 640 / 768, or about 0.83, so
        // the button should be 150 wide; for 1920 x 1080 it is about 1.41, or 253.
        const double screenScale = std::min(screen.width / 1024.0, screen.height / 768.0);
        EXPECT_NEAR(box.width, 180 * screenScale, 8) << screen.width;
        EXPECT_LE(box.bottom(), screen.height) << screen.width;
        drive::Script(game, std::cout).runAll("tap save_btn");
    });
}

TEST_F(Hud, AWindowCoversTheNamesOfTheWorldsBuildings) {
    start();
    // The first tap sets the field to work and the second, with the work under way, opens the
    // window.
    drive::Script(game, std::cout).runAll(R"(tap-object wheat_field
                   expect objects 1 {"uid": "wheat_field", "step": 2, "state": 0}
                   tap-object wheat_field
                   expect window BoostWindow)");
    game.runFor(1s);
    auto* window = shell::FrontController::instance().windowManager()->activeWindow();
    ASSERT_TRUE(window);
    const auto& title = asClip(window->getSprite())->require<TextField>("title_txt");
    const Rectangle box = title.getBounds(&Stage::instance());
    // The box is measured once, so both captures cover the same pixels.
    auto titleArea = [&] { return pixelsIn(game, box); };
    const auto before = titleArea();
    // Two empty captures would be equal whatever the screen showed.
    ASSERT_FALSE(before.empty());

    // A building's name that rises while the window is open, right over its title.
    const Point middle{box.x + box.width / 2, box.y + box.height};
    // Starts at the middle of the title's lower edge, so the text crosses the title as it rises.
    game::FlyTextModule::instance().spawnGenericFlyTextFromLocation("Wheat Field Wheat Field", middle.x,
                                                                    middle.y);
    game.runFor(500ms);
    EXPECT_EQ(titleArea(), before);
}

TEST_F(Hud, AWindowCoversTheDropsThatFlyBehindItAndTheirAmounts) {
    // On the smallest screen a tall window's header lies right below the bar's counters, where the amounts
    // show, and the conversation's buttons lie lowest, where drops fly past them to the menu.
    atEachScreen(std::span(EVERY_SCREEN).first(1), [&](Screen) {
        drive::Script(game, std::cout).runAll("tap defaultStrip.menuItem_1 \n expect window BasicMarket");
        game.runFor(1s);
        auto* window = shell::FrontController::instance().windowManager()->activeWindow();
        ASSERT_TRUE(window);
        // The middle of its header, where its title shows.
        const Rectangle art = shownBounds(*asClip(window->getSprite()), false);
        // The middle third of the window's width, from 15 to 50 pixels below its top.
        const Rectangle header{art.x + art.width / 3, art.y + 15, art.width / 3, 35};
        const auto before = pixelsIn(game, header);
        ASSERT_FALSE(before.empty());

        // The reward of a quest that ends as the window opens: its drops come down behind it, collect
        // themselves and fly to the bar and the menu.
        for (const char* reward : {"7*GOLD", "5*XP", "1*WHEAT"})
            game.call("cheat.player.reward", Value::map({{"value", reward}}));
        // Compares the header 30 times over six seconds, as a drop may cross it only briefly. The
        // first difference ends the loop.
        for (int frame = 0; frame < 30; ++frame) {
            game.runFor(200ms);
            ASSERT_EQ(pixelsIn(game, header), before) << "at " << 200 * (frame + 1) << " ms";
        }
        // 250 at the start and 7 from the reward: the drops did fly and were collected while the
        // header was watched.
        EXPECT_EQ(amountOf("GOLD"), 257);
    });
}

TEST_F(Hud, EachKindOfFlyTextHasOneSizeWhateverItsLength) {
    start();
    auto& layer = HUD::instance().flytextLayer();
    auto& flyTexts = game::FlyTextModule::instance();
    // The layer holds its entries in the order they were made, so an index here is also the index
    // of the text.
    const auto fieldOf = [&](std::size_t index) -> const TextField& {
        const auto* entry = layer.getChildAt(toInt(index))->asContainer();
        return entry->require<TextField>("text_container.notEnough_txt");
    };
    const std::string texts[] = {"Bakery", "There is no way to get there from here, not even round the pond",
                                 "A very long name of a building that takes three lines or more of the field "
                                 "that a fly text has"};
    for (const auto& text : texts)
        flyTexts.spawnGenericFlyTextFromLocation(text, 500, 400);
    game.runFor(100ms);
    ASSERT_EQ(layer.numChildren(), 3);
    // Positions count within each entry's own container, so the rise of the text on screen does
    // not disturb the comparison.
    const double bottom = fieldOf(0).y() + fieldOf(0).height();
    for (std::size_t index = 0; index < std::size(texts); ++index) {
        const TextField& field = fieldOf(index);
        EXPECT_EQ(field.fontSize(), fieldOf(0).fontSize()) << texts[index];
        // The lines must fit the field at the common size, as shrinking the letters is ruled out
        // above.
        EXPECT_LE(field.textHeight(), field.height()) << texts[index];
        // Its last line stays where a short text's is, and more lines grow upwards.
        EXPECT_DOUBLE_EQ(field.y() + field.height(), bottom) << texts[index];
    }
}

} // namespace
} // namespace mirel::hud
