#include "platform/SoftwareGpu.h"

#include <gtest/gtest.h>

namespace mirel::platform::softwareGpu {
namespace {

TEST(SoftwareGpu, AWindowUpTo1280By720PaintsOnTheGamesThreadAndALargerOneOnThreadsThatFitIt) {
    struct Case {
        int width;
        int height;
        int cores;
        int threads;
    };
    const Case cases[] = {
        {1, 1, 15, 0},      {960, 640, 15, 0},   {1280, 720, 15, 0},  {1281, 720, 15, 2},
        {1920, 1080, 15, 4}, {1920, 1080, 2, 2}, {1920, 1080, 0, 1},  {3840, 2160, 15, 4},
    };
    for (const auto& [width, height, cores, threads] : cases)
        EXPECT_EQ(paintingThreads(width, height, cores), threads) << width << " x " << height << " on " << cores;
}

} // namespace
} // namespace mirel::platform::softwareGpu
