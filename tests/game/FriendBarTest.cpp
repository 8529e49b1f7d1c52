/*
 * Fills the ally list of the shared Model and checks what the friend bar makes of it: which slots
 * a page gets, which visits are turned down and how one entry is drawn. The slot and visit tests
 * run on the plain game fixture and read their results as text through entries() and
 * visitRefusal(). The picture and name tests start a whole village first, because they need loaded
 * skins. The state sits in singletons, so allies, host page and constants have to be in place
 * before the code under test is asked.
 */
#include "../iso/VillageTest.h"
#include "foundation/Log.h"
#include "game/module/friendBar/FriendBar.h"
#include "model/Model.h"
#include "model/content/ConstantCodec.h"
#include "model/content/CoreCodecs.h"
#include "model/content/Location.h"
#include "model/player/WorldModel.h"
#include "platform/HostPage.h"
#include "platform/display/Bitmap.h"
#include "shell/FrontController.h"
#include "support/GameTest.h"

namespace mirel::game {
namespace {

using namespace testing;
using model::Model;

class FriendBarTest : public GameTest {
protected:
    FriendBarTest() {
        // The player's own world must differ from the "<uid>_w" worlds that ally() hands out, or
        // those allies would count as the player's own village and drop off the bar.
        Model::instance().worldModel().setString("world_name", "home_w");
        // Invitations go out through the host page, as on the desktop.
        platform::HostPage::instance().attach({this, [](const std::string&, const Value::List&) { return Value(); }});
    }

    // Returns the list's own row by reference, so a test can go on changing it after the call.
    // Without a world the ally gets "<uid>_w"; an empty string is kept as it is, because the
    // optional then holds a value.
    static Ally& ally(const std::string& uid, std::uint32_t level = 1, std::optional<std::string> world = {}) {
        auto& record = Model::instance().allyList().getAlly(uid);
        record.isAlly = true;
        record.label = "Ally " + uid;
        record.level = level;
        record.worldName = world ? world : uid + "_w";
        return record;
    }

    /// The uids of the entries, "+" for an invitation.
    static Strings entries(int perPage) {
        // A new factory for each call, so a second call in the same test shows the allies added
        // since the first.
        FriendBarItemFactory factory;
        factory.numSlots(perPage);
        factory.refresh();
        Strings uids;
        for (const auto& entry : factory.entries())
            uids.push_back(entry->isPlaceholder ? "+" : entry->uid);
        return uids;
    }

