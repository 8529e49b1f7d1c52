// Loading is to take at most three times the bare parse of the same text, and lookups are not to slow down
// as rows are added.

#include "model/Model.h"
#include "model/content/PatchLoader.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace mirel::model {
namespace {

constexpr int LARGE_GAME_ROWS = 20'000;

/// Equal numbers of items, buildables, conditions and texts, which refer to each other as real ones do.
std::string makePatch(int rows) {
    Strings items, buildables, conditions, texts;
    for (int n = 0; n < rows / 4; ++n) {
        items.push_back(fmt::format(R"({{"uid": "item_{0}", "bag": "scalars", "default": "5", "invMax": 99,
            "icon": "item_{0}.png", "[tags]": "@SHINY @INVENTORY", "label@Strings": "text_{0}"}})",
                                    n));
        buildables.push_back(
            fmt::format(R"({{"uid": "house_{0}", "footprint": "2x2", "inWorldArt": "house_{0}",
            "cost": ["50*GOLD", "3*item_{0}"], "tags": ["@BUILDING"], "label@Strings": "text_{0}"}})",
                        n));
        conditions.push_back(
            fmt::format(R"({{"uid": "step_{0}", "type": "ITEM", "key": "item_{0}", "count": 3,
            "[reward]": "5*XP 10*GOLD"}})",
                        n));
        texts.push_back(
            fmt::format(R"({{"uid": "text_{0}", "string": "A well-kept house, number {0}"}})", n));
    }
    return fmt::format(
        R"({{"content": {{"objects": {{"PlayerScalar": [{}], "Buildable": [{}], "Condition": [{}],
        "Strings": [{}]}}}}}})",
        join(items, ","), join(buildables, ","), join(conditions, ","), join(texts, ","));
}

Model& freshModel() {
    Instances::clear();
    return Model::instance();
}

void load(const std::string& patch) {
    JSONParser().parse(patch, "benchmark");
    PatchLoader::instance().loadPatches({});
}

void contentBareParse(benchmark::State& state) {
    const auto patch = makePatch(LARGE_GAME_ROWS);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(patch));
}

void contentLoad(benchmark::State& state) {
    const auto patch = makePatch(LARGE_GAME_ROWS);
    for (auto _ : state) {
        state.PauseTiming();
        freshModel();
        state.ResumeTiming();
        load(patch);
    }
    Instances::clear();
}

/// Times `lookup` on a few dozen items of a game with the given number of rows.
void timeLookups(benchmark::State& state, void (*lookup)(Model&, const std::string&)) {
    const auto rows = static_cast<int>(state.range(0));
    auto& model = freshModel();
    load(makePatch(rows));
    Strings uids;
    for (int n = 0; n < rows / 4; ++n)
        model.playerData().setScalar(uids.emplace_back(fmt::format("item_{}", n)), n);

    constexpr std::size_t SAMPLES = 32;
    std::size_t turn = 0;
    for (auto _ : state)
        lookup(model, uids[turn++ % SAMPLES * (uids.size() / SAMPLES)]);
    Instances::clear();
}

void contentGetScalar(benchmark::State& state) {
    timeLookups(state, [](Model& model, const std::string& uid) {
        benchmark::DoNotOptimize(model.playerData().getScalar(uid));
    });
}

void contentGetItemCodec(benchmark::State& state) {
    timeLookups(state, [](Model& model, const std::string& uid) {
        benchmark::DoNotOptimize(model.getItemCodec(uid));
    });
}

BENCHMARK(contentBareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(contentLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(contentGetScalar)->Arg(200)->Arg(2'000)->Arg(LARGE_GAME_ROWS);
BENCHMARK(contentGetItemCodec)->Arg(200)->Arg(2'000)->Arg(LARGE_GAME_ROWS);

} // namespace
} // namespace mirel::model
