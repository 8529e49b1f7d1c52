#include "platform/SoftwareGpu.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mirel::platform::softwareGpu {
namespace {

TEST(SoftwareGpu, AWindowUpToItsBoundPaintsOnTheGamesThreadAndALargerOneOnAThreadForEachShareOfItsPixels) {
    // A window a pixel high, as wide as its pixels: the fewest threads of a larger window, and the most.
    const int first = int(PIXELS_ON_THE_GAMES_THREAD / PIXELS_A_THREAD) + 1;
    ASSERT_LT(first, MAX_THREADS);
    const int many = 2 * MAX_THREADS;
    struct Case {
        long pixels;
        int cores;
        int threads;
    };
    const Case cases[] = {
        {1, many, 0},
        {PIXELS_ON_THE_GAMES_THREAD, many, 0},
        {PIXELS_ON_THE_GAMES_THREAD + 1, many, first},
        {first * PIXELS_A_THREAD, many, first},
        {first * PIXELS_A_THREAD + 1, many, first + 1},
        {(MAX_THREADS + 3) * PIXELS_A_THREAD, many, MAX_THREADS},
        {(MAX_THREADS + 3) * PIXELS_A_THREAD, 2, 2},
        // A machine that does not tell its cores.
        {(MAX_THREADS + 3) * PIXELS_A_THREAD, 0, 1},
    };
    for (const auto& [pixels, cores, threads] : cases)
        EXPECT_EQ(paintingThreads(int(pixels), 1, cores), threads) << pixels << " pixels on " << cores;
    EXPECT_EQ(paintingThreads(0, 0, many), 0);
}

bool contains(const gpu::PixelRect& outer, const gpu::PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(SoftwareGpu, AreasShownTogetherAreTheOnesCloseEnoughThatOneCopyCostsLessThanTwo) {
    using Rect = gpu::PixelRect;
    struct Case {
        const char* what;
        std::vector<Rect> areas;
        std::vector<Rect> shown;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"empty areas", {{5, 5, 0, 10}, {7, 7, 10, 0}}, {}},
        {"one", {{10, 20, 30, 40}}, {{10, 20, 30, 40}}},
        {"side by side", {{0, 0, 32, 32}, {32, 0, 32, 32}}, {{0, 0, 64, 32}}},
        {"one within another", {{0, 0, 100, 100}, {10, 10, 5, 5}}, {{0, 0, 100, 100}}},
        {"overlapping", {{0, 0, 100, 100}, {50, 50, 100, 100}}, {{0, 0, 150, 150}}},
        {"two markers near each other", {{100, 100, 30, 40}, {160, 110, 30, 40}}, {{100, 100, 90, 50}}},
        {"far apart", {{0, 0, 64, 64}, {1000, 600, 64, 64}}, {{0, 0, 64, 64}, {1000, 600, 64, 64}}},
        {"a thin column beside a far one",
         {{0, 0, 10, 700}, {300, 0, 10, 700}},
         {{0, 0, 10, 700}, {300, 0, 10, 700}}},
        {"a row of tiles and a far box",
         {{0, 0, 32, 32}, {32, 0, 32, 32}, {64, 0, 32, 32}, {900, 500, 50, 50}},
         {{0, 0, 96, 32}, {900, 500, 50, 50}}},
    };
    for (const auto& [what, areas, shown] : cases)
        EXPECT_EQ(fewerAreas(areas), shown) << what;
}

TEST(SoftwareGpu, FewerAreasCoverEveryAreaAndTakeInLittleBesides) {
    // A mist step's scattered boxes and a marker's tiles.
    std::vector<gpu::PixelRect> areas;
    std::uint32_t seed = 7;
    const auto next = [&seed](int below) {
        seed = seed * 1664525 + 1013904223;
        return int(seed >> 8) % below;
    };
    for (int i = 0; i < 24; ++i)
        areas.push_back({next(1200), next(680), 8 + next(120), 8 + next(90)});
    const auto shown = fewerAreas(areas);
    EXPECT_LT(shown.size(), areas.size());
    for (const auto& area : areas)
        EXPECT_TRUE(std::ranges::any_of(shown, [&](const auto& one) { return contains(one, area); }));
    std::int64_t before = 0;
    for (const auto& area : areas)
        before += std::int64_t(area.width) * area.height;
    std::int64_t after = 0;
    for (const auto& area : shown)
        after += std::int64_t(area.width) * area.height;
    // Each rectangle taken in adds at most the copy's worth of pixels.
    EXPECT_LE(after, before + std::int64_t(areas.size() - shown.size()) * PIXELS_FOR_A_COPY);
}

/// The executable mappings of the loaded library whose file name holds `library`, and how many of their
/// kilobytes are resident, as the system tells: read with the C library alone, so that the C++ library's
/// code runs as little as the test's own lines make it.
struct Code {
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    std::size_t residentKb = 0;
};

Code codeOf(const char* library) {
    Code code;
    std::FILE* mappings = std::fopen("/proc/self/smaps", "r");
    if (!mappings)
        return code;
    bool inCode = false;
    char line[4096];
    while (std::fgets(line, sizeof line, mappings)) {
        unsigned long start = 0;
        unsigned long end = 0;
        char access[5] = {};
        std::size_t kb = 0;
        if (std::sscanf(line, "%lx-%lx %4s", &start, &end, access) == 3) {
            inCode = access[2] == 'x' && std::strstr(line, library);
            if (inCode)
                code.ranges.emplace_back(start, end);
        } else if (inCode && std::sscanf(line, "Rss: %zu kB", &kb) == 1) {
            code.residentKb += kb;
        }
    }
    std::fclose(mappings);
    return code;
}

/// The file of the program itself, by the name that its mappings carry.
std::string programsFile() {
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

TEST(SoftwareGpu, ALibrarysPagesAndTheProgramsGoBackToTheirFilesAndWhatRunsAgainRunsAsTheLoaderLeftIt) {
    const std::string objects[] = {"libstdc++", programsFile()};
    std::size_t bytes = 0;
    std::vector<std::size_t> read;
    for (const std::string& object : objects) {
        SCOPED_TRACE(object);
        const Code code = codeOf(object.c_str());
        ASSERT_FALSE(code.ranges.empty());
        // All of its code read, and so resident.
        std::size_t its = 0;
        for (const auto& [start, end] : code.ranges) {
            its += end - start;
            for (std::uintptr_t at = start; at < end; at += std::uintptr_t(sysconf(_SC_PAGESIZE)))
                (void)*reinterpret_cast<const volatile char*>(at);
        }
        read.push_back(codeOf(object.c_str()).residentKb);
        EXPECT_GE(read.back() * 1024, its * 9 / 10);
        bytes += its;
    }

    EXPECT_GE(giveBackLibraryPages(), bytes);
    // What ran since, reading the system's list, came back.
    for (std::size_t i = 0; i < std::size(objects); ++i)
        EXPECT_LT(codeOf(objects[i].c_str()).residentKb, read[i] / 4) << objects[i];
    // Its streams call through tables that the loader relocated, and a throw unwinds by its tables and types.
    std::ostringstream written;
    written << 42 << ' ' << 0.5;
    EXPECT_EQ(written.str(), "42 0.5");
    EXPECT_THROW(throw std::runtime_error("thrown"), std::runtime_error);
}

} // namespace
} // namespace mirel::platform::softwareGpu
