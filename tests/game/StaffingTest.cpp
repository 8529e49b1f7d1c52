#include "game/module/staffing/StaffingService.h"
#include "game/module/staffing/StaffingView.h"
#include "support/GameTest.h"

namespace mirel::game {
namespace {

using namespace testing;

TEST(Staffing, OccupantsTakeTheirPlaces) {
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
    const Value both = json(R"({"pending": [{"_id": "9", "staff": ["123", "NPC1"]}],
                                "full": [{"_id": "9", "staff": ["77"]}, {"_id": "4", "staff": ["5"]}]})");
    EXPECT_EQ(StaffingService::windowText("9", "school", both), "9,school,123 NPC1");
    EXPECT_EQ(StaffingService::windowText("4", "school", both), "4,school,5");
    EXPECT_EQ(StaffingService::windowText("2", "school", both), "2,school,");
}

} // namespace
} // namespace mirel::game
