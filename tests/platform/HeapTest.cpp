#include "platform/Heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mirel::platform {
namespace {

TEST(Heap, AThreadGivesBackTheFreePagesAtItsHeapsTopThatAFreeKeeps) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the C library's allocator is not the one that serves this build";
#else
    constexpr std::size_t BLOCK = 32 * 1024;
    constexpr std::size_t BLOCKS = 256;
    keepFreeAtHeapTop(64 * 1024 * 1024);
    std::size_t keptAfterWork = 0;
    std::size_t givenBack = 0;
    // A thread's work of blocks too small for pages of their own, all freed at its end: some 8 MB that join
    // the free top of its heap.
    std::thread([&] {
        std::vector<void*> blocks;
        blocks.reserve(BLOCKS);
        for (std::size_t i = 0; i < BLOCKS; ++i)
            blocks.push_back(std::malloc(BLOCK));
        const std::size_t working = mallinfo2().arena;
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
            std::free(*block);
        const std::size_t done = mallinfo2().arena;
        keptAfterWork = working - std::min(working, done);
        giveBackFreeHeapTop();
        givenBack = done - std::min(done, mallinfo2().arena);
    }).join();
    keepFreeAtHeapTop(16 * 1024 * 1024);
    EXPECT_LT(keptAfterWork, BLOCK * BLOCKS / 4);
    EXPECT_GT(givenBack, BLOCK * BLOCKS * 3 / 4);
#endif
}

} // namespace
} // namespace mirel::platform
