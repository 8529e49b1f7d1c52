#include "base/SpareRoom.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

/// Items of 1 KB, so that room over `KEPT_BYTES` is a few hundred of them.
struct Item {
    char bytes[1024] = {};
};

/// A frame at that time that fills the list with that many items one at a time, as a frame's list of calls is
/// filled.
void frame(SpareRoom<1>& room, std::vector<Item>& list, double nowMs, std::size_t items) {
    room.frame(nowMs);
    list.clear();
    for (std::size_t item = 0; item < items; ++item)
        list.emplace_back();
    room.note(0, list.size());
    room.fit(0, list);
}

TEST(SpareRoom, GivesBackTheRoomOfALargeFrameOnlyOnceASpellHasNeededLess) {
    SpareRoom<1> room(30'000);
    std::vector<Item> list;
    frame(room, list, 0, 1024);
    for (const double now : {1'000, 10'000, 20'000, 29'000})
        frame(room, list, now, 100);
    EXPECT_EQ(list.capacity(), 1024u) << "within the spell of the large frame";
    frame(room, list, 31'000, 120);
    frame(room, list, 45'000, 100);
    EXPECT_EQ(list.capacity(), 150u) << "a quarter more than the spell needed";
    EXPECT_EQ(list.size(), 100u);
    // A larger frame takes room again, as lists do.
    frame(room, list, 46'000, 900);
    EXPECT_GE(list.capacity(), 900u);
}

TEST(SpareRoom, AFrameAfterALongPauseKeepsOnlyWhatItNeeds) {
    SpareRoom<1> room(30'000);
    std::vector<Item> list;
    frame(room, list, 0, 1024);
    frame(room, list, 65'000, 300);
    EXPECT_EQ(list.capacity(), 375u);
}

TEST(SpareRoom, KeepsRoomThatFramesNeedOrThatIsSmall) {
    struct Case {
        std::size_t largest;
        std::size_t then;
        std::size_t kept;
    };
    // Over half as much again as the frames since needed, and over 64 KB, goes down to a quarter more than
    // they needed; the rest stays.
    for (const auto& [largest, then, kept] : {Case{1024, 400, 500}, Case{1024, 600, 750}, Case{1024, 700, 1024},
                                              Case{1024, 900, 1024}, Case{64, 1, 64}}) {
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
    EXPECT_EQ(quads.capacity(), 12u);
    EXPECT_EQ(quads.size(), 10u);
}

TEST(SpareRoom, FramesALittleLargerThanTheSpellsAreFittedOnceAndThenLeftAlone) {
    SpareRoom<1> room(30'000);
    std::vector<Item> list;
    frame(room, list, 0, 1024);
    frame(room, list, 65'000, 400);
    ASSERT_EQ(list.capacity(), 500u);
    // Tells in how many frames the list's room changed.
    const auto changedIn = [&](double from, std::size_t items) {
        int changed = 0;
        for (double now = from; now < from + 100'000; now += 1'000) {
            const std::size_t before = list.capacity();
            frame(room, list, now, items);
            changed += list.capacity() != before;
        }
        return changed;
    };
    // Frames larger than the spell's, within the quarter, take no room.
    EXPECT_EQ(changedIn(66'000, 480), 0);
    EXPECT_EQ(list.capacity(), 500u);
    // One beyond it doubles the list, which its end fits to it; frames alike leave it alone.
    EXPECT_EQ(changedIn(166'000, 520), 1);
    EXPECT_EQ(list.capacity(), 650u);
}

} // namespace
} // namespace mirel
