/*
 * Checks the buttons drawn in the movies against two tables: one says how a button symbol is built
 * and how its timeline behaves, the other where a skin shows which symbol. The fixture parses a
 * movie when a test first asks for it, keeps it for that test's later rows, and builds a new clip
 * for each row. The tests then step frames or jump the playhead and read back the frame, filters,
 * label position, hit area and button mode. In the tests that loop over a table, a symbol that is
 * not found is reported and its row skipped, so the other rows still run.
 */
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/display/Display.h"
#include "platform/movie/Movie.h"
#include "standin/StandIn.h"
#include "support/GameTest.h"
#include "uiBase/Skin.h"

#include <map>

namespace mirel::ui {
namespace {

using namespace display;

// What a button's frames do beyond the behaviour shared by all rows. A row has exactly one kind,
// and the tests also demand that the hit area and the loss of button mode are absent from rows not
// marked for them.
enum class Kind {
    PLAIN,
    /// `hit_mc` becomes the hit area.
    HIT_AREA,
    /// The label sinks 5 on frame 16.
    SINKING,
    /// Frame 17 also leaves button mode.
    LEAVES_ON_17,
    /// Frame 17 also stops and leaves button mode.
    STOPS_ON_17,
};

/// One drawn button: the children that code and its own scripts know, the label that glows ("" for none) and
/// the child that sinks.
struct Button {
    const char* movie;
    const char* symbol;
    // Paths from the button, with a dot between levels, as in
    // `txt_goto.STRING_btn_questGotoMarket`. Each one must be found before a frame has run.
    std::vector<const char*> children;
    // When this is empty, the glow test asks instead that no listed text field carries a filter.
    const char* glowing = "";
    Kind kind = Kind::PLAIN;
    // Read only for SINKING rows. It may be the parent of the glowing label, as `txt_goto` is in
    // crafting's `btn_goTo`.
    const char* sinking = "";
    // Goes to both axes of the expected glow, so the one row with 8 expects 8 by 8 where the
    // others expect 10 by 10.
    double blur = 10;
};

// A row that stops after its children takes the defaults: no glow, PLAIN, nothing that sinks. The
// same symbol name can return under another movie with other children and another kind, as
// `btn_goTo` does in three of them, so a row is told apart by movie and symbol together.
const std::vector<Button> BUTTONS{
    {"fountain", "btn_close", {"hit_mc"}, "", Kind::HIT_AREA},
    {"crafting", "btn_sell", {"STRING_btn_sell", "hit_mc"}, "STRING_btn_sell", Kind::LEAVES_ON_17},
    {"crafting", "btn_silverconvert_minus", {"hit_mc"}, "", Kind::STOPS_ON_17},
    {"barnraising", "btn_barnraising_Itembuy", {"hit_mc", "cost", "txt_buybtn"}},
    {"barnraising", "btn_barnraising_build", {"txt_build", "hit_mc"}},
    {"barnraising", "btn_goTo", {"hit_mc", "questGoto_txt"}, "questGoto_txt", Kind::SINKING, "questGoto_txt"},
    {"barnraising", "btn_npcbarnraising_buy", {"hit_mc", "cost"}},
    {"barnraising", "btn_npcbarnraising_trade", {"hit_mc", "STRING_btn_trade"}},
    {"crafting", "btn_crafting_Itembuy", {"hit_mc", "buyBtn", "cost"}},
    {"crafting", "btn_crafting_buy", {"txt_buy", "hit_mc", "cost"}},
    {"crafting", "btn_goTo", {"hit_mc", "txt_goto.STRING_btn_questGotoMarket"}, "txt_goto.STRING_btn_questGotoMarket",
     Kind::SINKING, "txt_goto"},
    {"building", "btn_done", {"hit_mc", "STRING_btn_done"}, "STRING_btn_done"},
    {"building", "btn_", {"hit_mc"}},
    {"building", "bottomBar_menuBTN", {"hit_mc", "image_mc"}},
    {"building", "menuItemBasic", {"edit_bg", "title_txt", "bg", "image_mc"}},
    {"inventory", "btn_back", {"hit_mc", "text_back", "back_btn"}},
    {"inventory", "btn_collectionGoto", {"hit_mc", "questGoto_txt"}},
    {"inventory", "btn_goTo", {"hit_mc", "questGoto_txt"}, "questGoto_txt"},
    {"inventory", "btn_inventory_Use", {"hit_mc", "STRING_Inventory_Use"}},
    {"rewards", "btn_next", {"hit_mc", "text_next.STRING_btn_next"}, "text_next.STRING_btn_next"},
    {"rewards", "btn_skip", {"text_skip.STRING_btn_skip", "hit_mc"}, "text_skip.STRING_btn_skip"},
    {"popups", "btn_characterChoice_choose", {"STRING_characterChoice_bringBoth", "cost"},
     "STRING_characterChoice_bringBoth"},
    {"popups", "btn_nothanks", {"hit_mc", "STRING_btn_nothanks"}, "STRING_btn_nothanks"},
    {"popups", "btn_okay", {"hit_mc", "STRING_btn_okay"}, "STRING_btn_okay"},
    {"popups", "btn_speedUp_Itembuy_hardcurrency", {"cost"}},
    {"quests", "btn_quest_skipStep", {"hit_mc", "cost", "txt_skip_btn.STRING_skip"}, "txt_skip_btn.STRING_skip",
     Kind::PLAIN, "", 8},
    {"quests",
     "questManager_item",
     {"hit_mc", "progress_txt", "txt_go", "timeLeft_mc", "bg", "image_mc", "questName_txt", "stat_txt"}},
    {"quests", "questManager_menuTab", {"tab", "close", "open"}, "tab"},
    {"repeatable_quest", "btn_repeatableQuest_SpinAgain", {"STRING_wishagain", "hit_mc", "cost"}},
    {"repeatable_quest", "btn_repeatableQuest_buy", {"hit_mc", "cost", "txt_buy_btn"}},
    {"repeatable_quest", "btn_repeatableQuest_spin", {"hit_mc", "txt_spin_btn"}},
    {"settings", "btn_language_selected", {"hit_mc", "flag_mc", "language_txt", "btn"}},
    {"settings", "btn_settings_changeLanguage", {"txt_change", "hit_mc"}},
    {"settings", "btn_settings_changeName", {"hit_mc", "txt_change_name"}},
    {"social", "btn_back", {"hit_mc", "back_btn", "backText"}},
    {"social", "btn_nothanks", {"hit_mc", "txt_no_thanks"}},
    {"social", "btn_social_action", {"hit_mc", "dynlabel_txt", "bg", "bg2"}},
    {"social", "btn_social_addFriends", {"STRING_btn_addmorefriends", "hit_mc"}},
    {"social", "btn_social_change", {"hit_mc", "txt_change_btn", "bg"}},
    {"social", "btn_social_gifting_goBack", {"hit_mc", "bg", "back_txt"}},
    {"social", "btn_social_messages_accept", {"hit_mc", "bg", "txt_accept"}},
    {"social", "btn_social_selectAll", {"hit_mc", "bg", "txt_btn_selectall"}},
    {"tutorial", "btn_save", {"hit_mc", "txt_save_button.STRING_btn_save"}, "txt_save_button.STRING_btn_save"},
    {"tutorial", "btn_start", {"STRING_btn_tutorialStart"}},
    {"tutorial", "tutorial_genderSelect_boy", {"title_txt", "image"}},
};

/// Where the skins place the buttons that code reaches.
struct Placed {
    const char* movie;
    const char* skin;
    /// The frame on which the skin shows the button.
    const char* frame;
    // Searched from the skin's root, after the skin has been stopped on `frame` if that is not
    // empty.
    const char* path;
    // Matches the placed clip's symbol name either whole or as its last dotted part.
    const char* symbol;
};

// All symbols here but `market_icon_newItem` also have a row in BUTTONS. That one has no such
// states, and a test of its own follows its timeline.
const std::vector<Placed> PLACED{
    {"crafting", "ItemConvertSellPopup_mc", "", "sell_btn", "btn_sell"},
    {"crafting", "ItemConvertSellPopup_mc", "", "quantity_mc.minus_btn", "btn_silverconvert_minus"},
    {"crafting", "CraftingView_mc", "", "buy_btn", "btn_crafting_buy"},
    {"crafting", "CraftingPopupInfo_mc", "", "goto_btn", "btn_goTo"},
    {"crafting", "CraftingPopupInfo_mc", "", "purchase_btn", "btn_crafting_Itembuy"},
    {"building", "EditMode_mc", "", "save_btn", "btn_done"},
    {"building", "ContextMenu_mc", "", "menuButton", "bottomBar_menuBTN"},
    {"building", "ContextMenuItem_mc", "", "item", "menuItemBasic"},
    {"inventory", "InventoryWindow_mc", "", "back_btn", "btn_back"},
    {"inventory", "InventoryWindow_mc", "", "placeReward_mc.rewardItem.goto_btn", "btn_goTo"},
    {"inventory", "InventoryItem_mc", "normal", "use_btn", "btn_inventory_Use"},
    {"market", "MarketItem_mc", "_FEATURED", "indicator_mc", "market_icon_newItem"},
    {"rewards", "Conversation_mc", "", "next_btn", "btn_next"},
    {"rewards", "Conversation_mc", "", "close_btn", "btn_skip"},
    {"popups", "GenericNoticePopup_mc", "ask", "ok_btn", "btn_okay"},
    {"popups", "GenericNoticePopup_mc", "ask", "no_btn", "btn_nothanks"},
    {"quests", "QuestStepProgressIndicator_mc", "", "purchase_btn", "btn_quest_skipStep"},
    {"quests", "QuestingAccordionMenu_mc", "_ITEM", "questHeader_mc", "questManager_item"},
    {"quests", "QuestingAccordionMenu_mc", "_TAB", "locHeader_mc", "questManager_menuTab"},
    {"settings", "Settings_mc", "SETTINGS_TAB", "language_mc.changeLanguagebtn", "btn_settings_changeLanguage"},
    {"settings", "Settings_mc", "SETTINGS_PROFILE_TAB", "changeName_btn", "btn_settings_changeName"},
};

class ButtonTest : public GameTest {
protected:
    ButtonTest() { declareSkins(); }

