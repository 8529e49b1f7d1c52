/*
 * The command line of the bake: prints each problem to standard error and exits with 1 if there
 * was one, else 0.
 */
#include "Steps.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

int main(int argc, char** argv) {
    std::string sourceFolder;
    std::string outputFolder;
    CLI::App app("Bakes Mirel's content sources into the served content root and the application's files.");
    app.add_option("source", sourceFolder, "The content folder")->required()->check(CLI::ExistingDirectory);
    app.add_option("output", outputFolder, "Gets the folders app, cache and content")->required();
    // For bad arguments or a call for help this macro returns from main, before anything is baked.
    CLI11_PARSE(app, argc, argv);

    const auto problems = mirel::bake::bakeAll(sourceFolder, outputFolder);
    for (const auto& problem : problems)
        fmt::print(stderr, "{}\n", problem);
    return problems.empty() ? 0 : 1;
}