    /// The refusal's log line, after the name of its level.
    static std::string visitRefusal(const Ally& record) {
        // Old entries go first, or the refusal of an earlier visit in the same test would be found
        // again. The level has to be INFO because one of the refusals is logged no higher than
        // that.
        Log::clear();
        Log::setLevel(Log::INFO);
        FriendBarItemView::visit(record);
        // The first entry with one of the three beginnings wins. A visit that logs none of them
        // gives "", which matches no expected refusal.
        for (const auto& entry : Log::getAllLogEntries()) {
            for (const std::string_view start : {"visit failed: ", "visit refused: ", "attempt to visit"}) {
                if (entry.message.starts_with(start))
                    return std::string(entry.type.name) + " " + std::string(entry.message);
            }
        }
        return "";
    }
};

TEST_F(FriendBarTest, AnInvitationLeadsAndInvitationsFillTheLastPage) {
    EXPECT_THAT(entries(5), ElementsAre("+", "+", "+", "+", "+")) << "no ally";
    ally("a");
    ally("b");
    ally("c");
    // One leading invitation and three allies make four entries, so one more invitation fills the
    // page of five.
    EXPECT_THAT(entries(5), ElementsAre("+", "a", "b", "c", "+"));
    ally("d");
    // The invitation and four allies fill five slots exactly, and a whole page of five invitations
    // follows: 1 + 4 + 5 = 10.
    EXPECT_THAT(entries(5), ElementsAre("+", "a", "b", "c", "d", "+", "+", "+", "+", "+"))
        << "a list that fills its pages gets a page more";
}

TEST_F(FriendBarTest, WithoutAHostPageNoSlotOffersAnInvitation) {
    // A phone has no page to send an invitation to: a slot that offered one would do nothing.
    platform::HostPage::instance().attach({});
    // The page is not padded either: with no ally there are no entries at all, rather than five
    // empty ones.
    EXPECT_THAT(entries(5), IsEmpty());
    ally("a");
    // entries() would show a placeholder as "+", so the single "a" below also proves that this
    // record is left out.
    Model::instance().allyList().getAlly("placeholder").isPlaceholder = true;
    EXPECT_THAT(entries(5), ElementsAre("a"));
}

// Three of the four records miss one condition each: "own" lives in the player's world, "nameless"
// has an empty label and "friend" is no ally. That leaves 1 + 1 entries, and one invitation fills
// the page of three.
TEST_F(FriendBarTest, OnlyNamedAlliesOfOtherWorldsAreListed) {
    ally("own", 1, "home_w");
    ally("nameless").label.clear();
    ally("friend").isAlly = false;
    ally("kept");
    EXPECT_THAT(entries(3), ElementsAre("+", "kept", "+"));
}

TEST_F(FriendBarTest, AlliesGoByLevelWhenTheContentSaysSo) {
    ally("three", 3);
    ally("nine", 9);
    ally("five", 5);
    EXPECT_THAT(entries(5), ElementsAre("+", "three", "nine", "five", "+"));
    // The constant is read as text. Until it is set the allies keep the order in which they were
    // added; afterwards the highest level leads, 9, 5, 3, and the invitations stay at both ends.
    Model::instance().constantCodec().getConstant("SORT_FRIENDS_LEVEL").string = "true";
    EXPECT_THAT(entries(5), ElementsAre("+", "nine", "five", "three", "+"));
}

TEST_F(FriendBarTest, EveryVisitIsRefusedWithItsReason) {
    shell::FrontController::instance().getLocationCodec().getLocation("Aspirational1_l");
    // The visit is made by uid, while the ally's record names the world "there_w"; the refusal has
    // to recognise both as the same place.
    Model::instance().worldModel().visitNeighbor("there");
    Ally& there = ally("there");
    Ally& unnamed = ally("unnamed");
    // ally() always fills in a world, so the missing one is made by hand. A missing name and an
    // empty one are refused with different messages.
    unnamed.worldName.reset();
    Ally& emptyWorld = ally("empty", 1, "");
    Ally& showcase = ally("show", 1, "Aspirational1_l");
    Ally& neighbour = ally("n7");

    EXPECT_THAT(visitRefusal(there), StartsWith("ERROR attempt to visit world we are currently in"));
    EXPECT_EQ(visitRefusal(unnamed), "ERROR visit failed: world name is null");
    EXPECT_THAT(visitRefusal(emptyWorld),
                StartsWith("ERROR visit failed: target friend's world is not a valid FB world! world id, world "
                           "name == empty,"));
    EXPECT_EQ(visitRefusal(showcase),
              "ERROR visit failed: not able to visit aspirational yet. CanVisitPellick_ps == 0");
    // No neighbour's village can be opened: the notice tells the player, and it is no fault of the game's.
    EXPECT_EQ(visitRefusal(neighbour), "INFO visit refused: no world of a neighbour can be loaded: n7_w");
}

/// A started game, whose skins are loaded.
class FriendBarPicture : public iso::VillageTest {
protected:
    void SetUp() override {
        VillageTest::SetUp();
        start();
    }
};

TEST_F(FriendBarPicture, AnAllysPictureFillsTheFramesOpeningUnderItsRoundedMask) {
    auto& record = Model::instance().allyList().getAlly("pictured");
    record.isAlly = true;
    record.label = "Pictured";
    record.worldName = "pictured_w";
    record.picURL = "apple.png";
    const auto view = FriendBarItemView::make();
    ASSERT_TRUE(view);
    // The ally list keeps its rows for the whole test.
    view->setData(std::shared_ptr<const Ally>(std::shared_ptr<const Ally>(), &record));
    // The picture is put into this clip, so its children and its mask tell whether the picture has
    // landed and how it is cut.
    auto* holder = view->sprite()->findClip("pic_mc");
    ASSERT_TRUE(holder);
    // The picture is loaded in the background; the clip has its one child only once it has
    // arrived.
    ASSERT_TRUE(runUntil([&] { return holder->numChildren() == 1; })) << "the picture never landed";

    EXPECT_TRUE(holder->mask()) << "square pictures would stand over the frame's round corners";
    // Measured in the coordinates of the whole entry, not of the holder, so the box can be
    // compared with the opening's place in the skin.
    const auto box = holder->getChildAt(0)->getBounds(view->sprite().get());
    // The frame's opening, as the skin draws it: 68 by 68 at (16, 10).
    EXPECT_GE(box.x, 16 - 0.5);
    EXPECT_GE(box.y, 10 - 0.5);
    // Half a pixel of slack for rounding: the right edge may reach 84.5 and the bottom edge 78.5.
    EXPECT_LE(box.x + box.width, 16 + 68 + 0.5);
    EXPECT_LE(box.y + box.height, 10 + 68 + 0.5);
    // The checks above would also pass for a tiny picture. The opening has 68 * 68 = 4624 square
    // pixels, and the picture must cover more than 3600 of them.
    EXPECT_GT(box.width * box.height, 60.0 * 60.0) << "the picture fills the opening";
}

TEST_F(FriendBarPicture, AnAllysNameIsShownAsWrittenNeverAsMarkup) {
    // Each name would change if it were read as markup: a tag would vanish, "&amp;" would shrink
    // to "&" and "<br>" would break the line.
    for (const char* name : {"<b>Bo", "&amp;", "a<br>"}) {
        auto& record = Model::instance().allyList().getAlly(name);
        record.isAlly = true;
        record.label = name;
        record.worldName = "marked_w";
        const auto view = FriendBarItemView::make();
        ASSERT_TRUE(view);
        // The shared pointer has no owner and merely points at the row, so releasing it deletes
        // nothing; the row has to outlive the view.
        view->setData(std::shared_ptr<const Ally>(std::shared_ptr<const Ally>(), &record));
        const auto* field = view->sprite()->findText("name_txt");
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), name);
    }
}

} // namespace
} // namespace mirel::game
