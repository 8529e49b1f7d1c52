#include "base/SpareRoom.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

/// Items of 1 KB, so that room over `KEPT_BYTES` is a few hundred of them.
struct Item {
    char bytes[1024] = {};
};

/// A frame at that time that fills the list with that many items, as a frame's list of calls is filled.
void frame(SpareRoom<1>& room, std::vector<Item>& list, double nowMs, std::size_t items) {
    room.frame(nowMs);
    list.clear();
    list.resize(items);
    room.note(0, list.size());
    room.fit(0, list);
}

TEST(SpareRoom, GivesBackTheRoomOfALargeFrameOnlyOnceASpellHasNeededLess) {
    SpareRoom<1> room(30'000);
    std::vector<Item> list;
    frame(room, list, 0, 1000);
    for (const double now : {1'000, 10'000, 20'000, 29'000})
        frame(room, list, now, 100);
    EXPECT_EQ(list.capacity(), 1000u) << "within the spell of the large frame";
    frame(room, list, 31'000, 120);
    frame(room, list, 45'000, 100);
    EXPECT_EQ(list.capacity(), 120u);
    EXPECT_EQ(list.size(), 100u);
    // A larger frame takes room again, as lists do.
    frame(room, list, 46'000, 900);
    EXPECT_GE(list.capacity(), 900u);
}

TEST(SpareRoom, AFrameAfterALongPauseKeepsOnlyWhatItNeeds) {
    SpareRoom<1> room(30'000);
    std::vector<Item> list;
    frame(room, list, 0, 1000);
    frame(room, list, 65'000, 300);
    EXPECT_EQ(list.capacity(), 300u);
}

TEST(SpareRoom, KeepsRoomThatFramesNeedOrThatIsSmall) {
    struct Case {
        std::size_t largest;
        std::size_t then;
        std::size_t kept;
    };
    // Over twice what the frames since needed and over 64 KB goes; the rest stays.
    for (const auto& [largest, then, kept] :
         {Case{1000, 400, 400}, Case{1000, 500, 1000}, Case{1000, 900, 1000}, Case{60, 1, 60}}) {
        SpareRoom<1> room(30'000);
        std::vector<Item> list;
        frame(room, list, 0, largest);
        frame(room, list, 65'000, then);
        EXPECT_EQ(list.capacity(), kept) << largest << " then " << then;
        EXPECT_EQ(list.size(), then);
    }
}

TEST(SpareRoom, CountsEachKindOfListApartAndNothingWhileTheClockStands) {
    SpareRoom<2> room(1'000);
    std::vector<Item> calls(800);
    std::vector<Item> quads(800);
    room.frame(0);
    room.note(0, 800);
    room.note(1, 800);
    calls.resize(700);
    quads.resize(10);
    room.frame(0);
    room.note(0, calls.size());
    room.note(1, quads.size());
    room.fit(1, quads);
    EXPECT_EQ(quads.capacity(), 800u);
    room.frame(2'000);
    room.note(0, calls.size());
    room.note(1, quads.size());
    room.fit(0, calls);
    room.fit(1, quads);
    EXPECT_EQ(calls.capacity(), 800u);
    EXPECT_EQ(quads.capacity(), 10u);
    EXPECT_EQ(quads.size(), 10u);
}

} // namespace
} // namespace mirel
