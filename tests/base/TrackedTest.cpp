#include "base/Tracked.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace mirel {
namespace {

struct Thing : Tracked {};

/// Lifetimes share pages of their own: enough for several pages, dropped in an order that empties some pages
/// and leaves others part full, then made again into the room that was freed.
TEST(Tracked, EachLifetimeTellsOfItsOwnObjectOnly) {
    constexpr int COUNT = 1000;
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<Lifetime> lifetimes;
    for (int i = 0; i < COUNT; ++i) {
        things.push_back(std::make_unique<Thing>());
        lifetimes.push_back(things.back()->lifetime());
    }
    for (int i = 0; i < COUNT; ++i) {
        if (i % 3 == 0 || (i >= 300 && i < 600))
            things[std::size_t(i)].reset();
    }
    for (int i = 0; i < COUNT; ++i)
        EXPECT_EQ(lifetimes[std::size_t(i)].alive(), bool(things[std::size_t(i)])) << i;

    // The lifetimes of the dead outlive their objects, and new ones take the room of those let go.
    lifetimes.clear();
    std::vector<std::unique_ptr<Thing>> more(COUNT);
    for (auto& thing : more) {
        thing = std::make_unique<Thing>();
        lifetimes.push_back(thing->lifetime());
    }
    more.resize(COUNT / 2);
    for (int i = 0; i < COUNT; ++i)
        EXPECT_EQ(lifetimes[std::size_t(i)].alive(), i < COUNT / 2) << i;
    for (const auto& thing : things) {
        if (thing) {
            EXPECT_TRUE(thing->lifetime().alive());
        }
    }
}

TEST(Tracked, ThreadsMakeAndDropLifetimesTogether) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int round = 0; round < 200; ++round) {
                std::vector<Thing> things(50);
                std::vector<Lifetime> lifetimes;
                for (const Thing& thing : things)
                    lifetimes.push_back(thing.lifetime());
                things.clear();
                for (const Lifetime& lifetime : lifetimes)
                    ASSERT_FALSE(lifetime.alive());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
}

} // namespace
} // namespace mirel