    /// The served movie of that name, or the application's.
    const Movie& movie(const std::string& name) {
        // A name asked for the first time gets a null entry here, and null is what marks a movie
        // as not yet parsed.
        auto& movie = _movies[name];
        if (!movie) {
            const std::string served = standin::bakedContentRoot() + "/movies/" + name + ".movie";
            const std::string own = platform::Application::instance().folder() + "/" + name + ".movie";
            // The served file wins when both exist; the application's folder is the fallback.
            const auto bytes = platform::readFile(platform::fileExists(served) ? served : own);
            // A file that cannot be read is reported here without leaving the function, and the
            // parser is then given an empty text.
            EXPECT_TRUE(bytes) << name;
            movie = *Movie::parse(bytes ? *bytes : "");
        }
        return *movie;
    }

    // Returns a new clip of the first symbol whose name equals `symbol` or ends in a dot and
    // `symbol`. Because the dot is part of the comparison, `btn_back` matches `x.btn_back` but not
    // `xbtn_back`. Without a match it records a failure and returns null, so callers must check
    // the result before they use it.
    std::shared_ptr<MovieClip> create(const std::string& movieName, std::string_view symbol) {
        const Movie& source = movie(movieName);
        for (const std::string& name : source.symbolNames()) {
            if (name == symbol || name.ends_with("." + std::string(symbol)))
                return source.createClip(name);
        }
        ADD_FAILURE() << movieName << " has no " << symbol;
        return nullptr;
    }

