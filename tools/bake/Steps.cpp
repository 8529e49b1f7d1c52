/*
 * Runs the bake as a fixed table of named steps that share one Bakery. An exception ends only the
 * step that threw it: it is recorded under that step's name and the later steps still run, so a
 * single bake reports as much as it can.
 */
#include "Steps.h"

#include "Bakery.h"

namespace mirel::bake {
namespace {

struct Step {
    const char* name;
    void (*run)(Bakery&);
};

/// Tables come first, for the others to consult; references last, when every file is there.
constexpr Step STEPS[] = {
    {"tables", readTables},        {"strings", bakeStrings},
    {"places", bakePlaces},        {"maps", bakeMaps},
    {"icons", bakeIcons},          {"world images", bakeWorldImages},
    {"atlases", bakeAtlases},      {"movies", bakeMovies},
    {"videos", bakeVideos},        {"sounds", bakeSounds},
    {"plain files", bakePlainFiles},
    {"base patch", bakeBasePatch}, {"game patches", bakeGamePatches},
    {"references", checkReferences},
};

} // namespace

Strings bakeAll(const std::string& sourceFolder, const std::string& outputFolder) {
    Bakery bakery(sourceFolder, outputFolder);
    for (const auto& step : STEPS) {
        try {
            step.run(bakery);
        } catch (const std::exception& error) {
            bakery.problem(step.name, error.what());
        }
    }
    // One recorded problem, from whichever step, is enough to leave out the finish.
    if (bakery.problems().empty())
        bakery.finish();
    return bakery.problems();
}

} // namespace mirel::bake
