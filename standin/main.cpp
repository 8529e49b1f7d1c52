#include "StandIn.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>

int main(int argc, char** argv) {
    mirel::standin::Options options{.contentRoot = mirel::standin::bakedContentRoot(), .port = 8642};
    CLI::App app(
        "Stands in for Mirel's game server, content network and analytics endpoint, on the loopback.");
    app.add_option("--accounts", options.accountsFolder, "Where accounts and snapshots are kept")->required();
    app.add_option("--content", options.contentRoot, "The baked content root")->capture_default_str();
    app.add_option("--port", options.port, "0 takes any free port")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server's threads start, so that only `sigwait` sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    mirel::standin::StandIn standIn(options);
    if (const auto started = standIn.start(); !started) {
        fmt::print(stderr, "{}\n", started.error());
        return 1;
    }
    fmt::print("Serving at {}\n", standIn.url());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
}
