#include "../tests/support/PlainSearch.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

namespace mirel {
namespace {

using platform::Random;

constexpr int SIDE = 256;
constexpr int ROOM = 32;

/// Walled rooms with doors and furniture, some of them shut, and routes all across them.
struct Rooms : PlainSearch {
    Rooms() : PlainSearch{SIDE, std::vector<char>(SIDE * SIDE, true)} {
        Random::seed(1);
        for (int room = 0; room < SIDE / ROOM * SIDE / ROOM; ++room)
            furnish(room % (SIDE / ROOM) * ROOM, room / (SIDE / ROOM) * ROOM);
        while (routes.size() < 100) {
            const int start = Random::below(SIDE * SIDE);
            const int end = Random::below(SIDE * SIDE);
            if (open[start] && open[end])
                routes.emplace_back(start, end);
        }
        copyToPathFinder();
    }

    void fill(int left, int top, int width, int height, bool walkable) {
        for (int y = top; y < top + height; ++y)
            std::fill_n(open.begin() + y * SIDE + left, width, walkable);
    }

    void furnish(int left, int top) {
        fill(left, top, ROOM, 1, false);
        fill(left, top, 1, ROOM, false);
        fill(left + 2 + Random::below(ROOM - 6), top, 3, 1, Random::next() < 0.7);
        fill(left, top + 2 + Random::below(ROOM - 6), 1, 3, Random::next() < 0.7);
        for (int piece = 0; piece < 5; ++piece)
            fill(left + 3 + Random::below(ROOM - 8), top + 3 + Random::below(ROOM - 8), 3, 3, false);
    }

    static bool jumpPointSearch(int start, int end) {
        return iso::PathFinder::instance()
            .getPath(start % SIDE, start / SIDE, end % SIDE, end / SIDE)
            .has_value();
    }

    std::vector<std::pair<int, int>> routes;
};

void pathsByJumpPointSearch(benchmark::State& state) {
    const Rooms rooms;
    for (const auto& [start, end] : rooms.routes) {
        if (Rooms::jumpPointSearch(start, end) != (rooms.steps(start, end) >= 0))
            state.SkipWithError("the searches disagree on what can be reached");
    }
    for (auto _ : state) {
        for (const auto& [start, end] : rooms.routes)
            benchmark::DoNotOptimize(Rooms::jumpPointSearch(start, end));
    }
}
BENCHMARK(pathsByJumpPointSearch)->Unit(benchmark::kMillisecond);

void pathsByPlainAStar(benchmark::State& state) {
    const Rooms rooms;
    for (auto _ : state) {
        for (const auto& [start, end] : rooms.routes)
            benchmark::DoNotOptimize(rooms.steps(start, end));
    }
}
BENCHMARK(pathsByPlainAStar)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mirel
