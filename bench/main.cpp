/*
 * Runs the registered benchmarks, with SDL's dummy audio unless the environment names another
 * driver; unrecognized arguments end it with 1.
 */
#include "shell/LowerFolders.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    mirel::shell::connectLowerFolders();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