    // Lives as long as the fixture, which is made anew for each test, so parsed movies are shared
    // between rows but not between tests.
    std::map<std::string, std::shared_ptr<const Movie>> _movies;
};

/// The dark glow of a label, set by a frame script.
GlowFilter labelGlow(double blur) {
    return {.color = 0, .alpha = 1, .blurX = blur, .blurY = blur, .strength = 16, .quality = 1};
}

// Collects the glow filters in their order and passes over other kinds. A label that was given its
// glow twice yields two entries, and so differs from an expected list of one.
std::vector<GlowFilter> glowsOf(const MovieClip& button, const char* path) {
    std::vector<GlowFilter> glows;
    for (const auto& filter : button.require(path).filters()) {
        if (const auto* glow = std::get_if<GlowFilter>(&filter))
            glows.push_back(*glow);
    }
    return glows;
}

// Takes each button to its three places in turn: the rest on 5 after a fresh start, the loop that
// ends at 14, and 17 for the disabled state.
TEST_F(ButtonTest, EveryButtonRestsOnFiveAndLoopsFromSixUntilSentElsewhere) {
    for (const Button& row : BUTTONS) {
        SCOPED_TRACE(std::string(row.movie) + " " + row.symbol);
        const auto button = create(row.movie, row.symbol);
        if (!button)
            continue;
        for (const char* child : row.children)
            EXPECT_TRUE(button->find(child)) << child;
        for (const char* label : {"_up", "over2", "_down", "_disabled"})
            EXPECT_TRUE(button->hasLabel(label)) << label;
        EXPECT_TRUE(button->buttonMode());
        EXPECT_FALSE(button->mouseChildren());

        // Twelve steps are more than it takes to reach 5, so a button that failed to stop there
        // would be seen further on.
        runFrames(12);
        EXPECT_EQ(button->currentFrame(), 5);
        EXPECT_FALSE(button->isPlaying());

        // The jump stops the playhead, yet the button is found playing below, so entering this
        // frame must set it going again.
        button->gotoAndStop(6);
        runFrames(5);
        std::set<int> shown;
        // The loop from 6 to 14 has at most nine frames, so forty samples go round it more than
        // four times and miss none of them.
        for (int frame = 0; frame < 40; ++frame) {
            runFrames();
            shown.insert(button->currentFrame());
        }
        EXPECT_TRUE(button->isPlaying());
        // The set is sorted, so its first and last entries are the lowest and the highest frame
        // seen.
        EXPECT_EQ(*shown.begin(), button->frameOf("over2"));
        // Frame 15 turns back as soon as it is entered.
        EXPECT_EQ(*shown.rbegin(), 14);

        button->gotoAndStop("_disabled");
        runFrames(3);
        EXPECT_EQ(button->currentFrame(), 17);
    }
}

// Enters the frames that set the glow several times over. A script that added its filter to the
// list rather than replacing the list would leave two or more glows on the label.
TEST_F(ButtonTest, LabelsGlowOnceHowEverOftenTheirFramesAreEntered) {
    for (const Button& row : BUTTONS) {
        SCOPED_TRACE(std::string(row.movie) + " " + row.symbol);
        const auto button = create(row.movie, row.symbol);
        if (!button)
            continue;
        if (!*row.glowing) {
            for (const char* child : row.children) {
                const auto* field = button->findText(child);
                // A child for which there is no text field passes; only fields that exist are
                // asked for their filters.
                EXPECT_TRUE(!field || field->filters().empty()) << child;
            }
            continue;
        }
        const std::vector expected{labelGlow(row.blur)};
        // No frame has run yet, so building the clip must already have put the glow on.
        EXPECT_EQ(glowsOf(*button, row.glowing), expected);
        runFrames(6);
        // Frame 1 is entered, left for 6 and entered again with no frame run between, so the count
        // shows the effect of entering alone.
        button->gotoAndPlay(1);
        button->gotoAndStop(6);
        button->gotoAndPlay(1);
        EXPECT_EQ(glowsOf(*button, row.glowing), expected);
        button->gotoAndStop(17);
        EXPECT_EQ(glowsOf(*button, row.glowing), expected);
    }
}

// Checks for each row what its kind adds, and for the other rows that the hit area stays unset and
// button mode stays on.
TEST_F(ButtonTest, VariantsMoveTheirLabelSetTheirHitAreaOrLeaveButtonMode) {
    for (const Button& row : BUTTONS) {
        SCOPED_TRACE(std::string(row.movie) + " " + row.symbol);
        const auto button = create(row.movie, row.symbol);
        if (!button)
            continue;
        // Some rows, such as `btn_start`, list no `hit_mc`, so this may be null. It is
        // dereferenced only under HIT_AREA, whose row does list it.
        auto* hit = button->find("hit_mc");
        EXPECT_EQ(button->hitArea() != nullptr, row.kind == Kind::HIT_AREA);
        if (row.kind == Kind::HIT_AREA) {
            EXPECT_EQ(button->hitArea(), hit);
            EXPECT_FALSE(hit->visible());
            EXPECT_FALSE(hit->mouseEnabled());
        }

        if (row.kind == Kind::SINKING) {
            DisplayObject& label = button->require(row.sinking);
            EXPECT_EQ(label.position(), Point(20, 20));
            // A position that no script would choose shows which frames write it. Frame 6 leaves
            // (3, 4) alone, while `_down` gives (20, 25): the label is set to its resting y of 20
            // plus 5, not moved on from where it was, which would give (3, 9).
            label.setPosition({3, 4});
            button->gotoAndStop(6);
            EXPECT_EQ(label.position(), Point(3, 4));
            button->gotoAndStop("_down");
            EXPECT_EQ(label.position(), Point(20, 25));
            button->gotoAndStop(17);
            EXPECT_EQ(label.position(), Point(20, 20));
            // Goes from the sunken label straight to frame 1, without passing 17, so frame 1 has
            // to lift the label by itself.
            button->gotoAndStop(16);
            button->gotoAndPlay(1);
            EXPECT_EQ(label.position(), Point(20, 20));
        }

        const bool leaves = row.kind == Kind::LEAVES_ON_17 || row.kind == Kind::STOPS_ON_17;
        // A button of kind STOPS_ON_17 is sent there playing, so that only its own script can hold
        // it on 17. The others are sent with a stop, and nothing more is asked of their scripts.
        row.kind == Kind::STOPS_ON_17 ? button->gotoAndPlay("_disabled") : button->gotoAndStop("_disabled");
        runFrames(3);
        EXPECT_EQ(button->currentFrame(), 17);
        EXPECT_FALSE(button->isPlaying());
        EXPECT_EQ(button->buttonMode(), !leaves);
        // Coming back to `_up` must restore button mode, or a button that was disabled once would
        // stay so.
        button->gotoAndPlay("_up");
        EXPECT_TRUE(button->buttonMode());
    }
}

TEST_F(ButtonTest, TheNewItemMarkerNeverReplaysItsEntranceAndRestartsAtRandom) {
    // The random source reads this variable by reference at each draw, so assigning to it decides
    // the next restart.
    double next = 0;
    platform::Random::replace({this, [&next] { return next; }});
    const auto marker = create("market", "market_icon_newItem");
    ASSERT_TRUE(marker);
    // A draw of 0.999 gives 80 + int(149.85) = 229, the furthest frame a draw below 1 can reach,
    // so the timeline has to be at least that long.
    EXPECT_GE(marker->totalFrames(), 229);
    EXPECT_TRUE(marker->find("indicator_mask_mc.STRING_Market_New"));

    next = 0.999;
    // A new clip stands on frame 1, so 80 steps bring it to 81. The next step enters 82, which at
    // once sends it on to 229.
    runFrames(80);
    EXPECT_EQ(marker->currentFrame(), 81);
    runFrames();
    EXPECT_EQ(marker->currentFrame(), 229);

    // Each pass through 82 lands on 80 + the whole part of 150 times the draw.
    for (const double draw : {0.5, 0.0, 0.01, 0.999}) {
        // Set before the loop, because the draw happens in the step after it, on entering 82. The
        // four draws land on 155, 80, 81 and 229.
        next = draw;
        int lowest = marker->currentFrame();
        // The body has to run before the condition is tested: after the draw of 0.01 the marker
        // already stands on 81, and the loop would otherwise end at once with a lowest frame of
        // 81.
        do {
            runFrames();
            lowest = std::min(lowest, marker->currentFrame());
        } while (marker->currentFrame() != 81);
        // The lowest frame of a whole round is 80, so the entrance in the frames before it is not
        // shown again.
        EXPECT_EQ(lowest, 80);
        runFrames();
        EXPECT_EQ(marker->currentFrame(), 80 + int(draw * 150)) << draw;
        EXPECT_TRUE(marker->isPlaying());
    }
}

TEST_F(ButtonTest, SkinsPlaceTheButtonsThatCodeReaches) {
    for (const Placed& row : PLACED) {
        SCOPED_TRACE(std::string(row.skin) + "." + row.path);
        const auto skin = create(row.movie, row.skin);
        if (!skin)
            continue;
        if (*row.frame)
            skin->gotoAndStop(row.frame);
        const auto* button = skin->findClip(row.path);
        // Ends the whole test at the first button that is not found, whereas a missing skin above
        // only skips its row.
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->symbolName() == row.symbol || button->symbolName().ends_with(std::string(".") + row.symbol))
            << button->symbolName();
    }
}

} // namespace
} // namespace mirel::ui
