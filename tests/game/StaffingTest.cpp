/*
 * Checks how the staff of a building gets from text to the window. The plain tests cover the two
 * pure steps, placing occupants and turning the server's answer into the window's text. The window
 * test opens the real view in a started game and plays the host page, whose answers bring the
 * friends' names one batch at a time.
 */
#include "../iso/VillageTest.h"
#include "game/module/social/RWTManager.h"
#include "game/module/staffing/StaffingService.h"
#include "game/module/staffing/StaffingView.h"
#include "hud/HUD.h"
#include "platform/HostPage.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"
#include "support/GameTest.h"

namespace mirel::game {
namespace {

using namespace testing;

// The number after "NPC" is a place counted from 0, and anything unreadable there counts as 0.
// Friends then take the free places in their order, and the rest read "EMPTY".
TEST(Staffing, OccupantsTakeTheirPlaces) {
    // In "7 NPC0 NPC9 8" with two places, NPC0 takes the first, NPC9 lies outside and is dropped,
    // 7 gets the second and 8 finds no room.
    const struct {
        const char* occupants;
        int places;
        Strings arranged;
    } cases[] = {
        {"NPC1 123", 3, {"123", "NPC", "EMPTY"}},
        {"11 12 13 14", 3, {"11", "12", "13"}},
        {"EMPTY EMPTY EMPTY EMPTY", 3, {"EMPTY", "EMPTY", "EMPTY"}},
        {"7 NPC0 NPC9 8", 2, {"NPC", "7"}},
        {"NPCx 5", 2, {"NPC", "5"}},
        {"", 2, {"EMPTY", "EMPTY"}},
        {"4", 0, {}},
    };
    for (const auto& [occupants, places, arranged] : cases)
        EXPECT_EQ(StaffingView::arrangeOccupants(split(occupants, " "), places), arranged) << occupants;
}

TEST(Staffing, TheServersAnswerNamesTheBuildingsOccupants) {
    // Building 9 stands in both lists and its pending entry wins. Building 2 is in neither, which
    // leaves the last part empty but keeps its comma.
    const Value both = json(R"({"pending": [{"_id": "9", "staff": ["123", "NPC1"]}],
                                "full": [{"_id": "9", "staff": ["77"]}, {"_id": "4", "staff": ["5"]}]})");
    EXPECT_EQ(StaffingService::windowText("9", "school", both), "9,school,123 NPC1");
    EXPECT_EQ(StaffingService::windowText("4", "school", both), "4,school,5");
    EXPECT_EQ(StaffingService::windowText("2", "school", both), "2,school,");
}

/// A started game on the desktop, whose host page staffs buildings.
class StaffingWindow : public iso::VillageTest {
protected:
    void SetUp() override {
        VillageTest::SetUp();
        start();
    }

    // Null as long as there is no manager, no active window or one of another kind, so it can be
    // polled while the view opens.
    static StaffingView* window() {
        auto* manager = shell::FrontController::instance().windowManager();
        return manager ? dynamic_cast<StaffingView*>(manager->activeWindow()) : nullptr;
    }

    // Cards are numbered from 1. The window must be open, and a missing field gives a text of its
    // own, so that "" can only mean a name not yet filled in.
    static std::string friendName(int place) {
        auto* skin = window()->getSprite()->asContainer();
        const auto* field = skin->findText(fmt::format("thumb{}_mc.friendName_txt", place));
        return field ? field->text() : "(no field)";
    }

    static void answer(const char* users) {
        platform::HostPage::instance().invokeCallback(RWTManager::ANSWER_FUNCTION, {"friends", json(users)});
    }
};

// showStaff() takes the text that windowText() builds: building, name and the occupants separated
// by spaces.
TEST_F(StaffingWindow, EachFriendsCardWaitsForTheAnswerThatNamesItsFriend) {
    // Three friends whom the game has not heard of yet; each card asks for its own.
    hud::HUD::instance().showStaff("7,schoolhouse,u1 u2 u3");
    ASSERT_TRUE(game.runUntil([] { return window() != nullptr; }));
    // The last friend is answered first, so a card that took any answer for its own would show
    // Cyril in the wrong place.
    answer(R"([{"jastrel_user_id": "u3", "first_name": "Cyril"}])");
    EXPECT_EQ(friendName(3), "Cyril");
    EXPECT_EQ(friendName(1), "") << "still waiting";
    answer(R"([{"jastrel_user_id": "u1", "first_name": "Ann"}, {"jastrel_user_id": "u2", "first_name": "Bea"}])");
    EXPECT_EQ(friendName(1), "Ann");
    EXPECT_EQ(friendName(2), "Bea");
    EXPECT_EQ(friendName(3), "Cyril");
    hud::HUD::instance().closeWindow();
    // Gives the closing window time to finish before the test ends.
    game.runFor(1s);
}

} // namespace
} // namespace mirel::game
